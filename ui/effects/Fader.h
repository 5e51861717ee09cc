#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Image.h"

namespace UI {

// A one-shot cover that fades away when a scene starts. It never hides the cover's object itself: the
// caller does, in the steps it appends to the returned sequence.
class Fader : public Platform::Component {
public:
    Fader() { SetReceivesUpdates(false); }

    Platform::Ref<Platform::Image> background;
    float fadeDuration = 0.5f; // seconds
    float fadeOutValue = 0;    // opacity the cover fades to

    // The fade, started on the next tween update; the caller may still append steps this frame.
    Platform::TweenPtr<Platform::Sequence> ShowAnimation();
};

} // namespace UI
