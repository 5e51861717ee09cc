#pragma once

#include "platform/engine/Object.h"
#include "platform/resources/Resources.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Core::Configs {

// The config set: the named JSON texts that designers edit, in a fixed order. A config's name is its
// text asset's name.
//
// On disk it is a small JSON file (assets/Configs/DefaultConfig.json) whose "configs" array lists the
// resource paths of the texts, one file per config named like the config:
//     { "configs": ["Configs/DefaultConfig/Skins", "Configs/DefaultConfig/ShopSkins"] }
// The texts are read when the set is loaded and belong to it from then on.
class DefaultConfig : public Platform::Object {
public:
    // Designer data: the texts in array order; lookups take the first of a name.
    std::vector<std::unique_ptr<Platform::TextAsset>> configs;

    // Builds a set from the text of its file. Entries whose text asset does not exist are left out with
    // an error line; a file that is not such a JSON object gives null (also with an error line).
    // `path` is the set's own resource path, for those lines.
    static std::unique_ptr<DefaultConfig> Parse(std::string_view manifest, const std::string& path);

    // Teaches Resources to read config sets, so that Resources::Load<DefaultConfig>(path) works. Safe
    // to call more than once.
    static void RegisterLoader();
};

} // namespace Core::Configs
