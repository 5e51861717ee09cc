#include "content/flight/FlightGround.h"
#include "content/flight/LevelLibrary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Platform;
using Content::Flight::FlightGround;

namespace {

class FlightGroundTest : public Testing::EngineTest {
protected:
    static std::shared_ptr<Platform::Mesh> Mesh(GameObject& root, const std::string& name) {
        for (auto* renderer : root.GetComponentsInChildren<MeshRenderer>()) {
            if (renderer->gameObject().name() == name) {
                return renderer->mesh;
            }
        }
        return nullptr;
    }
};

// The land runs unbroken under every shipped level from before its start to past its finish, as one
// mesh of parts: the trees further out, then the pieces by the river, a third of a section each, one
// after the other. Each part keeps within its own section (so that leaving a part out of view hides
// nothing in view); nothing stands up out of the river under the flight line.
TEST_F(FlightGroundTest, CoversEveryLevelInSectionsAndKeepsTheFlightLineClear) {
    auto* root = GameObject::Create("World");
    FlightGround::Build(root->transform());
    const auto land = Mesh(*root, "Land");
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

// The land and its grass leave no hole in the ground they cover (the scene's ground is not drawn under
// them): every bit of it lies under a flat top of the river, the sand, a field or the grass. The tops
// are quads along the axes; the cells between their edges are checked at their centres.
TEST_F(FlightGroundTest, TheLandAndItsGrassCoverTheirGroundWithoutAHole) {
    auto* root = GameObject::Create("World");
    FlightGround::Build(root->transform());
    const auto grass = Mesh(*root, "Grass");
    ASSERT_NE(grass, nullptr);
    EXPECT_TRUE(grass->matte) << "the grass is not lit as the ground beside it";

    struct Rect {
        float x0, z0, x1, z1;
    };
    std::vector<Rect> tops;
    std::vector<float> xs, zs;
    for (const auto& mesh : {Mesh(*root, "Land"), grass}) {
        ASSERT_NE(mesh, nullptr);
        for (size_t t = 0; t + 5 < mesh->triangles.size(); t += 3) {
            const uint32_t first = mesh->triangles[t];
            auto flat = [&](uint32_t v) { return mesh->vertices[v].y < 0.2f && mesh->normals[v].y > 0.99f; };
            // A top is a quad of four vertices in a row, as two triangles.
            if (mesh->triangles[t + 3] != first || !flat(first) || !flat(first + 1) || !flat(first + 2) ||
                !flat(first + 3)) {
                continue;
            }
            Rect r{1e9f, 1e9f, -1e9f, -1e9f};
            for (uint32_t v = first; v < first + 4; ++v) {
                r = {std::min(r.x0, mesh->vertices[v].x), std::min(r.z0, mesh->vertices[v].z),
                     std::max(r.x1, mesh->vertices[v].x), std::max(r.z1, mesh->vertices[v].z)};
            }
            tops.push_back(r);
            xs.insert(xs.end(), {r.x0, r.x1});
            zs.insert(zs.end(), {r.z0, r.z1});
            t += 3;
        }
    }
    const Vector4 cover = FlightGround::Cover();
    EXPECT_LT(cover.y, -FlightGround::RiverHalfWidth);
    EXPECT_GT(cover.w, FlightGround::RiverHalfWidth);
    // The cells' edges inside the cover, and its own.
    auto edges = [](std::vector<float>& values, float from, float to) {
        values.insert(values.end(), {from, to});
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        values.erase(
            std::remove_if(values.begin(), values.end(), [&](float v) { return v < from || v > to; }),
            values.end());
    };
    edges(xs, cover.x, cover.z);
    edges(zs, cover.y, cover.w);
    // Tops by the section they start in, and the one before (none is longer than a section).
    const float length = FlightGround::SectionLength;
    auto section = [&](float x) { return int(std::floor((x - cover.x) / length)) + 1; };
    std::vector<std::vector<Rect>> bySection(size_t(section(cover.z)) + 2);
    for (const Rect& r : tops) {
        bySection[size_t(std::clamp(section(r.x0), 0, int(bySection.size()) - 1))].push_back(r);
    }
    int holes = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        const float x = (xs[i] + xs[i + 1]) / 2;
        for (size_t j = 0; j + 1 < zs.size(); ++j) {
            const float z = (zs[j] + zs[j + 1]) / 2;
            bool covered = false;
            for (int s = section(x) - 1; s <= section(x) && !covered; ++s) {
                if (s < 0 || s >= int(bySection.size())) {
                    continue;
                }
                for (const Rect& r : bySection[size_t(s)]) {
                    if (x >= r.x0 && x <= r.x1 && z >= r.z0 && z <= r.z1) {
                        covered = true;
                        break;
                    }
                }
            }
            if (!covered && ++holes <= 5) {
                ADD_FAILURE() << "nothing covers the ground at x " << x << ", z " << z;
            }
        }
    }
    EXPECT_EQ(holes, 0);
}

} // namespace
