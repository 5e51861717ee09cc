/*
 * Listens to the start button while the component lives and, on a click, glides the label to its
 * corner.
 */
#include "ui/flight/LevelLabelDock.h"

#include "platform/tween/Tweens.h"

namespace Gameplay::Fly {
using namespace Platform;

void LevelLabelDock::Awake() {
    if (startButton) {
        startButton->onClick.Add(this, &LevelLabelDock::Dock);
    }
}

void LevelLabelDock::OnDestroy() {
    if (startButton) {
        startButton->onClick.Remove(this, &LevelLabelDock::Dock);
    }
}

void LevelLabelDock::Dock() {
    if (!label) {
        return;
    }
    // Two sequences at once would both write the label's anchors, position and scale.
    if (_sequence) {
        _sequence->Kill();
    }
    // The text stays centred in its box, so the narrower box does not move it.
    label->SetSizeDelta(dockedSize);
    _sequence = Sequence::Create();
    // The joined tweens run beside this one: the position is measured from the anchors, so they
    // must move together.
    _sequence->Append(Tweens::AnchorMin(*label, {0, 1}, duration));
    _sequence->Join(Tweens::AnchorMax(*label, {0, 1}, duration));
    _sequence->Join(Tweens::AnchoredPosition(*label, dockedPosition, duration));
    _sequence->Join(Tweens::Scale(*label, dockedScale, duration));
    _sequence->SetLink(this);
}

} // namespace Gameplay::Fly
