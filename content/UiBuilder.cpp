/*
 * Assembles the interface from game objects with rect transforms, taking its colours, radii and
 * text looks from Theme. Element creates and places an object, Panel, Icon, DropShadow and Label
 * put a graphic on one, and TextButton, WindowCard and CoinPill combine those pieces into widgets.
 * Placements follow one convention: with both anchors at one point the size is the real size,
 * while along a stretched axis it is added to the parent's span, so a negative size leaves margins
 * and the position shifts them to one side.
 */
#include "content/UiBuilder.h"

#include "content/Theme.h"
#include "core/audio/ui/AudioInteractableComponent.h"
#include "core/audio/ui/VibroInteractableComponent.h"
#include "platform/engine/Transform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiSprites.h"
#include "ui/effects/ScaleButtonAnimation.h"

namespace Content {
using namespace Platform;

namespace {

void Round(Image& image, std::string_view radius) {
    image.SetSprite(&UiSprites::Atlas(), UiSprites::RoundedPanel);
    image.SetType(Image::Type::Sliced);
    // The sliced sprite's corners are scaled to the theme's radius: a radius equal to
    // PanelCornerRadius gives 1, half of it gives 0.5.
    image.SetBorderScale(Theme::Get().Radius(radius) / UiSprites::PanelCornerRadius);
}

} // namespace

GameObject* UiBuilder::Element(const std::string& name, Transform& parent, const Placement& at) {
    auto* object = GameObject::CreateWith(std::make_unique<RectTransform>(), name, &parent);
    // The cast holds because the object was created with a RectTransform just above.
    auto& rect = static_cast<RectTransform&>(object->transform());
    rect.SetAnchorMin(at.anchorMin);
    rect.SetAnchorMax(at.anchorMax);
    rect.SetAnchoredPosition(at.position);
    rect.SetSizeDelta(at.size);
    return object;
}

Image* UiBuilder::Panel(const std::string& name, Transform& parent, const Placement& at,
                        std::string_view colour, std::string_view radius) {
    auto* image = Element(name, parent, at)->AddComponent<Image>();
    image->SetColor(Theme::Get().Colour(colour));
    // With its anchors at one point, a panel is rounded for any radius but "none". With differing
    // anchors, "panel" leaves it square as well, and other names still round it.
    if (radius != "none" && (at.anchorMin == at.anchorMax || radius != "panel")) {
        Round(*image, radius);
    }
    return image;
}

Image* UiBuilder::Icon(const std::string& name, Transform& parent, const Placement& at, const char* sprite,
                       std::string_view colour) {
    auto* image = Element(name, parent, at)->AddComponent<Image>();
    image->SetSprite(&UiSprites::Atlas(), sprite);
    image->SetColor(Theme::Get().Colour(colour));
    // Icons and labels do not take taps, so they don't block the button or panel they lie on.
    // Panel leaves this setting at the Image's default, and callers switch it off themselves.
    image->SetRaycastTarget(false);
    return image;
}

Image* UiBuilder::DropShadow(Transform& parent, const Placement& of, std::string_view radius) {
    const Theme& theme = Theme::Get();
    // The shadow sprite's shape sits 12 of its 96 pixels inside it: grow the shadow to match, and drop
    // it below the panel.
    float scale = theme.Radius(radius) / UiSprites::PanelCornerRadius;
    // At a scale of 0.5 the margin is 6, so the shadow is made 12 larger in both directions and
    // stays centred on the panel before the drop.
    float grow = 12 * scale;
    Placement at = of;
    at.size += Vector2(grow * 2);
    at.position.y -= theme.Shadow("panelOffset");
    auto* shadow = Element("Shadow", parent, at)->AddComponent<Image>();
    shadow->SetSprite(&UiSprites::Atlas(), UiSprites::SoftShadow);
    shadow->SetType(Image::Type::Sliced);
    shadow->SetBorderScale(scale);
    shadow->SetColor(theme.Colour("panelShadow"));
    shadow->SetRaycastTarget(false);
    return shadow;
}

Text* UiBuilder::Label(const std::string& name, Transform& parent, const Placement& at,
                       const std::string& text, std::string_view look) {
    auto* label = Element(name, parent, at)->AddComponent<Text>();
    label->SetText(text);
    Theme::Get().Apply(*label, look);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

Button* UiBuilder::TextButton(const std::string& name, Transform& parent, const Placement& at,
                              const std::string& label, std::string_view look, const char* icon,
                              std::string_view textLook) {
    const Theme& theme = Theme::Get();
    const Theme::ButtonLook& colours = theme.Button(look);
    const float lip = theme.Shadow("buttonLip");
    // The lip is the button's own picture (it takes the taps over the whole button); the face sits on it.
    auto* base = Element(name, parent, at)->AddComponent<Image>();
    base->SetColor(colours.lip);
    Round(*base, "button");
    // For a button 100 high with a lip of 10, the face is 90 high and raised by 5, so it ends
    // level with the top and leaves 10 of the lip showing below.
    Image* face = Element("Face", base->transform(), {{0, 0}, {1, 1}, {0, lip * 0.5f}, {0, -lip}})
                      ->AddComponent<Image>();
    face->SetColor(colours.face);
    Round(*face, "button");
    face->SetRaycastTarget(false);
    auto* button = base->gameObject().AddComponent<Button>();
    // Every button sounds when pressed and vibrates when released (both follow the settings' switches).
    base->gameObject().AddComponent<Core::Audio::UI::AudioInteractableComponent>();
    base->gameObject().AddComponent<Core::Audio::UI::VibroInteractableComponent>();
    // The pressed tint goes to the face, not to the lip, although the Button component sits on the
    // lip's object.
    button->SetTargetGraphic(face);
    button->SetPressedColor(theme.Colour("pressedTint"));
    base->gameObject().AddComponent<UI::ScaleButtonAnimation>();
    float iconSize = 0;
    if (icon != nullptr && textLook.empty()) {
        // An icon button: the icon fills the middle of the face.
        iconSize = std::min(at.size.x, at.size.y - lip) * 0.6f;
        Icon("Icon", face->transform(), At({0.5f, 0.5f}, {0, 0}, {iconSize, iconSize}), icon);
        return button;
    }
    if (icon != nullptr) {
        iconSize = std::min(at.size.y - lip, 110.0f) * 0.62f;
        Icon("Icon", face->transform(), At({0, 0.5f}, {iconSize * 0.5f + 22, 0}, {iconSize, iconSize}), icon);
    }
    // The label starts at left and ends 24 before the right edge. On the same 100-high button with
    // an icon, the icon is 55.8 wide and spans 22 to 77.8, and left is 85.8, a gap of 8. Without
    // an icon both margins are 24.
    float left = icon != nullptr ? iconSize + 30 : 24;
    UiBuilder::Label("Label", face->transform(),
                     {{0, 0}, {1, 1}, {(left - 24) * 0.5f, 0}, {-(left + 24), -8}}, label, textLook);
    return button;
}

UiBuilder::Card UiBuilder::WindowCard(Transform& parent, const Placement& at, const std::string& title) {
    const Theme& theme = Theme::Get();
    const float band = theme.Spacing("titleBand");
    // The shadow is a sibling of the card, made from the same placement and ahead of it; swapping
    // the calls would put it after the card in the parent.
    DropShadow(parent, at);
    Card card;
    card.panel = Panel("Card", parent, at, "panel");
    Image* header = Panel("Header", card.panel->transform(), {{0, 1}, {1, 1}, {0, -band * 0.5f}, {0, band}},
                          "header", "panel");
    header->SetRaycastTarget(false);
    // The band's lower corners are square where it meets the card.
    Panel("HeaderFoot", header->transform(), {{0, 0}, {1, 0}, {0, band * 0.25f}, {0, band * 0.5f}}, "header",
          "none")
        ->SetRaycastTarget(false);
    card.title = Label("Title", header->transform(), Inset(16), title, "title");
    // The body is the card without its title band: with a band of 100 on a card 800 high it is 700
    // high and centred 50 lower. Content placed in it stays clear of the header.
    card.body = &Element("Body", card.panel->transform(), {{0, 0}, {1, 1}, {0, -band * 0.5f}, {0, -band}})
                     ->transform();
    return card;
}

void UiBuilder::WindowRoot(GameObject& root) {
    // The root must have been created with a RectTransform, as the cast does not check. Anchors at
    // opposite corners with a zero size delta make it as large as its parent.
    auto& rect = static_cast<RectTransform&>(root.transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    root.AddComponent<SafeArea>();
}

Image* UiBuilder::Backdrop(Transform& parent, std::string_view colour) {
    // It reaches down under the banner's strip (windows stop above it), so the whole screen dims.
    constexpr float Below = 600;
    // Growing by 600 and moving down by 300 keeps the top edge in place and puts the bottom edge
    // 600 lower.
    return Panel("Backdrop", parent, {{0, 0}, {1, 1}, {0, -Below * 0.5f}, {0, Below}}, colour);
}

Text* UiBuilder::CoinPill(const std::string& name, Transform& parent, const Placement& at,
                          const std::string& amount) {
    Image* pill = Panel(name, parent, at, "pill", "pill");
    pill->SetRaycastTarget(false);
    float coin = at.size.y * 0.78f;
    Icon("Coin", pill->transform(), At({0, 0.5f}, {coin * 0.5f + at.size.y * 0.12f, 0}, {coin, coin}),
         UiSprites::Coin, "gold");
    // In a pill 100 high the coin is 78 wide and spans 12 to 90; the amount starts at 100 and ends
    // 24 before the right edge. The label is returned, rather than the pill, so the caller can
    // change the amount.
    float left = coin + at.size.y * 0.22f;
    Text* label = Label("Amount", pill->transform(),
                        {{0, 0}, {1, 1}, {left * 0.5f - 12, 0}, {-left - 24, -8}}, amount, "number");
    return label;
}

} // namespace Content
