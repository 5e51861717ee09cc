/*
 * Builds the coin flight as one sequence of two stages: every coin that has a midpoint moves there
 * at once, then all coins move to the end point and shrink. Each coin's destination is converted
 * from the end point's place on screen into the coin's own anchored coordinates, since the two may
 * sit under different parents. Missing coins, midpoints or end point shorten the motion instead of
 * stopping it.
 */
#include "ui/effects/MoneyAnimation.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

namespace UI {
using namespace Platform;

void MoneyAnimation::Awake() {
    gameObject().SetActive(false);
}

Vector2 MoneyAnimation::AnchoredPositionOver(const RectTransform& element, const RectTransform& target) {
    const Rect& targetRect = target.screenRect();
    Vector2 point = targetRect.min() + targetRect.size() * target.pivot();

    Rect parentRect{0, 0, 0, 0};
    Vector2 parentSize{0, 0};
    if (const auto* up = dynamic_cast<const RectTransform*>(element.parent())) {
        parentRect = up->screenRect();
        parentSize = up->rectSize();
    }
    // Screen pixels per canvas unit inside the parent; a collapsed parent counts as unscaled.
    Vector2 unit{parentSize.x != 0 ? parentRect.width / parentSize.x : 1.0f,
                 parentSize.y != 0 ? parentRect.height / parentSize.y : 1.0f};
    // A parent drawn with no width or height on screen gives 0 here, which the division below
    // could not take.
    if (unit.x == 0) {
        unit.x = 1;
    }
    if (unit.y == 0) {
        unit.y = 1;
    }
    // Screen pixels become units from the parent's lower corner: a point at x 500, with the parent
    // starting at 100 and 2 pixels per unit, lies at 200.
    Vector2 inParent = (point - parentRect.min()) / unit;
    Vector2 anchorLow = parentSize * element.anchorMin();
    Vector2 anchorHigh = parentSize * element.anchorMax();
    // An anchored position counts from the point between the anchors that the element's pivot
    // picks out. With both anchors at 0.5 in a parent 400 wide that point is 200, so 200 in the
    // parent becomes 0.
    return inParent - (anchorLow + (anchorHigh - anchorLow) * element.pivot());
}

TweenPtr<Sequence> MoneyAnimation::Animate() {
    if (audioClip != nullptr) {
        _audioManager->Play(audioClip, Core::Audio::AudioType::Sound, false);
    }
    gameObject().SetActive(true);

    TweenPtr<Sequence> sequence = Sequence::Create()->SetLink(this);
    // All coins spread at once.
    for (size_t i = 0; i < money.size(); ++i) {
        RectTransform* coin = money[i].Get();
        RectTransform* mid = i < midPosition.size() ? midPosition[i].Get() : nullptr;
        // A coin without a midpoint sits out the spread but still takes part in the flight below.
        if (coin != nullptr && mid != nullptr) {
            sequence->Join(Tweens::AnchoredPosition(*coin, mid->anchoredPosition(), midMoveDuration));
        }
    }
    // Then they all fly and shrink together.
    RectTransform* end = endPosition.Get();
    bool first = true;
    for (const auto& handle : money) {
        RectTransform* coin = handle.Get();
        if (coin == nullptr) {
            continue;
        }
        if (end != nullptr) {
            auto move = Tweens::AnchoredPosition(*coin, AnchoredPositionOver(*coin, *end), moveDuration);
            // The first coin present opens the second stage with Append, and the rest Join it. The
            // flag is used rather than index 0 because the leading entries of the list may be
            // empty.
            if (first) {
                sequence->Append(move);
            } else {
                sequence->Join(move);
            }
            sequence->Join(Tweens::Scale(*coin, targetScale, scaleDuration));
        } else if (first) {
            sequence->Append(Tweens::Scale(*coin, targetScale, scaleDuration));
        } else {
            sequence->Join(Tweens::Scale(*coin, targetScale, scaleDuration));
        }
        first = false;
    }
    return sequence;
}

} // namespace UI
