/*
 * Builds a sequence holding the cover's fade, or an empty sequence when no cover is set.
 */
#include "ui/effects/Fader.h"

#include "platform/tween/Tweens.h"

namespace UI {
using namespace Platform;

TweenPtr<Sequence> Fader::ShowAnimation() {
    auto sequence = Sequence::Create();
    if (background) {
        sequence->Append(Tweens::Fade(*background, fadeOutValue, fadeDuration));
    }
    return sequence;
}

} // namespace UI
