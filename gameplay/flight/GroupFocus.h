#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Camera.h"

namespace Gameplay::Fly {

class CameraViewController;
class PlanesManager;

// The point the chase camera follows: a child of the side mount kept over the flying planes (alive and
// not taken off at the finish), so that survivors left in far slots stay in frame. Sideways it sits in
// the middle of their spread; along the flight at the front plane, drawn back as far as the rear and
// outer planes need to stay inside the view at the chase camera's offset, pitch and field of view.
// With the lead plane alone, or a full arrow, it is the side mount's own point.
class GroupFocus : public Platform::Component {
public:
    Platform::Ref<PlanesManager> planesManager;
    Platform::Ref<Platform::Camera> view;               // the chase camera that follows this point
    Platform::Ref<CameraViewController> viewController; // its field of view by plane count, if any
    float behind = 25;                                  // the chase camera's distance behind this point
    float above = 11;                                   // and its height over it
    float pitch = 16;                                   // degrees the chase camera looks down
    float margin = 4;                                   // degrees kept between a plane and the view's edge

    void FixedUpdate() override;

    // Where the point goes, in the side mount's frame, for planes at these places in that frame.
    Platform::Vector3 FocusFor(const std::vector<Platform::Vector3>& planes, float fieldOfView,
                               float aspect) const;

private:
    std::vector<Platform::Vector3> _places;
};

} // namespace Gameplay::Fly
