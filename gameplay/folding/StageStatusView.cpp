/*
 * Animates a step marker's picture to one of two sets of alpha and scale values, chosen by the
 * completion flag alone.
 */
#include "gameplay/folding/StageStatusView.h"

#include "platform/tween/Tweens.h"

namespace Gameplay::Folding {
using namespace Platform;

void StageStatusView::SetIsComplete(bool isComplete) {
    _isComplete = isComplete;
    CheckStatus();
}

TweenPtr<Sequence> StageStatusView::CheckStatus() {
    TweenPtr<Sequence> sequence = Sequence::Create();
    Image* view = completeView.Get();
    if (view == nullptr) {
        // Without a picture the caller still gets a sequence, an empty one, rather than null.
        return sequence;
    }
    sequence->Append(_isComplete ? Tweens::Fade(*view, fadeInValue, fadeInDuration)
                                 : Tweens::Fade(*view, fadeOutValue, fadeOutDuration));
    sequence->Join(_isComplete ? Tweens::Scale(view->transform(), scaleEndValue, scaleEndDuration)
                               : Tweens::Scale(view->transform(), scaleStartValue, scaleStartDuration));
    return sequence;
}

void StageStatusView::Start() {
    // Uses the flag as it stands, so a completion set before the start is kept.
    CheckStatus();
}

} // namespace Gameplay::Folding
