#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenPtr.h"
#include "platform/ui/Image.h"

namespace Gameplay::Folding {

// One step marker of the folding progress row: its picture fades and scales in when the step is done
// and out when it is not. Every change of the state (and the start) plays the state's animation, even
// when the state is the same as before.
class StageStatusView : public Platform::Component {
public:
    StageStatusView() { SetReceivesUpdates(false); }

    Platform::Ref<Platform::Image> completeView;
    float fadeInValue = 1;
    float fadeInDuration = 0;
    float fadeOutValue = 0;
    float fadeOutDuration = 0;
    float scaleEndValue = 1;
    float scaleEndDuration = 0;
    float scaleStartValue = 0;
    float scaleStartDuration = 0;

    bool IsComplete() const { return _isComplete; }
    void SetIsComplete(bool isComplete);

    // Fades and scales the picture together to the values of the current state; returns the sequence.
    Platform::TweenPtr<Platform::Sequence> CheckStatus();

    void Start() override;

private:
    bool _isComplete = false;
};

} // namespace Gameplay::Folding
