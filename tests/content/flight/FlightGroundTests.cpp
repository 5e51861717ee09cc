#include "content/flight/FlightGround.h"
#include "content/flight/LevelLibrary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Content::Flight::FlightGround;

namespace {

class FlightGroundTest : public Testing::EngineTest {};

// The land runs unbroken under every shipped level from before its start to past its finish, as one
// mesh whose sections are its parts, each within its own stretch (so that leaving a section out of view
// hides nothing in view); nothing stands up out of the river under the flight line.
TEST_F(FlightGroundTest, CoversEveryLevelInSectionsAndKeepsTheFlightLineClear) {
    auto* root = GameObject::Create("World");
    FlightGround::Build(root->transform());
    auto renderers = root->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 1u);
    const auto& land = renderers[0]->mesh;
    ASSERT_NE(land, nullptr);
    ASSERT_FALSE(land->parts.empty());

    float covered = FlightGround::StartX;
    uint32_t triangle = 0;
    for (const Mesh::Part& part : land->parts) {
        EXPECT_EQ(part.firstTriangle, triangle) << "the parts leave triangles out";
        triangle = part.firstTriangle + part.triangleCount;
        EXPECT_GE(part.boundsMin.x, covered - 1e-3f) << "a section reaches into the one before " << covered;
        EXPECT_NEAR(part.boundsMax.x, covered + FlightGround::SectionLength, 1e-3f)
            << "a gap after " << covered;
        covered += FlightGround::SectionLength;
        for (uint32_t t = part.firstTriangle * 3; t < triangle * 3; ++t) {
            const Vector3& vertex = land->vertices[land->triangles[t]];
            EXPECT_GE(vertex.x, part.boundsMin.x);
            EXPECT_LE(vertex.x, part.boundsMax.x);
            if (std::abs(vertex.z) < FlightGround::RiverHalfWidth - 1e-3f) {
                ASSERT_LT(vertex.y, 0.2f) << "something stands in the river at x " << vertex.x;
            }
        }
    }
    EXPECT_EQ(triangle, land->triangleCount());
    EXPECT_GE(covered, FlightGround::EndX - 1e-3f);

    auto levels = Content::Flight::LevelLibrary::ReadFolder(Resources::AssetsFolder() / "Levels");
    ASSERT_FALSE(levels.empty());
    for (const auto& level : levels) {
        EXPECT_LT(level.finish.x + 300, FlightGround::EndX) << level.name << " finishes near the land's end";
    }
}

} // namespace
