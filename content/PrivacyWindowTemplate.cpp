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

void BuildPrivacyWindow(GameObject& root) {
    // The window fills the screen; a dimmed backdrop keeps the game behind it out of reach.
    UiBuilder::WindowRoot(root);
    auto* window = root.AddComponent<UI::Windows::PrivacyPolicyWindow>();
    window->windowName = UI::Windows::PrivacyPolicyWindow::Name;
    UiBuilder::Backdrop(root.transform(), "backdropDeep")->SetHoldsBehind(true); // the loading screen waits
    UiBuilder::Card card = UiBuilder::WindowCard(
        root.transform(), UiBuilder::At({0.5f, 0.5f}, {0, 0}, {880, 1160}), "Your privacy");
    Text* body =
        UiBuilder::Label("Body", *card.body, {{0, 0}, {1, 1}, {0, 150}, {-100, -380}}, ConsentText, "body");
    body->SetAlignment(TextAnchor::MiddleCenter);
    // The buttons are the window's own children, named after its fields, so that scripts reach them as
    // "PrivacyPolicyWindow/acceptButton"; they sit over the lower part of the card.
    window->acceptButton =
        UiBuilder::TextButton("acceptButton", root.transform(),
                              UiBuilder::At({0.5f, 0.5f}, {0, -290}, {640, 150}), "Accept", "primary");
    window->declineButton = UiBuilder::TextButton("declineButton", root.transform(),
                                                  UiBuilder::At({0.5f, 0.5f}, {0, -450}, {640, 110}),
                                                  "Decline", "secondary", nullptr, "buttonSmall");
}

} // namespace

void RegisterPrivacyWindow() {
    Resources::Register(std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/" +
                            UI::Windows::PrivacyPolicyWindow::Name,
                        [] {
                            return std::make_unique<Template>(
                                UI::Windows::PrivacyPolicyWindow::Name, BuildPrivacyWindow,
                                [] { return std::make_unique<RectTransform>(); });
                        });
}

} // namespace Content
