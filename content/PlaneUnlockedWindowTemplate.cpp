#include "content/PlaneUnlockedWindowTemplate.h"

#include "content/SkinsAtlas.h"
#include "content/UiBuilder.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/engine/Template.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/windows/PlaneUnlockedWindow.h"

namespace Content {
using namespace Platform;

namespace {

CanvasGroup* View(const char* name, Transform& parent) {
    return UiBuilder::Element(name, parent, UiBuilder::Stretch())->AddComponent<CanvasGroup>();
}

void Build(GameObject& root) {
    auto& rect = static_cast<RectTransform&>(root.transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto* window = root.AddComponent<UI::Windows::PlaneUnlockedWindow>();
    window->windowName = UI::Windows::PlaneUnlockedWindow::Name;
    window->skinsSpriteAtlas = SkinsAtlas::Get();
    UiBuilder::Panel("Backdrop", root.transform(), UiBuilder::Stretch(), {0.05f, 0.1f, 0.2f, 0.85f});
    UiBuilder::Label("Title", root.transform(), UiBuilder::At({0.5f, 0.5f}, {0, 560}, {900, 140}),
                     "New skin!", 96, {1, 0.85f, 0.3f, 1});
    window->preview = UiBuilder::Panel("preview", root.transform(),
                                       UiBuilder::At({0.5f, 0.5f}, {0, 150}, {520, 520}), Color::White());
    // The buttons sit in the view they belong to, so hiding a view hides its buttons; scripts reach them
    // as "PlaneUnlockedWindow/freeView/collectButton" and "PlaneUnlockedWindow/adsView/adsCollectButton".
    CanvasGroup* freeView = View("freeView", root.transform());
    window->freeView = freeView;
    window->collectButton = UiBuilder::TextButton("collectButton", freeView->transform(),
                                                  UiBuilder::At({0.5f, 0.5f}, {0, -330}, {600, 170}),
                                                  "Collect", {0.16f, 0.7f, 0.42f, 1});
    CanvasGroup* adsView = View("adsView", root.transform());
    window->adsView = adsView;
    window->adsCollectButton = UiBuilder::TextButton("adsCollectButton", adsView->transform(),
                                                     UiBuilder::At({0.5f, 0.5f}, {0, -330}, {640, 170}),
                                                     "Watch a video", {0.95f, 0.55f, 0.15f, 1});
    window->continueButton = UiBuilder::TextButton("continueButton", root.transform(),
                                                   UiBuilder::At({0.5f, 0.5f}, {0, -520}, {480, 110}),
                                                   "No thanks", {0.55f, 0.58f, 0.65f, 1});
}

} // namespace

void RegisterPlaneUnlockedWindow() {
    Resources::Register(std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/" +
                            UI::Windows::PlaneUnlockedWindow::Name,
                        [] {
                            return std::make_unique<Template>(
                                UI::Windows::PlaneUnlockedWindow::Name, Build,
                                [] { return std::make_unique<RectTransform>(); });
                        });
}

} // namespace Content
