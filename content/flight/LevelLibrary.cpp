/*
 * Turns level descriptions into the templates that flight scenes are built from. ReadFolder
 * supplies the descriptions and gives up at the first file that throws, so a caller gets the whole
 * folder or nothing. The constructor then makes two templates per description, path first and
 * rings second, and a record pointing at both. Each template holds a function that fills the root
 * object it is handed, working from its own copy of the description. The path function also hangs
 * the gate's scenery under the finish point.
 */
#include "content/flight/LevelLibrary.h"

#include "content/JsonFiles.h"

#include "content/flight/Breakables.h"
#include "content/flight/LevelFile.h"
#include "content/flight/LevelFileError.h"
#include "content/flight/ObstacleTemplates.h"
#include "content/flight/RingTemplates.h"
#include "gameplay/flight/PlanePath.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SharedMeshes.h"

#include <algorithm>

namespace Content::Flight {
using namespace Platform;

namespace {

void DrawPart(GameObject& object, const std::shared_ptr<Mesh>& mesh, const Color& color) {
    auto* renderer = object.AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->sharedMaterial = std::make_shared<Material>();
    renderer->sharedMaterial->SetColor(color);
}

// Posts standing on the ground and a banner across the lanes at the finish: scenery only, the finish
// trigger is the scene's. The banner hangs higher than the chase camera flies, so the camera passes under
// it and it never comes between the camera and the group.
void FinishGate(Transform& finish) {
    // 12 + 2 = 14, which puts each post 2 units outside the lane limit.
    constexpr float Half = LevelFile::LaneLimit + 2;
    constexpr float BannerHeight = 16; // over the flight height
    constexpr float PostHeight = 44;   // from the ground (the flight is 27 up) to the banner's top
    auto* gate = GameObject::Create("FinishGate", finish);
    for (float side : {-Half, Half}) {
        auto* post = GameObject::Create("Post", gate->transform());
        // The position is the post's middle: 16 + 1 - 44 / 2 = -5, so the post runs from -27 to 17
        // around the finish. It meets the ground only when the finish lies at the flight height of
        // 27.
        post->transform().SetLocalPosition({0, BannerHeight + 1 - PostHeight / 2, side});
        DrawPart(*post, SharedMeshes::Cylinder(0.5f, PostHeight, 12), {0.95f, 0.95f, 0.95f, 1});
    }
    for (int i = 0; i < 14; ++i) {
        auto* tile = GameObject::Create("Banner", gate->transform());
        // 28 / 14 = 2 units per tile. The half step puts the centres at -13, -11 and so on up to
        // 13, which fills the span from post to post. This 14 and the loop's must change together.
        const float width = 2 * Half / 14;
        tile->transform().SetLocalPosition({0, BannerHeight, -Half + width * (float(i) + 0.5f)});
        const Color color = i % 2 == 0 ? Color(0.1f, 0.1f, 0.1f, 1) : Color(0.95f, 0.95f, 0.95f, 1);
        DrawPart(*tile, SharedMeshes::Box({0.3f, 1.6f, width}), color);
    }
}

} // namespace

LevelLibrary::LevelLibrary(std::vector<LevelDescription> descriptions)
    : _descriptions(std::move(descriptions)) {
    // Walks the member, because the parameter has already been moved from.
    for (const LevelDescription& level : _descriptions) {
        _templates.push_back(PathTemplate(level));
        // Taken before the next push_back changes what back() returns. The vector may move its
        // unique_ptrs as it grows, but the templates themselves stay put, so these raw pointers
        // remain valid.
        const Template* path = _templates.back().get();
        _templates.push_back(RingsTemplate(level));
        _levels.push_back({path, _templates.back().get(), level.reward});
    }
}

std::vector<LevelDescription> LevelLibrary::ReadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files = JsonFilesIn(folder, error);
    if (error) {
        throw LevelFileError(folder.string(), "", "cannot be listed: " + error.message());
    }
    if (files.empty()) {
        throw LevelFileError(folder.string(), "", "holds no level files");
    }
    std::vector<LevelDescription> levels;
    for (const auto& file : files) {
        levels.push_back(LevelFile::Read(file));
    }
    return levels;
}

std::unique_ptr<Template> LevelLibrary::PathTemplate(const LevelDescription& level) {
    return std::make_unique<Template>("Path_" + level.name, [level](GameObject& root) {
        auto* path = root.AddComponent<Gameplay::Fly::PlanePath>();
        for (size_t i = 0; i < level.points.size(); ++i) {
            auto* point = GameObject::Create("Point" + std::to_string(i + 1), root.transform());
            point->transform().SetLocalPosition(level.points[i]);
            path->points.emplace_back(&point->transform());
        }
        auto* finish = GameObject::Create("Finish", root.transform());
        finish->transform().SetLocalPosition(level.finish);
        path->finishPoint = Ref<Transform>(&finish->transform());
        FinishGate(finish->transform());
    });
}

std::unique_ptr<Template> LevelLibrary::RingsTemplate(const LevelDescription& level) {
    return std::make_unique<Template>("Rings_" + level.name, [level](GameObject& root) {
        for (const auto& ring : level.rings) {
            RingTemplates::Build(root.transform(), ring.type, ring.value, ring.position);
        }
        for (const auto& obstacle : level.obstacles) {
            ObstacleTemplates::Build(root.transform(), obstacle);
        }
        for (const auto& breakable : level.breakables) {
            Breakables::Build(root.transform(), breakable);
        }
    });
}

} // namespace Content::Flight
