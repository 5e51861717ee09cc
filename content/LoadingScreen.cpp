/*
 * Builds the boot canvas in code and returns pointers to the two parts that change during loading.
 * The still pieces (sky, ground and logo) go in first and the bar and label after them, since
 * later siblings draw over earlier ones. The bar is a Slider on the track that stretches the fill,
 * and the label carries the animation that moves the dots.
 */
#include "content/LoadingScreen.h"

#include "content/UiBuilder.h"
#include "core/ui/WritingAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSprites.h"

namespace Content {
using namespace Platform;

LoadingScreen::Parts LoadingScreen::Build() {
    auto* root = GameObject::CreateWith(std::make_unique<RectTransform>(), "LoadingCanvas", nullptr);
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    // Sizes below are in units of a 1080 by 1920 portrait screen; a match of 0.5 weighs width and
    // height equally when the screen has another shape.
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    UiBuilder::Panel("Background", root->transform(), UiBuilder::Stretch(), "loadingSky")
        ->SetRaycastTarget(false);
    // Anchored from 0 to 0.3 of the height, so it covers the bottom 30 percent on every screen
    // shape.
    UiBuilder::Panel("Ground", root->transform(), {{0, 0}, {1, 0.3f}, {0, 0}, {0, 0}}, "loadingGround")
        ->SetRaycastTarget(false);
    UiBuilder::Label("Logo", root->transform(), UiBuilder::At({0.5f, 0.62f}, {0, 0}, {900, 220}), "Tolvane",
                     "banner")
        ->SetFontSize(150);

    Parts parts;
    // The bar: a dark rounded track with a golden fill that the start-up drives.
    Image* track = UiBuilder::Panel("loadingProgressbar", root->transform(),
                                    UiBuilder::At({0.5f, 0.36f}, {0, 0}, {720, 64}), "barTrack", "pill");
    track->SetRaycastTarget(false);
    Image* fill = UiBuilder::Panel("Fill", track->transform(), UiBuilder::Inset(8), "barFill", "pill");
    fill->SetRaycastTarget(false);
    parts.bar = track->gameObject().AddComponent<Slider>();
    // The bar only shows progress, so a touch must not drag it.
    parts.bar->SetInteractable(false);
    parts.bar->SetFillRect(static_cast<RectTransform*>(&fill->transform()));

    Text* label =
        UiBuilder::Label("loadingLabel", root->transform(),
                         UiBuilder::At({0.5f, 0.36f}, {-24, -100}, {220, 100}), "Loading", "hudSmall");
    parts.label = label->gameObject().AddComponent<Core::UI::WritingAnimation>();
    // The dots rest on the label's baseline, to the right of the word, and hop in turn.
    for (int i = 0; i < 3; ++i) {
        // Anchored to the label's right edge: the dots stand 14, 42 and 70 units past it, and at
        // 16 units wide they leave gaps of 12.
        Image* dot = UiBuilder::Icon("Dot" + std::to_string(i + 1), label->transform(),
                                     UiBuilder::At({1, 0.5f}, {14.0f + 28.0f * float(i), -14}, {16, 16}),
                                     UiSprites::Circle);
        parts.label->dots.emplace_back(static_cast<RectTransform*>(&dot->transform()));
    }
    parts.label->jumpPositionValue = 14;
    return parts;
}

} // namespace Content
