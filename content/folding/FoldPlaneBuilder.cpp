#include "content/folding/FoldPlaneBuilder.h"

#include "gameplay/folding/FoldPlane.h"
#include "gameplay/folding/FoldingController.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Content {
using namespace Platform;
using Gameplay::Folding::FoldPlaneTemplate;

std::shared_ptr<const FoldPlaneTemplate> FoldPlaneBuilder::Build(const std::string& text,
                                                                 const std::string& source) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw FormatException(source + ": " + error.what());
    }
    int planeId = json.value("planeId", 0);
    int stepsCount = json.value("stepsCount", 0);
    std::string name = json.value("name", "FoldPlane_" + std::to_string(planeId));
    return std::make_shared<FoldPlaneTemplate>(planeId, name, [planeId, stepsCount](GameObject& root) {
        auto* controller = root.AddComponent<Gameplay::Folding::FoldingController>();
        controller->stepsCount = stepsCount;
        auto* plane = root.AddComponent<Gameplay::Folding::FoldPlane>();
        plane->planeId = planeId;
        plane->foldingController = controller;
    });
}

std::vector<std::shared_ptr<const FoldPlaneTemplate>>
FoldPlaneBuilder::LoadFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    if (error) {
        Log::Error("The fold planes folder {} cannot be read: {}", folder.string(), error.message());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::shared_ptr<const FoldPlaneTemplate>> planes;
    for (const auto& file : files) {
        std::ifstream stream(file);
        std::stringstream text;
        text << stream.rdbuf();
        try {
            planes.push_back(Build(text.str(), file.filename().string()));
        } catch (const std::exception& rejected) {
            Log::Error("Fold plane rejected: {}", rejected.what());
        }
    }
    return planes;
}

} // namespace Content
