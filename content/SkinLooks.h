#pragma once

#include "gameplay/skins/SkinsManager.h"
#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace Content {

// How each skin looks: its mesh and colour, by kind and id. The skins atlas draws its previews from
// these, so a skin's picture in the shop is the very model that flies.
class SkinLooks {
public:
    using SkinType = Gameplay::Skins::SkinsManager::SkinType;

    // Shared meshes: one per kind, so that every plane of one skin draws together.
    static std::shared_ptr<Platform::Mesh> Mesh(SkinType type);
    static Platform::Color Color(SkinType type, int id);
};

} // namespace Content
