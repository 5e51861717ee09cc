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

// The land runs unbroken under every shipped level from before its start to past its finish, each
// section draws as one mesh of one shared material and stays within its own stretch (so that culling
// one out of view hides nothing in view), and nothing stands up out of the river under the flight line.
TEST_F(FlightGroundTest, CoversEveryLevelInSectionsAndKeepsTheFlightLineClear) {
    auto* root = GameObject::Create("World");
    FlightGround::Build(root->transform());
    auto renderers = root->GetComponentsInChildren<MeshRenderer>();
    ASSERT_FALSE(renderers.empty());

    float covered = FlightGround::StartX;
    for (MeshRenderer* renderer : renderers) {
        ASSERT_NE(renderer->mesh, nullptr);
        EXPECT_EQ(renderer->sharedMaterial, renderers[0]->sharedMaterial);
        const float centre = renderer->transform().position().x;
        EXPECT_NEAR(centre - FlightGround::SectionLength / 2, covered, 1e-3f) << "a gap before " << centre;
        covered = centre + FlightGround::SectionLength / 2;
        EXPECT_GE(renderer->mesh->boundsMin().x, -FlightGround::SectionLength / 2 - 1e-3f);
        EXPECT_LE(renderer->mesh->boundsMax().x, FlightGround::SectionLength / 2 + 1e-3f);
        for (const Vector3& vertex : renderer->mesh->vertices) {
            if (std::abs(vertex.z) < FlightGround::RiverHalfWidth - 1e-3f) {
                ASSERT_LT(vertex.y, 0.2f) << "something stands in the river at x " << centre + vertex.x;
            }
        }
    }
    EXPECT_GE(covered, FlightGround::EndX - 1e-3f);

    auto levels = Content::Flight::LevelLibrary::ReadFolder(Resources::AssetsFolder() / "Levels");
    ASSERT_FALSE(levels.empty());
    for (const auto& level : levels) {
        EXPECT_LT(level.finish.x + 300, FlightGround::EndX) << level.name << " finishes near the land's end";
    }
}

} // namespace
