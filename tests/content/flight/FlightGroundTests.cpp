#include "content/flight/FlightGround.h"
#include "content/flight/LevelLibrary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>

using namespace Platform;
using Content::Flight::FlightGround;

namespace {

class FlightGroundTest : public Testing::EngineTest {};

// The land runs unbroken under every shipped level from before its start to past its finish, as one
// mesh of parts: the trees further out, then the pieces by the river, a third of a section each, one
// after the other. Each part keeps within its own section (so that leaving a part out of view hides
// nothing in view); nothing stands up out of the river under the flight line.
TEST_F(FlightGroundTest, CoversEveryLevelInSectionsAndKeepsTheFlightLineClear) {
    auto* root = GameObject::Create("World");
    FlightGround::Build(root->transform());
    auto renderers = root->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 1u);
    const auto& land = renderers[0]->mesh;
    ASSERT_NE(land, nullptr);
    ASSERT_FALSE(land->parts.empty());

    constexpr float Length = FlightGround::SectionLength;
    float covered = FlightGround::StartX;
    uint32_t triangle = 0;
    for (const Mesh::Part& part : land->parts) {
        EXPECT_EQ(part.firstTriangle, triangle) << "the parts leave triangles out";
        triangle = part.firstTriangle + part.triangleCount;
        const float section = FlightGround::StartX +
                              Length * std::floor((part.boundsMin.x + 1e-3f - FlightGround::StartX) / Length);
        EXPECT_LE(part.boundsMax.x, section + Length + 1e-3f)
            << "a part reaches past its section at " << section;
        if (part.boundsMin.z < 0 && part.boundsMax.z > 0) { // across the river
            EXPECT_LE(part.boundsMin.x, covered + 1e-3f) << "a gap at " << covered;
            EXPECT_GE(part.boundsMax.x, covered + Length / 3 - 1e-3f) << "a gap after " << covered;
            covered += Length / 3;
        } else {
            EXPECT_EQ(covered, FlightGround::StartX) << "trees further out after the land by the river";
            EXPECT_GT(std::min(std::abs(part.boundsMin.z), std::abs(part.boundsMax.z)), 20)
                << "trees by the river among those further out";
        }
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
