#include "content/SettingsWindowTemplate.h"

#include "content/Theme.h"
#include "content/UiBuilder.h"
#include "core/audio/SettingsWindow.h"
#include "core/audio/ui/AudioToggle.h"
#include "core/audio/ui/VibroInteractableComponent.h"
#include "core/ui/ToggleSwitch.h"
#include "core/ui/windows/WindowsManager.h"
#include "debug/AppLovinDebugButton.h"
#include "debug/UrlButton.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSprites.h"
#include "ui/effects/QueuedScaleWindowAnimation.h"
#include "ui/views/ToggleStateView.h"

namespace Content {
using namespace Platform;

namespace {

// An on/off switch: a rounded track, green with "On" while on and grey with "Off" while off, and a
// white handle that slides to the right end when on. The handle moves inside an area inset by half its
// width, so that at either end it stays on the track.
Toggle* Switch(const std::string& name, Transform& parent, const UiBuilder::Placement& at) {
    constexpr float HandleWidth = 96;
    Image* track = UiBuilder::Panel(name, parent, at, "trackOff", "pill");
    auto* toggle = track->gameObject().AddComponent<Toggle>();
    // Laid out on, as most players keep it: opening the window then only moves a switch that is off.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetTargetGraphic(track);
    toggle->SetPressedColor(Theme::Get().Colour("pressedTint"));
    Image* fill = UiBuilder::Panel("Fill", track->transform(), UiBuilder::Stretch(), "trackOn", "pill");
    fill->SetRaycastTarget(false);
    Text* on = UiBuilder::Label("OnLabel", fill->transform(), {{0, 0}, {0.6f, 1}, {0, 0}, {-10, -10}}, "On",
                                "buttonSmall");
    on->SetAlignment(TextAnchor::MiddleCenter);
    GameObject* offView = UiBuilder::Element("OffView", track->transform(), UiBuilder::Stretch());
    Text* off = UiBuilder::Label("OffLabel", offView->transform(), {{0.4f, 0}, {1, 1}, {0, 0}, {-10, -10}},
                                 "Off", "label");
    off->SetColor(Theme::Get().Colour("inkSoft"));
    GameObject* area = UiBuilder::Element("HandleArea", track->transform(),
                                          {{0, 0}, {1, 1}, {0, 0}, {-HandleWidth - 12, -12}});
    Image* handle = UiBuilder::Panel("Handle", area->transform(), {{1, 0}, {1, 1}, {0, 0}, {HandleWidth, 0}},
                                     "handle", "pill");
    handle->SetRaycastTarget(false);

    auto* visual = track->gameObject().AddComponent<Core::UI::ToggleSwitch>();
    visual->toggle = toggle;
    visual->fillRect = static_cast<RectTransform*>(&fill->transform());
    visual->handleRect = static_cast<RectTransform*>(&handle->transform());
    visual->transitionDuration = 0.2f;
    auto* state = track->gameObject().AddComponent<UI::ToggleStateView>();
    state->toggle = toggle;
    state->onView = &fill->gameObject();
    state->offView = offView;
    track->gameObject().AddComponent<Core::Audio::UI::AudioToggle>();
    track->gameObject().AddComponent<Core::Audio::UI::VibroInteractableComponent>();
    return toggle;
}

// A row of the card: an icon in a round badge and the setting's name.
Transform& Row(const std::string& name, Transform& parent, float y, const char* icon,
               const std::string& text) {
    GameObject* row = UiBuilder::Element(name, parent, UiBuilder::At({0.5f, 0.5f}, {0, y}, {760, 130}));
    UiBuilder::Panel("Badge", row->transform(), UiBuilder::At({0, 0.5f}, {60, 0}, {110, 110}), "info", "pill")
        ->SetRaycastTarget(false);
    UiBuilder::Icon("Icon", row->transform(), UiBuilder::At({0, 0.5f}, {60, 0}, {72, 72}), icon);
    Text* label = UiBuilder::Label("Label", row->transform(), UiBuilder::At({0, 0.5f}, {330, 0}, {320, 110}),
                                   text, "label");
    label->SetAlignment(TextAnchor::MiddleLeft);
    return row->transform();
}

void BuildSettingsWindow(GameObject& root) {
    UiBuilder::WindowRoot(root);
    auto* window = root.AddComponent<UI::Windows::SettingsWindow>();
    window->windowName = UI::Windows::SettingsWindow::Name;
    auto* group = root.AddComponent<CanvasGroup>();
    Image* backdrop = UiBuilder::Backdrop(root.transform());
    backdrop->SetHoldsBehind(true); // a menu: what it dims holds still while it is open
    GameObject* content = UiBuilder::Element("Content", root.transform(), UiBuilder::Stretch());
    UiBuilder::Card card = UiBuilder::WindowCard(
        content->transform(), UiBuilder::At({0.5f, 0.5f}, {0, 0}, {860, 1060}), "Settings");
    // Testers hold the title down for five seconds to open the ad SDK's mediation debugger (development
    // builds only).
    card.title->SetRaycastTarget(true);
    card.title->gameObject().AddComponent<Core::UI::Buttons::AppLovinDebugButton>();
    // One switch governs sound and music together.
    Transform& sound = Row("SoundRow", content->transform(), 250, UiSprites::Sound, "Sound");
    // The note beside the speaker says the switch holds the music too.
    UiBuilder::Panel("MusicBadge", sound, UiBuilder::At({0, 0.5f}, {118, -32}, {62, 62}), "info", "pill")
        ->SetRaycastTarget(false);
    UiBuilder::Icon("MusicIcon", sound, UiBuilder::At({0, 0.5f}, {118, -32}, {40, 40}), UiSprites::Music);
    Transform& vibro = Row("VibroRow", content->transform(), 90, UiSprites::Vibration, "Vibration");
    // The widgets are the window's own children, named after its fields, so that scripts reach them as
    // "SettingsWindow/soundToggle"; they sit over the card's rows.
    window->soundToggle =
        Switch("soundToggle", root.transform(), UiBuilder::At({0.5f, 0.5f}, {230, 250}, {240, 112}));
    window->vibroToggle =
        Switch("vibroToggle", root.transform(), UiBuilder::At({0.5f, 0.5f}, {230, 90}, {240, 112}));

    Button* privacy = UiBuilder::TextButton("privacyButton", root.transform(),
                                            UiBuilder::At({0.5f, 0.5f}, {0, -110}, {560, 110}),
                                            "Privacy policy", "info", nullptr, "buttonSmall");
    privacy->gameObject().AddComponent<Core::UI::Buttons::UrlButton>()->url =
        LinkSetting("privacy_policy_url");
    Button* close =
        UiBuilder::TextButton("closeButton", root.transform(),
                              UiBuilder::At({0.5f, 0.5f}, {0, -330}, {520, 140}), "Close", "primary");
    Ref<UI::Windows::SettingsWindow> self(window);
    close->onClick.Add([self] {
        if (self) {
            self->Close();
        }
    });
    // The rows pop in one after another over the dimmed game.
    auto* animator = root.AddComponent<UI::QueuedScaleWindowAnimation>();
    animator->canvasGroup = group;
    animator->elements = {&content->transform(),
                          &sound,
                          &vibro,
                          &window->soundToggle->transform(),
                          &window->vibroToggle->transform(),
                          &privacy->transform(),
                          &close->transform()};
    animator->appearInterval = 0.03f;
    animator->appearDuration = 0.18f;
    animator->appearValue = 1;
    animator->disappearDuration = 0.12f;
    animator->disappearValue = 0.9f;
    animator->background = backdrop;
    animator->backgroundFadeInValue = backdrop->color().a;
    animator->backgroundFadeOutValue = 0;
    window->windowAnimator = animator;
}

} // namespace

void RegisterSettingsWindow() {
    Resources::Register(std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/" +
                            UI::Windows::SettingsWindow::Name,
                        [] {
                            return std::make_unique<Template>(
                                UI::Windows::SettingsWindow::Name, BuildSettingsWindow,
                                [] { return std::make_unique<RectTransform>(); });
                        });
}

} // namespace Content
