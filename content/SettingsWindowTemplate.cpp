#include "content/SettingsWindowTemplate.h"

#include "content/UiBuilder.h"
#include "core/audio/SettingsWindow.h"
#include "core/audio/ui/AudioToggle.h"
#include "core/audio/ui/VibroInteractableComponent.h"
#include "core/ui/ToggleSwitch.h"
#include "core/ui/windows/WindowsManager.h"
#include "debug/AppLovinDebugButton.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Toggle.h"

namespace Content {
using namespace Platform;

namespace {

constexpr Color CardColor{1, 1, 1, 1};
constexpr Color InkColor{0.12f, 0.16f, 0.3f, 1};
constexpr Color TrackColor{0.75f, 0.77f, 0.82f, 1};
constexpr Color FillColor{0.16f, 0.7f, 0.42f, 1};

// An on/off switch: a rounded track with a fill over it and a handle sliding between its ends. The
// handle moves inside an area inset by half its width, so that at either end it stays on the track.
Toggle* Switch(const std::string& name, Transform& parent, const UiBuilder::Placement& at) {
    constexpr float HandleWidth = 90;
    Image* track = UiBuilder::Panel(name, parent, at, TrackColor);
    auto* toggle = track->gameObject().AddComponent<Toggle>();
    // Laid out on, as most players keep it: opening the window then only moves a switch that is off.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetTargetGraphic(track);
    toggle->SetPressedColor({0.85f, 0.85f, 0.85f, 1});
    Image* fill = UiBuilder::Panel("Fill", track->transform(), UiBuilder::Stretch(), FillColor);
    fill->SetRaycastTarget(false);
    GameObject* area =
        UiBuilder::Element("HandleArea", track->transform(), {{0, 0}, {1, 1}, {0, 0}, {-HandleWidth, -12}});
    Image* handle = UiBuilder::Panel("Handle", area->transform(), {{1, 0}, {1, 1}, {0, 0}, {HandleWidth, 0}},
                                     {1, 1, 1, 1});
    handle->SetRaycastTarget(false);

    auto* visual = track->gameObject().AddComponent<Core::UI::ToggleSwitch>();
    visual->toggle = toggle;
    visual->fillRect = static_cast<RectTransform*>(&fill->transform());
    visual->handleRect = static_cast<RectTransform*>(&handle->transform());
    track->gameObject().AddComponent<Core::Audio::UI::AudioToggle>();
    track->gameObject().AddComponent<Core::Audio::UI::VibroInteractableComponent>();
    return toggle;
}

void Build(GameObject& root) {
    auto& rect = static_cast<RectTransform&>(root.transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto* window = root.AddComponent<UI::Windows::SettingsWindow>();
    window->windowName = UI::Windows::SettingsWindow::Name;
    UiBuilder::Panel("Backdrop", root.transform(), UiBuilder::Stretch(), {0.05f, 0.08f, 0.15f, 0.7f});
    Image* card = UiBuilder::Panel("Card", root.transform(), UiBuilder::At({0.5f, 0.5f}, {0, 0}, {860, 760}),
                                   CardColor);
    Text* title = UiBuilder::Label("Title", card->transform(),
                                   UiBuilder::At({0.5f, 1}, {0, -100}, {760, 120}), "Settings", 72, InkColor);
    // Testers hold the title down for five seconds to open the ad SDK's mediation debugger (development
    // builds only).
    title->SetRaycastTarget(true);
    title->gameObject().AddComponent<Core::UI::Buttons::AppLovinDebugButton>();
    UiBuilder::Label("SoundLabel", card->transform(), UiBuilder::At({0.5f, 0.5f}, {-150, 90}, {400, 110}),
                     "Sound", 56, InkColor);
    UiBuilder::Label("VibroLabel", card->transform(), UiBuilder::At({0.5f, 0.5f}, {-150, -60}, {400, 110}),
                     "Vibration", 56, InkColor);
    // The widgets are the window's own children, named after its fields, so that scripts reach them as
    // "SettingsWindow/soundToggle"; they sit over the card's rows.
    window->soundToggle =
        Switch("soundToggle", root.transform(), UiBuilder::At({0.5f, 0.5f}, {200, 90}, {220, 110}));
    window->vibroToggle =
        Switch("vibroToggle", root.transform(), UiBuilder::At({0.5f, 0.5f}, {200, -60}, {220, 110}));
    Button* close =
        UiBuilder::TextButton("closeButton", root.transform(),
                              UiBuilder::At({0.5f, 0.5f}, {0, -270}, {520, 130}), "Close", FillColor);
    Ref<UI::Windows::SettingsWindow> self(window);
    close->onClick.Add([self] {
        if (self) {
            self->Close();
        }
    });
}

} // namespace

void RegisterSettingsWindow() {
    Resources::Register(std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/" +
                            UI::Windows::SettingsWindow::Name,
                        [] {
                            return std::make_unique<Template>(UI::Windows::SettingsWindow::Name, Build, [] {
                                return std::make_unique<RectTransform>();
                            });
                        });
}

} // namespace Content
