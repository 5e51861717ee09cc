#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"

namespace UI {

// A picture drawn in parts that fades as one: the image on this object keeps its own opacity times that
// of `leader` (a disc and the check mark drawn over it, say, where only the disc is faded). Set once the
// leader is set; it follows from the next LateUpdate, after the frame's tweens.
class OpacityFollower : public Platform::Component {
public:
    Platform::Ref<Platform::Image> leader;

    void Awake() override;
    void LateUpdate() override;

private:
    Platform::Image* _image = nullptr;
    float _ownOpacity = 1;
    float _shown = -1;
};

} // namespace UI
