#pragma once

#include "core/registry/ManagerReference.h"
#include "core/ui/windows/Window.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/skins/BonusSkinsManager.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenPtr.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "services/ads/AppLovinAdComponent.h"
#include "ui/effects/MoneyAnimation.h"
#include "ui/views/SkinPreviewProgressbar.h"

#include <functional>
#include <string>
#include <vector>

namespace UI::Windows {

// The reward screen after a won level. Arguments: 0 the coin reward (int), 1 the callback run when the
// player leaves (may be nothing or absent), 2 the level number from 1 (int). Once the window has
// appeared, the bonus-skin bar takes its one step for this level, then the bonus button grows in and the
// continue group fades in; only then are the buttons live. Continue pays the reward, the bonus button
// pays Coefficient times it once a rewarded video starts; either way the coins fly, the wallet is paid,
// the callback runs (the level flow reloads the level in it) and the window closes. Closing opens the
// unlocked window when this level completed the bar, otherwise shows an interstitial on every third
// level.
//
// Only one way out is taken: once a payment has started, presses on either button are ignored.
class LevelCompleteWindow : public Core::UI::Windows::UIWindow {
public:
    static constexpr const char* Name = "LevelCompleteWindow";
    static constexpr const char* Placement = "level_completed_window";
    static constexpr int Coefficient = 5;

    // Designer fields.
    Platform::Ref<Platform::Button> continueButton;
    Platform::Ref<Platform::Button> bonusButton;
    Platform::Ref<Platform::Text> levelLabel;
    std::string normalLevelTextTemplate = "Level {0}";
    Platform::Ref<Platform::Text> moneyLabel;
    Platform::Ref<Platform::Text> bonusMoneyLabel;
    std::string bonusMoneyTextTemplate = "Get x{0}";
    // Optional: what the video pays, shown on the bonus button ("+600").
    Platform::Ref<Platform::Text> bonusAmountLabel;
    std::string bonusAmountTextTemplate = "+{0}";
    Platform::Ref<UI::MoneyAnimation> bonusMoneyAnimation;
    Platform::Ref<UI::MoneyAnimation> continueMoneyAnimation;
    float bonusButtonScaleValue = 1;
    float bonusButtonScaleDuration = 0.5f; // seconds
    Platform::Ref<Platform::CanvasGroup> continueCanvasGroup;
    float continueFadeInValue = 1;
    float continueFadeInDuration = 0.3f; // seconds
    float windowCloseDelay = 0.5f;       // seconds between paying and leaving
    Platform::Ref<UI::SkinPreviewProgressbar> skinPreviewProgressbar;
    // Once every bonus skin is won the bar is hidden: these move up by `closeUpDistance` canvas units
    // and the `closeUpPanels` lose as much at their bottom, so that no gap is left.
    std::vector<Platform::Ref<Platform::RectTransform>> closeUpWithoutBar;
    std::vector<Platform::Ref<Platform::RectTransform>> closeUpPanels;
    float closeUpDistance = 0;
    Platform::SpriteAtlas* skinsSpriteAtlas = nullptr;

    void Open(Core::UI::Windows::IWindowsManager& windowsManager,
              const Core::UI::Windows::WindowArgs& args) override;
    void Close() override;
    void OnDestroy() override;

    int reward() const { return _reward; }
    int levelId() const { return _levelId; }
    bool skinProgressCompleted() const { return _skinProgressCompleted; }

protected:
    void OnWindowAppeared() override;

private:
    using BonusSkin = Gameplay::BonusSkinsManager::BonusSkin;

    void EnableButtons();
    // Shows the bar's skin and progress before the window appears, or hides the bar and closes up.
    void ShowBonusProgress();
    void SetButtonsInteractable(bool interactable);
    void OnContinue();
    void OnBonus();
    void OnAdShown();
    // The coin flight of a path, then the payment, the pause, the callback and the close.
    void Leave(UI::MoneyAnimation* animation, int multiplier);

    Core::ManagersSystem::ManagerReference<PlayerWallet> _wallet;
    Core::ManagersSystem::ManagerReference<Gameplay::BonusSkinsManager> _bonusSkinManager;
    Platform::Ref<Core::Ads::AppLovinAdComponent> _rewardedAdComponent;
    Platform::Ref<Core::Ads::AppLovinAdComponent> _interstitialAdComponent;
    int _reward = 0;
    std::function<void()> _callback;
    int _levelId = 0;
    bool _skinProgressCompleted = false;
    bool _hasBonusSkin = false;
    bool _closedUp = false;
    BonusSkin _bonusSkin;
    bool _leaving = false;
    Platform::TweenPtr<Platform::Sequence> _sequence;
    Platform::EventToken _continueToken, _bonusToken, _shownToken, _hiddenToken;
};

} // namespace UI::Windows
