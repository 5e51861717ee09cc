#pragma once

#include "content/flight/LevelDescription.h"
#include "gameplay/flight/Level.h"
#include "platform/engine/Template.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Content::Flight {

// The flight levels built from their descriptions: per level a path template (a PlanePath with its
// points and finish) and a ring-group template (rings, obstacles and breakable scenery, placed in
// world units from the carrier's start). Owns the templates; its Level records point at them, so the
// library must outlive every scene that copies them.
class LevelLibrary {
public:
    explicit LevelLibrary(std::vector<LevelDescription> descriptions);
    LevelLibrary(const LevelLibrary&) = delete;
    LevelLibrary& operator=(const LevelLibrary&) = delete;

    // Every *.json file of `folder`, in file-name order. Throws LevelFileError for a malformed file and
    // for a folder without level files.
    static std::vector<LevelDescription> ReadFolder(const std::filesystem::path& folder);

    const std::vector<Gameplay::Fly::Level>& levels() const { return _levels; }
    const std::vector<LevelDescription>& descriptions() const { return _descriptions; }

    static std::unique_ptr<Platform::Template> PathTemplate(const LevelDescription& level);
    static std::unique_ptr<Platform::Template> RingsTemplate(const LevelDescription& level);

private:
    std::vector<LevelDescription> _descriptions;
    std::vector<std::unique_ptr<Platform::Template>> _templates;
    std::vector<Gameplay::Fly::Level> _levels;
};

} // namespace Content::Flight
