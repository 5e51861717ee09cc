#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Platform {

class Toggle;

// Makes a row of toggles exclusive: at most one is on. Without `allowSwitchOff` one always stays on
// once one has been switched on (and when the group is enabled with none on, the first is switched on).
class ToggleGroup : public Component {
public:
    ToggleGroup() { SetReceivesUpdates(false); }

    bool allowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }

    bool AnyTogglesOn() const { return OnCount() > 0; }
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> toggles() const;
    // Switches every toggle off, even where switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    // Switches the first toggle on when none is and switching off is not allowed.
    void EnsureValidState();

    void OnEnable() override { EnsureValidState(); }

private:
    friend class Toggle;
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Switches the others off after `toggle` came on.
    void NotifyToggleOn(Toggle& toggle, bool notify);
    int OnCount() const;

    std::vector<Ref<Toggle>> _toggles;
    bool _allowSwitchOff = false;
};

} // namespace Platform
