/*
 * Builds a small notice with a single OK button and registers it under the window manager's load
 * path. The backdrop and a full-screen Content element are siblings: the card and button live in
 * Content, which the animator scales, while the backdrop only fades. The button closes the window
 * through a Ref, and the animator is filled last because it points at the group, the content and
 * the backdrop.
 */
#include "content/NoAdsWindowTemplate.h"

#include "content/UiBuilder.h"
#include "core/ui/windows/Window.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/engine/Template.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSprites.h"
#include "ui/effects/QueuedScaleWindowAnimation.h"

namespace Content {
using namespace Platform;

namespace {

void BuildNoAdsWindow(GameObject& root) {
    UiBuilder::WindowRoot(root);
    auto* window = root.AddComponent<Core::UI::Windows::SimpleWindow>();
    window->windowName = NoAdsWindowName;
    auto* group = root.AddComponent<CanvasGroup>();
    Image* backdrop = UiBuilder::Backdrop(root.transform());
    backdrop->SetHoldsBehind(true); // a menu: what it dims holds still while it is open
    // Holding the card and the button in one element lets them scale as one piece without
    // shrinking the backdrop away from the screen's edges.
    GameObject* content = UiBuilder::Element("Content", root.transform(), UiBuilder::Stretch());
    UiBuilder::Card card = UiBuilder::WindowCard(content->transform(),
                                                 UiBuilder::At({0.5f, 0.5f}, {0, 0}, {820, 760}), "No Ads");
    card.panel->SetRaycastTarget(false);
    UiBuilder::Icon("Icon", *card.body, UiBuilder::At({0.5f, 1}, {0, -110}, {130, 130}), UiSprites::Video,
                    "danger");
    UiBuilder::Label("Message", *card.body, UiBuilder::At({0.5f, 0.5f}, {0, -20}, {680, 170}),
                     "Ad removal is not available in this build.", "body");
    Button* close =
        UiBuilder::TextButton("closeButton", content->transform(),
                              UiBuilder::At({0.5f, 0.5f}, {0, -250}, {440, 130}), "OK", "primary");
    // The handler keeps a Ref instead of the bare pointer and tests it on each click, so an empty
    // reference makes the click do nothing.
    Ref<Core::UI::Windows::SimpleWindow> self(window);
    close->onClick.Add([self] {
        if (self) {
            self->Close();
        }
    });

    auto* animator = root.AddComponent<UI::QueuedScaleWindowAnimation>();
    animator->canvasGroup = group;
    animator->elements = {&content->transform()};
    animator->appearDuration = 0.18f;
    animator->appearValue = 1;
    animator->disappearDuration = 0.12f;
    animator->disappearValue = 0.9f;
    animator->background = backdrop;
    // Read from the backdrop itself, so the fade-in ends at the opacity it was built with, and a
    // change of that colour needs no edit here.
    animator->backgroundFadeInValue = backdrop->color().a;
    window->windowAnimator = animator;
}

} // namespace

void RegisterNoAdsWindow() {
    Resources::Register(
        std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/" + NoAdsWindowName, [] {
            return std::make_unique<Template>(NoAdsWindowName, BuildNoAdsWindow,
                                              [] { return std::make_unique<RectTransform>(); });
        });
}

} // namespace Content
