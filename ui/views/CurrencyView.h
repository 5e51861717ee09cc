#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "core/wallet/CurrencyType.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace UI {

// An on-screen coin counter: shows the balance at once when it appears, then counts to each new
// balance with a short pulse and a tick of vibration per step.
class CurrencyView : public Platform::Component {
public:
    CurrencyType currencyType = CurrencyType::Money;
    Platform::Ref<Platform::Text> label;
    float valueChangeDuration = 0.4f;
    float scaleDuration = 0.4f;
    float scaleValue = 1.1f;
    float unScaleValue = 1;

    void Awake() override;
    void OnDestroy() override;
    void OnWalletUpdated(CurrencyType type);
    void UpdateView(bool immediately);

    int currentValue() const { return _currentValue; }

private:
    Core::ManagersSystem::ManagerReference<PlayerWallet> _wallet;
    Core::ManagersSystem::ManagerReference<Core::Audio::AudioManager> _audioManager;
    int _currentValue = 0;
    bool _subscribed = false;
};

} // namespace UI
