#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class ToggleGroup;

// An on/off widget; a click flips it. `onValueChanged` is raised with the new state whenever it
// changes. In a ToggleGroup, switching one on switches the others off, and unless the group allows
// switching off, the toggle that is on stays on when clicked.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool isOn) { Set(isOn, true); }
    void SetIsOnWithoutNotify(bool isOn) { Set(isOn, false); }

    ToggleGroup* group() const { return _group.Get(); }
    // Joins `group` (leaving the previous one); null leaves. A toggle that is on switches the group's
    // other toggles off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool isOn, bool notify);

    Ref<ToggleGroup> _group;
    bool _isOn = false;
};

} // namespace Platform
