#include "platform/ui/UiSprites.h"

namespace Platform {

SpriteAtlas& UiSprites::Atlas() {
    static SpriteAtlas* atlas = [] {
        // Never freed: images anywhere may hold it until the process ends.
        auto* made = new SpriteAtlas("UiSprites");
        Sprite panel;
        panel.name = RoundedPanel;
        panel.size = {96, 96};
        panel.source = Sprite::Source::RoundedRect;
        panel.cornerRadius = 36;
        panel.border = {40, 40, 40, 40};
        made->Add(std::move(panel));
        Sprite circle;
        circle.name = Circle;
        circle.size = {128, 128};
        circle.source = Sprite::Source::Circle;
        made->Add(std::move(circle));
        return made;
    }();
    return *atlas;
}

} // namespace Platform
