/*
 * Backs the testers' debug panel: it sets a currency balance from a formula, adjusts the side move
 * duration and resets the game's stored data. AddTo registers these as properties and methods
 * whose callbacks work on this one shared object. The reset runs in stages over several scheduler
 * callbacks, because the save is written in the background and the game may quit only after the
 * empty save has been written.
 */
#include "debug/SROptions.h"

#include "core/registry/ManagersHolder.h"
#include "core/storage/DataSaveSystem.h"
#include "core/wallet/PlayerWallet.h"
#include "debug/ExpressionEvaluator.h"
#include "platform/device/Device.h"
#include "platform/engine/CompositeFormat.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scheduler.h"
#include "platform/sdk/DebugOptions.h"
#include "platform/storage/Preferences.h"

#include <cmath>

using Core::DataStorage::DataSaveSystem;
using Core::ManagersSystem::ManagerReference;
using Core::ManagersSystem::ManagersHolder;
using Platform::Log;
using Platform::Sdk::DebugOptions;

namespace {

using SaveSystemReference = std::shared_ptr<ManagerReference<DataSaveSystem>>;

// Quits once the write started last has ended well.
void QuitAfterWrite(SaveSystemReference saveSystem) {
    // The reference is shared with both callbacks because they run after the function that created
    // it has returned.
    Platform::CurrentScheduler().When([saveSystem] { return !(*saveSystem)->isWriting(); },
                                      [saveSystem] {
                                          const auto& write = (*saveSystem)->lastWrite();
                                          // Without a valid, unfaulted write nothing shows that
                                          // the empty save was stored, so the game keeps running.
                                          if (!write.IsValid() || write.IsFaulted()) {
                                              Log::Error(
                                                  "Reset Game: the empty save could not be written, so "
                                                  "the game goes on instead of quitting");
                                              return;
                                          }
                                          Log::Info("Reset Game: preferences and save cleared; quitting");
                                          Platform::Device::Quit();
                                      });
}

} // namespace

// Built on the first call and kept until the program ends, which keeps the callbacks that AddTo
// registers with this object valid.
SROptions& SROptions::Current() {
    static SROptions options;
    return options;
}

void SROptions::SetCurrency() {
    PlayerWallet* wallet = nullptr;
    ManagersHolder::GetManager(wallet);
    // Evaluated before the wallet is touched, so a malformed or oversized formula throws and
    // leaves the balance as it was. The result replaces the balance instead of adding to it:
    // "10^6" sets 1000000 whatever was there.
    auto value = Debug::ExpressionEvaluator::Evaluate(Platform::CompositeFormat(Amount, {}));
    wallet->SetCurrency(WalletCurrencyType, value);
}

float SROptions::Duration() {
    return _speedController->MoveDuration;
}

void SROptions::SetDuration(float seconds) {
    // The finite test is needed besides the comparison: NaN < 0 is false, so NaN would otherwise
    // get through.
    if (!std::isfinite(seconds) || seconds < 0) {
        throw Platform::ArgumentOutOfRangeException(
            "The side move duration must be a number of seconds, 0 or "
            "more.");
    }
    _speedController->MoveDuration = seconds;
}

// Clears the save data and the preferences, waits for a running write, requests the empty save,
// then waits for that write before quitting. It returns before the later stages run, so a return
// does not mean that the reset is complete.
void SROptions::ClearAll() {
    // Found first, so that a missing save system fails before anything is deleted.
    auto saveSystem = std::make_shared<ManagerReference<DataSaveSystem>>();
    (*saveSystem)->RemoveAll();
    Platform::Preferences::DeleteAll();
    // A failure here stops the sequence before the empty save is requested, although RemoveAll has
    // already run.
    if (!Platform::Preferences::Save()) {
        Log::Error(
            "Reset Game: the preferences could not be written, so the game goes on instead of quitting");
        return;
    }
    // A save request that meets a running write is dropped: the empty save waits for that write.
    Platform::CurrentScheduler().When([saveSystem] { return !(*saveSystem)->isWriting(); },
                                      [saveSystem] {
                                          (*saveSystem)->Save();
                                          // Save only starts the write, so a second wait follows
                                          // before the game may quit.
                                          QuitAfterWrite(saveSystem);
                                      });
}

void SROptions::OnPropertyChanged(const std::string& propertyName) {
    PropertyChanged.Invoke(*this, propertyName);
}

void SROptions::AddTo(const std::shared_ptr<DebugOptions>& options) {
    using Type = DebugOptions::Type;
    using Value = DebugOptions::Value;
    options->AddProperty(
        {"WalletCurrencyType",
         "Currency",
         "",
         Type::Choice,
         [this] { return Value(int(WalletCurrencyType)); },
         [this](const Value& value) { WalletCurrencyType = CurrencyType(std::get<int>(value)); },
         {{int(CurrencyType::Money), "Money"}}});
    // The text is stored as typed and evaluated only by SetCurrency, so an unfinished formula
    // raises no error while it is being edited.
    options->AddProperty({"Amount",
                          "Currency",
                          "Value (can be formula)",
                          Type::Text,
                          [this] { return Value(Amount); },
                          [this](const Value& value) { Amount = std::get<std::string>(value); },
                          {}});
    options->AddMethod({"SetCurrency", "Currency", "Set currency", [this] { SetCurrency(); }});
    // Goes through SetDuration, so a negative or non-finite entry throws and the old duration
    // stays.
    options->AddProperty({"Duration",
                          "Movement",
                          "Side Move Duration",
                          Type::Float,
                          [this] { return Value(Duration()); },
                          [this](const Value& value) { SetDuration(std::get<float>(value)); },
                          {}});
    options->AddMethod({"ClearAll", "User Data", "Reset Game", [this] { ClearAll(); }});
    // Held weakly because this object lives until the program ends and a strong pointer in its
    // handler would keep the panel alive as long. Once the panel is gone, lock returns null and
    // the handler does nothing. Each AddTo call adds one more handler.
    std::weak_ptr<DebugOptions> registry = options;
    PropertyChanged.Add([registry](SROptions&, const std::string& name) {
        if (auto live = registry.lock()) {
            live->NotifyPropertyChanged(name);
        }
    });
}
