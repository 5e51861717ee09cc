/*
 * Builds the atlas of skin pictures from the "ShopSkins" record, taking each entry's mesh and
 * colour from SkinLooks. Register hands BuildAtlas to Resources under Path, and Get asks Resources
 * for the atlas by that same path, so Register has to come first. By the time BuildAtlas runs,
 * ManagersHolder must already contain the ConfigManager.
 */
#include "content/SkinsAtlas.h"

#include "content/SkinLooks.h"
#include "core/config/ConfigManager.h"
#include "core/registry/ManagersHolder.h"
#include "gameplay/shop/ShopSkins.h"
#include "platform/engine/Log.h"
#include "platform/resources/Resources.h"

namespace Content {
using namespace Platform;

namespace {

constexpr Vector2 PictureSize{256, 256};

std::unique_ptr<Object> BuildAtlas() {
    auto atlas = std::make_unique<SpriteAtlas>("Skins");
    using Core::ManagersSystem::ManagersHolder;
    if (!ManagersHolder::Contains<Core::Configs::ConfigManager>()) {
        Log::Warning("The skins atlas is empty: it was loaded before the configs.");
        return atlas;
    }
    auto skins = ManagersHolder::GetManager<Core::Configs::ConfigManager>()
                     .TryGetConfig<Gameplay::Shop::Config::ShopSkins>("ShopSkins");
    // Without the record the atlas comes back empty, with no warning from here; the result is
    // still a valid object, not null.
    if (skins) {
        // Each picture is its skin's own model, made by the renderer when the atlas is first drawn.
        using Type = SkinLooks::SkinType;
        for (Type type : {Type::Plane, Type::Bomb}) {
            for (const auto& avatar : type == Type::Plane ? skins->planes : skins->bombs) {
                // A plane with id 2 becomes the shared plane mesh in the second plane colour,
                // filed under the entry's sprite name.
                atlas->AddMeshPreview(avatar.sprite, PictureSize, SkinLooks::Mesh(type),
                                      SkinLooks::Color(type, avatar.id));
            }
        }
    }
    return atlas;
}

} // namespace

void SkinsAtlas::Register() {
    Resources::Register(Path, BuildAtlas);
}

SpriteAtlas* SkinsAtlas::Get() {
    return Resources::Load<SpriteAtlas>(Path);
}

} // namespace Content
