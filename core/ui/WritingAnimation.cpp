/*
 * Chains the dots' hops one after another in a single looping sequence: three dots at 0.3 seconds
 * make a row of 0.9, and five loops last 4.5.
 */
#include "core/ui/WritingAnimation.h"

#include "platform/tween/LoopType.h"
#include "platform/tween/Tweens.h"

namespace Core::UI {
using namespace Platform;

TweenPtr<Sequence> WritingAnimation::ShowAnimation() {
    TweenPtr<Sequence> sequence = Sequence::Create();
    const double half = iterationDuration / 2.0;
    for (const auto& dot : dots) {
        // An unset dot is skipped and takes no time.
        if (RectTransform* rect = dot.Get()) {
            sequence->Append(Tweens::AnchoredPositionY(*rect, jumpPositionValue, half));
            sequence->Append(Tweens::AnchoredPositionY(*rect, initialPositionValue, half));
        }
    }
    sequence->SetLoops(iterationsCount, LoopType::Restart);
    return sequence;
}

} // namespace Core::UI
