#pragma once

#include "core/registry/ManagerReference.h"
#include "core/wallet/CurrencyType.h"
#include "gameplay/flight/SpeedController.h"
#include "platform/engine/Event.h"

#include <memory>
#include <string>

namespace Platform::Sdk {
class DebugOptions;
}

// The testers' cheats that the debug panel lists: set the wallet to a formula, tune the side-move
// smoothing, and reset the game. One instance, Current(), lives for the process. Main thread only.
class SROptions {
public:
    static SROptions& Current();

    // "Currency": the currency the cheat sets, and the amount as a formula ("1000", "10^30", "2*(5+5)").
    CurrencyType WalletCurrencyType = CurrencyType::Money;
    std::string Amount; // empty until the tester types one
    // "Set currency": the wallet's WalletCurrencyType becomes the value of Amount, read after composite
    // formatting with no arguments (so a brace is a format error). An empty, malformed or too large
    // amount fails with the evaluator's error and leaves the wallet unchanged.
    void SetCurrency();

    // "Movement": the speed manager's MoveDuration, in seconds. Needs the speed manager registered;
    // a negative or non-finite duration is an ArgumentOutOfRangeException.
    float Duration();
    void SetDuration(float seconds);

    // "User Data", "Reset Game": deletes every preference, empties the save system's containers and
    // writes the now empty save, then quits once that write has ended, so that the next start begins
    // afresh. When a write is running already, the empty save waits for it. A write that fails is logged
    // as an error and the game does not quit: its old save would come back on the next start.
    void ClearAll();

    // Raised by OnPropertyChanged(name), so that the panel refreshes a value changed behind its back.
    Platform::Event<SROptions&, const std::string&> PropertyChanged;
    void OnPropertyChanged(const std::string& propertyName);

    // Lists these options in the panel's registry, by category and display name, and forwards
    // PropertyChanged to it. The registry's closures point at this object, which must outlive them.
    void AddTo(const std::shared_ptr<Platform::Sdk::DebugOptions>& options);

private:
    Core::ManagersSystem::ManagerReference<Gameplay::Fly::SpeedController> _speedController;
};
