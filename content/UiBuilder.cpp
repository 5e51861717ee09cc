#include "content/UiBuilder.h"

#include "core/audio/ui/AudioInteractableComponent.h"
#include "core/audio/ui/VibroInteractableComponent.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UiSprites.h"

namespace Content {
using namespace Platform;

GameObject* UiBuilder::Element(const std::string& name, Transform& parent, const Placement& at) {
    auto* object = GameObject::CreateWith(std::make_unique<RectTransform>(), name, &parent);
    auto& rect = static_cast<RectTransform&>(object->transform());
    rect.SetAnchorMin(at.anchorMin);
    rect.SetAnchorMax(at.anchorMax);
    rect.SetAnchoredPosition(at.position);
    rect.SetSizeDelta(at.size);
    return object;
}

Image* UiBuilder::Panel(const std::string& name, Transform& parent, const Placement& at, const Color& color) {
    auto* image = Element(name, parent, at)->AddComponent<Image>();
    image->SetColor(color);
    // Panels of a fixed size (dialogs, buttons, bars) get soft corners; stretched ones (backgrounds,
    // covers) stay square so that they meet the screen's edges.
    if (at.anchorMin == at.anchorMax) {
        image->SetSprite(&UiSprites::Atlas(), UiSprites::RoundedPanel);
        image->SetType(Image::Type::Sliced);
    }
    return image;
}

Text* UiBuilder::Label(const std::string& name, Transform& parent, const Placement& at,
                       const std::string& text, int fontSize, const Color& color) {
    auto* label = Element(name, parent, at)->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

Button* UiBuilder::TextButton(const std::string& name, Transform& parent, const Placement& at,
                              const std::string& label, const Color& color) {
    Image* panel = Panel(name, parent, at, color);
    auto* button = panel->gameObject().AddComponent<Button>();
    button->SetTargetGraphic(panel);
    button->SetPressedColor({0.8f, 0.8f, 0.8f, 1});
    // Every button sounds when pressed and vibrates when released (both follow the settings' switches).
    panel->gameObject().AddComponent<Core::Audio::UI::AudioInteractableComponent>();
    panel->gameObject().AddComponent<Core::Audio::UI::VibroInteractableComponent>();
    Label("Label", panel->transform(), Stretch(), label, 56, Color::White());
    return button;
}

} // namespace Content
