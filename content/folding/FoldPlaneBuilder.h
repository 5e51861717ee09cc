#pragma once

#include "gameplay/folding/FoldPlaneTemplate.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Content {

// Turns fold plane files (JSON, described in assets/FoldPlanes/README.md) into templates.
class FoldPlaneBuilder {
public:
    // The template of one file's text; a text that does not describe a sound plane is a FormatException
    // whose message names `source` and the reason.
    static std::shared_ptr<const Gameplay::Folding::FoldPlaneTemplate> Build(const std::string& text,
                                                                             const std::string& source);
    // Every *.json file of the folder, in file name order. A file that is rejected is left out, and the
    // reason is logged as an error.
    static std::vector<std::shared_ptr<const Gameplay::Folding::FoldPlaneTemplate>>
    LoadFolder(const std::filesystem::path& folder);
};

} // namespace Content
