/*
 * Builds the window that shows a won skin and offers two ways to take it. The free view and the
 * advert view are full-size layers, each with its own canvas group and collect button, so the
 * window can switch a whole offer on or off at once. The builder fills the window's fields with
 * these parts and chooses neither the skin nor the view. Registration passes Resources a factory
 * under the window manager's load path.
 */
#include "content/PlaneUnlockedWindowTemplate.h"

#include "content/SkinsAtlas.h"
#include "content/UiBuilder.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/engine/Template.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSprites.h"
#include "ui/windows/PlaneUnlockedWindow.h"

namespace Content {
using namespace Platform;

namespace {

// Makes an empty layer stretched over its parent; the canvas group lets its content be faded or
// shut off from input as a whole.
CanvasGroup* View(const char* name, Transform& parent) {
    return UiBuilder::Element(name, parent, UiBuilder::Stretch())->AddComponent<CanvasGroup>();
}

void BuildPlaneUnlockedWindow(GameObject& root) {
    UiBuilder::WindowRoot(root);
    auto* window = root.AddComponent<UI::Windows::PlaneUnlockedWindow>();
    window->windowName = UI::Windows::PlaneUnlockedWindow::Name;
    window->skinsSpriteAtlas = SkinsAtlas::Get();
    UiBuilder::Backdrop(root.transform());
    UiBuilder::WindowCard(root.transform(), UiBuilder::At({0.5f, 0.5f}, {0, 0}, {860, 1240}), "New skin!");
    UiBuilder::Panel("previewCard", root.transform(), UiBuilder::At({0.5f, 0.5f}, {0, 160}, {560, 560}),
                     "card", "card")
        ->SetRaycastTarget(false);
    // Shares its centre with the card behind it; 520 against 560 leaves a rim of 20 units on each
    // side. No sprite is set here.
    window->preview = UiBuilder::Panel("preview", root.transform(),
                                       UiBuilder::At({0.5f, 0.5f}, {0, 160}, {520, 520}), "onDark", "none");
    // The buttons sit in the view they belong to, so hiding a view hides its buttons; scripts reach them
    // as "PlaneUnlockedWindow/freeView/collectButton" and "PlaneUnlockedWindow/adsView/adsCollectButton".
    CanvasGroup* freeView = View("freeView", root.transform());
    window->freeView = freeView;
    // Stands at the same spot as the advert button below, so showing both views at once would lay
    // one button over the other.
    window->collectButton =
        UiBuilder::TextButton("collectButton", freeView->transform(),
                              UiBuilder::At({0.5f, 0.5f}, {0, -250}, {600, 160}), "Collect", "primary");
    CanvasGroup* adsView = View("adsView", root.transform());
    window->adsView = adsView;
    window->adsCollectButton = UiBuilder::TextButton("adsCollectButton", adsView->transform(),
                                                     UiBuilder::At({0.5f, 0.5f}, {0, -250}, {640, 160}),
                                                     "Watch a video", "accent", UiSprites::Video);
    // A child of the root and not of either view, so hiding a view leaves this button in place.
    window->continueButton = UiBuilder::TextButton("continueButton", root.transform(),
                                                   UiBuilder::At({0.5f, 0.5f}, {0, -440}, {480, 110}),
                                                   "No thanks", "secondary", nullptr, "buttonSmall");
}

} // namespace

void RegisterPlaneUnlockedWindow() {
    Resources::Register(std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/" +
                            UI::Windows::PlaneUnlockedWindow::Name,
                        [] {
                            return std::make_unique<Template>(
                                UI::Windows::PlaneUnlockedWindow::Name, BuildPlaneUnlockedWindow,
                                [] { return std::make_unique<RectTransform>(); });
                        });
}

} // namespace Content
