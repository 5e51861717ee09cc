/*
 * Keeps the list of member toggles and enforces that one at most is on. Toggle::Set calls in
 * through OnCount and NotifyToggleOn, and the group switches toggles by calling Set back, so both
 * sides share one path for state and events.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"

#include <algorithm>

namespace Platform {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> live;
    for (const auto& toggle : _toggles) {
        if (Toggle* alive = toggle.Get()) {
            live.push_back(alive);
        }
    }
    return live;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on = toggles();
    std::erase_if(on, [](Toggle* toggle) { return !toggle->isOn(); });
    return on;
}

int ToggleGroup::OnCount() const {
    return int(ActiveToggles().size());
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Lifted for the loop, since Toggle::Set would otherwise refuse to switch off the last one.
    bool allow = _allowSwitchOff;
    _allowSwitchOff = true;
    for (Toggle* toggle : toggles()) {
        toggle->Set(false, notify);
    }
    _allowSwitchOff = allow;
}

void ToggleGroup::EnsureValidState() {
    auto live = toggles();
    if (!_allowSwitchOff && !live.empty() && !AnyTogglesOn()) {
        live.front()->SetIsOn(true);
    }
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // A toggle listed twice would count twice in OnCount and so slip past the last-one rule.
    if (std::none_of(_toggles.begin(), _toggles.end(), [&](const Ref<Toggle>& t) { return t == &toggle; })) {
        _toggles.emplace_back(&toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return t.Get() == nullptr || t == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Walks a copy, so listeners may join or leave the group meanwhile.
    for (Toggle* other : toggles()) {
        if (other != &toggle && other->isOn()) {
            other->Set(false, notify);
        }
    }
}

} // namespace Platform
