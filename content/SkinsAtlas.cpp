#include "content/SkinsAtlas.h"

#include "core/config/ConfigManager.h"
#include "core/registry/ManagersHolder.h"
#include "gameplay/shop/ShopSkins.h"
#include "platform/engine/Log.h"
#include "platform/resources/Resources.h"

namespace Content {
using namespace Platform;

namespace {

constexpr Vector2 PictureSize{256, 256};

std::unique_ptr<Object> Build() {
    auto atlas = std::make_unique<SpriteAtlas>("Skins");
    using Core::ManagersSystem::ManagersHolder;
    if (!ManagersHolder::Contains<Core::Configs::ConfigManager>()) {
        Log::Warning("The skins atlas is empty: it was loaded before the configs.");
        return atlas;
    }
    auto skins = ManagersHolder::GetManager<Core::Configs::ConfigManager>()
                     .TryGetConfig<Gameplay::Shop::Config::ShopSkins>("ShopSkins");
    if (skins) {
        for (const auto* list : {&skins->planes, &skins->bombs}) {
            for (const auto& avatar : *list) {
                atlas->Add(avatar.sprite, PictureSize);
            }
        }
    }
    return atlas;
}

} // namespace

void SkinsAtlas::Register() {
    Resources::Register(Path, Build);
}

SpriteAtlas* SkinsAtlas::Get() {
    return Resources::Load<SpriteAtlas>(Path);
}

} // namespace Content
