#include "content/LoadingScreen.h"

#include "content/UiBuilder.h"
#include "core/ui/WritingAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace Content {
using namespace Platform;

Core::UI::WritingAnimation* LoadingScreen::Build() {
    auto* root = GameObject::CreateWith(std::make_unique<RectTransform>(), "LoadingCanvas", nullptr);
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    UiBuilder::Panel("Background", root->transform(), UiBuilder::Stretch(), {0.55f, 0.78f, 0.95f, 1})
        ->SetRaycastTarget(false);
    constexpr Color Ink{1, 1, 1, 1};
    Text* label = UiBuilder::Label("loadingLabel", root->transform(),
                                   UiBuilder::At({0.5f, 0.25f}, {-30, 0}, {360, 100}), "Loading", 64, Ink);
    auto* animation = label->gameObject().AddComponent<Core::UI::WritingAnimation>();
    // The dots rest on the label's baseline, to the right of the word, and hop in turn.
    for (int i = 0; i < 3; ++i) {
        Image* dot = UiBuilder::Panel("Dot" + std::to_string(i + 1), label->transform(),
                                      UiBuilder::At({1, 0.5f}, {14.0f + 28.0f * float(i), 0}, {14, 14}), Ink);
        dot->SetRaycastTarget(false);
        animation->dots.emplace_back(static_cast<RectTransform*>(&dot->transform()));
    }
    animation->jumpPositionValue = 14;
    return animation;
}

} // namespace Content
