/*
 * Appear and Disappear share SlideTo, which builds one sequence moving all panels at once and
 * ending with a callback that disables the group. Each then puts a callback in front that sets
 * whether the group takes input. Show and Hide do the same for callers that don't need the
 * sequence.
 */
#include "ui/effects/PanelAnimation.h"

#include "platform/tween/Tweens.h"

namespace UI {
using namespace Platform;

void PanelAnimation::Awake() {
    SetEnabled(enabledOnAwake);
    if (canvasGroup) {
        canvasGroup->SetEnabled(false);
        canvasGroup->SetInteractable(true);
    }
}

void PanelAnimation::Show() {
    if (enabled()) {
        Appear();
    }
}

void PanelAnimation::Hide() {
    if (enabled()) {
        Disappear();
    }
}

TweenPtr<Sequence> PanelAnimation::Appear() {
    if (!enabled()) {
        return nullptr;
    }
    // The callback captures a copy of the handle and checks it when it runs, so it doesn't reach
    // through the component.
    auto group = canvasGroup;
    return SlideTo(startPosition)->PrependCallback([group] {
        if (group) {
            group->SetInteractable(true);
        }
    });
}

TweenPtr<Sequence> PanelAnimation::Disappear() {
    if (!enabled()) {
        return nullptr;
    }
    auto group = canvasGroup;
    return SlideTo(endPosition)->PrependCallback([group] {
        if (group) {
            group->SetInteractable(false);
        }
    });
}

TweenPtr<Sequence> PanelAnimation::SlideTo(const Vector3& position) {
    if (canvasGroup) {
        // This happens while the slide is being built, before its first step; only the callback at
        // its end disables the group again.
        canvasGroup->SetEnabled(true);
    }
    auto sequence = Sequence::Create()->SetLink(this);
    for (const auto& panel : panels) {
        if (!panel) {
            continue;
        }
        auto move = Tweens::AnchoredPosition(*panel, {position.x, position.y}, duration);
        if (ease) {
            move->SetEase(*ease);
        }
        sequence->Join(move);
    }
    auto group = canvasGroup;
    return sequence->AppendCallback([group] {
        if (group) {
            group->SetEnabled(false);
        }
    });
}

} // namespace UI
