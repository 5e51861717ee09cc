#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPtr.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

#include <vector>

namespace Core::UI {

// Draws an on/off switch for `toggle`: the fill covers its whole track, and the handle slides to the far
// end of its track along `_axis` when on, to the near end when off, over `transitionDuration`. The
// component drives the anchors of both rectangles; a designer's anchors there are overwritten.
class ToggleSwitch : public Platform::Component {
public:
    enum class Axis { Horizontal, Vertical };

    // The rectangles whose anchors this component drives, as of the last UpdateVisual.
    class DrivenRects {
    public:
        void Clear() { _rects.clear(); }
        void Add(Platform::RectTransform& rect) { _rects.emplace_back(&rect); }
        bool Drives(const Platform::RectTransform& rect) const;

    private:
        std::vector<Platform::Ref<Platform::RectTransform>> _rects;
    };

    ToggleSwitch() { SetReceivesUpdates(false); }

    Platform::Ref<Platform::Toggle> toggle;
    float transitionDuration = 0.5f;
    Platform::Ref<Platform::RectTransform> fillRect;
    Platform::Ref<Platform::RectTransform> handleRect;

    Axis axis() const { return _axis; }
    void SetAxis(Axis axis) { _axis = axis; }
    const DrivenRects& tracker() const { return _tracker; }

    // Stretches the fill over its parent and starts the handle's slide to the end for `isActive`.
    void UpdateVisual(bool isActive);

    // Finds the tracks, shows the toggle's state (animated, like any change) and follows the toggle.
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<Platform::RectTransform> _fillContainerRect;
    Platform::Ref<Platform::RectTransform> _handleContainerRect;
    DrivenRects _tracker;
    Axis _axis = Axis::Horizontal;
    Platform::EventToken _changeToken;
    Platform::TweenPtr<Platform::Tween> _handleMin, _handleMax;
};

} // namespace Core::UI
