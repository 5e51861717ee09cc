#include "content/PrivacyWindowTemplate.h"

#include "content/UiBuilder.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/resources/Resources.h"
#include "ui/windows/PrivacyPolicyWindow.h"

namespace Content {
using namespace Platform;

namespace {

constexpr const char* ConsentText =
    "Welcome to Tolvane!\n\n"
    "To keep the game free we show adverts and count how the game is played: which levels you finish, "
    "how long you play and which device you use. No one sees your name.\n\n"
    "You can read the whole privacy policy from the settings at any time.";

void Build(GameObject& root) {
    // The window fills the screen; a dimmed backdrop keeps the game behind it out of reach.
    auto& rect = static_cast<RectTransform&>(root.transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto* window = root.AddComponent<UI::Windows::PrivacyPolicyWindow>();
    window->windowName = UI::Windows::PrivacyPolicyWindow::Name;
    UiBuilder::Panel("Backdrop", root.transform(), UiBuilder::Stretch(), {0.05f, 0.08f, 0.15f, 0.85f});
    Image* card = UiBuilder::Panel("Card", root.transform(), UiBuilder::At({0.5f, 0.5f}, {0, 0}, {900, 1100}),
                                   {1, 1, 1, 1});
    UiBuilder::Label("Title", card->transform(), UiBuilder::At({0.5f, 1}, {0, -110}, {800, 120}),
                     "Your privacy", 72, {0.12f, 0.16f, 0.3f, 1});
    UiBuilder::Label("Body", card->transform(), UiBuilder::At({0.5f, 0.5f}, {0, 60}, {780, 600}), ConsentText,
                     40, {0.2f, 0.22f, 0.3f, 1});
    // The buttons are the window's own children, named after its fields, so that scripts reach them as
    // "PrivacyPolicyWindow/acceptButton"; they sit over the lower part of the card.
    window->acceptButton = UiBuilder::TextButton("acceptButton", root.transform(),
                                                 UiBuilder::At({0.5f, 0.5f}, {0, -300}, {640, 150}), "Accept",
                                                 {0.16f, 0.7f, 0.42f, 1});
    window->declineButton = UiBuilder::TextButton("declineButton", root.transform(),
                                                  UiBuilder::At({0.5f, 0.5f}, {0, -460}, {640, 110}),
                                                  "Decline", {0.6f, 0.62f, 0.68f, 1});
}

} // namespace

void RegisterPrivacyWindow() {
    Resources::Register(std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/" +
                            UI::Windows::PrivacyPolicyWindow::Name,
                        [] {
                            return std::make_unique<Template>(
                                UI::Windows::PrivacyPolicyWindow::Name, Build,
                                [] { return std::make_unique<RectTransform>(); });
                        });
}

} // namespace Content
