#pragma once

#include "content/folding/FoldPlaneData.h"
#include "gameplay/folding/FoldPlaneTemplate.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Content {

// Turns fold plane files (JSON, described in assets/FoldPlanes/README.md) into templates: the sheet
// with its flaps (mesh, tap area, tap marker, carried flaps), a dashed fold line per tapped flap, the
// steps and the folding controller.
class FoldPlaneBuilder {
public:
    // Height of one layer of folded paper above the sheet.
    static constexpr float LayerHeight = 0.02f;

    // A plane that breaks a rule of the validator is a FormatException naming `source` and the reason.
    static std::shared_ptr<const Gameplay::Folding::FoldPlaneTemplate> Build(const std::string& text,
                                                                             const std::string& source);
    static std::shared_ptr<const Gameplay::Folding::FoldPlaneTemplate> Build(FoldPlaneData plane);
    // Every problem of one file, each a line naming `source` as the game logs it; empty for a sound
    // plane. A file that does not read as a fold plane has one problem. `ids` holds the plane ids of the
    // sound files checked before it and gains this one's. `read`, when given, receives the plane as read.
    static std::vector<std::string> Check(const std::string& text, const std::string& source,
                                          std::set<int>& ids, FoldPlaneData* read = nullptr);
    static std::optional<std::string> ReadText(const std::filesystem::path& file);
    // Every *.json file of the folder, in file name order. A rejected file is left out of the list and
    // each of its problems logged as an error; so is a plane whose id an earlier file has taken.
    static std::vector<std::shared_ptr<const Gameplay::Folding::FoldPlaneTemplate>>
    LoadFolder(const std::filesystem::path& folder);
};

} // namespace Content
