#pragma once

#include "platform/ui/SpriteAtlas.h"

namespace Content {

// The skins sprite atlas ("SpriteAtlases/Skins"): one picture per entry of the "ShopSkins" record,
// named by its `sprite`. Shared by the shop, the reward and the unlocked windows.
class SkinsAtlas {
public:
    static constexpr const char* Path = "SpriteAtlases/Skins";

    static void Register();
    // Loaded on first use, once the config store is up (window templates are built after start-up);
    // null when it is not registered.
    static Platform::SpriteAtlas* Get();
};

} // namespace Content
