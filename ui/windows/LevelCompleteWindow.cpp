/*
 * Drives the reward screen from its arguments to the payout. Open fills the labels, hooks up the
 * buttons and leaves them disabled; once the window has appeared, EnableButtons records the
 * bonus-skin step and plays the intro whose last step makes them live. Continue and a shown
 * rewarded video both end in Leave, which appends payment, pause, callback and Close to the coin
 * animation. _leaving is the lock shared by the two paths, and _skinProgressCompleted carries the
 * result of the step to Close, which picks what follows the window.
 */
#include "ui/windows/LevelCompleteWindow.h"

#include "core/config/ConfigManager.h"
#include "core/registry/ManagersHolder.h"
#include "gameplay/shop/ShopSkins.h"
#include "platform/engine/CompositeFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/net/BigInteger.h"
#include "platform/tween/Tweens.h"
#include "services/ads/AppLovinAds.h"

namespace UI::Windows {
using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::Shop::Config::ShopSkins;
using Gameplay::Skins::SkinType;

void LevelCompleteWindow::Open(Core::UI::Windows::IWindowsManager& windowsManager,
                               const Core::UI::Windows::WindowArgs& args) {
    UIWindow::Open(windowsManager, args);
    // Without a registered ads manager both component references stay empty: the bonus button is
    // then hidden and Close shows no interstitial.
    if (ManagersHolder::Contains<Core::Ads::AppLovinAds>()) {
        auto& ads = ManagersHolder::GetManager<Core::Ads::AppLovinAds>();
        _rewardedAdComponent = ads.GetComponent(Core::Ads::AdType::Rewarded);
        _interstitialAdComponent = ads.GetComponent(Core::Ads::AdType::Interstitial);
    }
    _reward = args.Get<int>(0);
    _callback = nullptr;
    if (args.size() > 1) {
        try {
            _callback = args.Get<std::function<void()>>(1);
        } catch (const InvalidCastException&) {
            // Anything but a callback counts as nothing.
        }
    }
    _levelId = args.Get<int>(2);
    if (levelLabel) {
        levelLabel->SetText(CompositeFormatOf(normalLevelTextTemplate, _levelId));
    }
    // Both buttons stay disabled until the intro sequence of EnableButtons ends, so a press cannot
    // start a payment halfway through it.
    if (continueButton) {
        continueButton->SetInteractable(false);
    }
    if (bonusButton) {
        bonusButton->SetInteractable(false);
    }
    if (moneyLabel) {
        moneyLabel->SetText(std::to_string(_reward));
    }
    if (bonusMoneyLabel) {
        bonusMoneyLabel->SetText(CompositeFormatOf(bonusMoneyTextTemplate, Coefficient));
    }
    if (bonusAmountLabel) {
        // In big integers, as it is paid: a large reward must not wrap around.
        bonusAmountLabel->SetText(CompositeFormatOf(
            bonusAmountTextTemplate, (Net::BigInteger(_reward) * Net::BigInteger(Coefficient)).ToString()));
    }
    ShowBonusProgress();
    // The token test keeps a repeated Open from adding a second handler, which would run
    // OnContinue twice per press.
    if (continueButton && !_continueToken) {
        _continueToken = continueButton->onClick.Add([this] { OnContinue(); });
    }
    if (bonusButton && !_bonusToken) {
        _bonusToken = bonusButton->onClick.Add([this] { OnBonus(); });
    }
    // Offered only when a video is ready now; a video that loads later does not bring it back.
    if (bonusButton) {
        Core::Ads::AppLovinAdComponent* rewarded = _rewardedAdComponent.Get();
        bonusButton->gameObject().SetActive(rewarded != nullptr && rewarded->IsReady());
    }
}

void LevelCompleteWindow::ShowBonusProgress() {
    Gameplay::BonusSkinsManager& bonusSkins = *_bonusSkinManager;
    const BonusSkin* current = bonusSkins.AllCompleted() ? nullptr : bonusSkins.GetCurrentSkin();
    // A current skin that names no bonus entry (only with broken designer data) is treated like a
    // finished progression: there is nothing to show or to win.
    _hasBonusSkin = current != nullptr;
    if (skinPreviewProgressbar) {
        skinPreviewProgressbar->gameObject().SetActive(_hasBonusSkin);
    }
    if (_hasBonusSkin) {
        // Kept as a copy because EnableButtons calls TryMoveNext before Close needs the type and
        // id of this skin.
        _bonusSkin = *current;
        auto shopSkins =
            ManagersHolder::GetManager<Core::Configs::ConfigManager>().TryGetConfig<ShopSkins>("ShopSkins");
        if (UI::SkinPreviewProgressbar* bar = skinPreviewProgressbar.Get()) {
            // The shop config supplies just the picture. When it or the matching entry is missing,
            // the bar still gets its range and progress below.
            if (shopSkins) {
                const auto* avatar = ShopSkins::Find(
                    _bonusSkin.skinType == SkinType::Bomb ? shopSkins->bombs : shopSkins->planes,
                    _bonusSkin.skinId);
                if (avatar != nullptr) {
                    bar->SetPreview(skinsSpriteAtlas, avatar->sprite);
                }
            }
            bar->SetMaxValue(bonusSkins.MaxProgressionValue());
            bar->SetValue(bonusSkins.CurrentSkinProgress());
        }
    }
    // Without the bar what sits below it moves up into its place.
    const bool closeUp = !_hasBonusSkin;
    // _closedUp remembers the layout now applied, so the relative shift is made once per change
    // and a repeated Open does not add it again; a bar that returns gets the opposite shift.
    if (closeUp != _closedUp) {
        const float shift = closeUp ? closeUpDistance : -closeUpDistance;
        for (const auto& rect : closeUpWithoutBar) {
            if (rect) {
                rect->SetAnchoredPosition(rect->anchoredPosition() + Vector2{0, shift});
            }
        }
        for (const auto& panel : closeUpPanels) {
            if (panel) {
                // With closeUpDistance 100 a centre-pivoted panel moves up by 50 and gets 100
                // shorter: its top edge stays put and its bottom edge rises by 100.
                panel->SetAnchoredPosition(panel->anchoredPosition() + Vector2{0, shift * 0.5f});
                panel->SetSizeDelta(panel->sizeDelta() - Vector2{0, shift});
            }
        }
        _closedUp = closeUp;
    }
}

void LevelCompleteWindow::OnWindowAppeared() {
    UIWindow::OnWindowAppeared();
    EnableButtons();
}

void LevelCompleteWindow::EnableButtons() {
    if (_sequence) {
        _sequence->Kill();
    }
    // Linked to the window: its steps reach into it, and the window may close first.
    _sequence = Sequence::Create()->SetLink(this);

    if (_hasBonusSkin) {
        Gameplay::BonusSkinsManager& bonusSkins = *_bonusSkinManager;
        if (UI::SkinPreviewProgressbar* bar = skinPreviewProgressbar.Get()) {
            // The target is computed before TryMoveNext is called below, so it belongs to the skin
            // on display whatever that call changes: progress 40 with a step of 20 fills to 60.
            _sequence->Append(
                bar->Fill(float(bonusSkins.CurrentSkinProgress() + bonusSkins.ProgressionStepValue())));
        }
        // Runs as soon as the window has appeared, not when the fill ends, so closing during the
        // fill does not lose the step.
        _skinProgressCompleted = bonusSkins.TryMoveNext();
    }
    if (bonusButton) {
        _sequence->Append(
            Tweens::Scale(bonusButton->transform(), bonusButtonScaleValue, bonusButtonScaleDuration));
    }
    if (continueCanvasGroup) {
        _sequence->Append(Tweens::Fade(*continueCanvasGroup, continueFadeInValue, continueFadeInDuration));
    }
    // Appended last, so the buttons come alive after the fill, the scale and the fade. The bare
    // `this` relies on the SetLink above.
    _sequence->AppendCallback([this] { SetButtonsInteractable(true); });
}

void LevelCompleteWindow::SetButtonsInteractable(bool interactable) {
    if (continueButton) {
        continueButton->SetInteractable(interactable);
    }
    if (bonusButton) {
        bonusButton->SetInteractable(interactable);
    }
}

void LevelCompleteWindow::OnContinue() {
    // The flag, not the disabled button, rules out a double payout: OnAdShown may already have
    // claimed the exit while the continue button is still interactable.
    if (_leaving) {
        return;
    }
    if (continueButton) {
        continueButton->SetInteractable(false);
    }
    Leave(continueMoneyAnimation.Get(), 1);
}

void LevelCompleteWindow::OnBonus() {
    Core::Ads::AppLovinAdComponent* rewarded = _rewardedAdComponent.Get();
    if (_leaving || rewarded == nullptr || !rewarded->IsReady()) {
        return;
    }
    rewarded->ShowAd(Placement);
    // Once only: a second press must not pay twice when the video finally shows.
    if (!_shownToken) {
        _shownToken = rewarded->AdShownEvent.Add([this] { OnAdShown(); });
    }
}

void LevelCompleteWindow::OnAdShown() {
    // Removing the handler and clearing the token makes this a one-shot and keeps OnDestroy from
    // removing it a second time.
    if (_rewardedAdComponent && _shownToken) {
        _rewardedAdComponent->AdShownEvent.Remove(_shownToken);
        _shownToken = {};
    }
    if (_leaving) {
        return; // continue was pressed while the video was starting: that payment stands
    }
    if (bonusButton) {
        bonusButton->SetInteractable(false);
    }
    // The way out is taken now; the coins fly once the video has been closed, so that the player
    // sees them count up like the normal reward.
    _leaving = true;
    Core::Ads::AppLovinAdComponent* rewarded = _rewardedAdComponent.Get();
    if (rewarded == nullptr) {
        Leave(bonusMoneyAnimation.Get(), Coefficient);
        return;
    }
    _hiddenToken = rewarded->AdHiddenEvent.Add([this] {
        if (_rewardedAdComponent && _hiddenToken) {
            _rewardedAdComponent->AdHiddenEvent.Remove(_hiddenToken);
            _hiddenToken = {};
        }
        Leave(bonusMoneyAnimation.Get(), Coefficient);
    });
}

void LevelCompleteWindow::Leave(UI::MoneyAnimation* animation, int multiplier) {
    _leaving = true;
    // The steps below are appended to the animation's own sequence, so the payment waits for the
    // coins; without an animation they go on an empty sequence.
    TweenPtr<Sequence> sequence =
        animation != nullptr ? animation->Animate() : Sequence::Create()->SetLink(this);
    // The product is taken in big integers: a large reward must not wrap around.
    Net::BigInteger amount = Net::BigInteger(_reward) * Net::BigInteger(multiplier);
    // The steps test self because a sequence returned by Animate is not linked to this window
    // here.
    Ref<LevelCompleteWindow> self(this);
    sequence->AppendCallback([self, amount] {
        if (self) {
            self->_wallet->IncreaseCurrency(CurrencyType::Money, amount);
        }
    });
    sequence->AppendInterval(windowCloseDelay);
    sequence->AppendCallback([self] {
        if (!self) {
            return;
        }
        if (self->_callback) {
            self->_callback();
        }
        self->Close();
    });
}

void LevelCompleteWindow::Close() {
    UIWindow::Close();
    // The unlocked window takes precedence, so a level that completes the bar shows no
    // interstitial here even when its number divides by three. Otherwise levels 3, 6 and 9 qualify
    // and 4 does not, given a ready ad.
    if (_skinProgressCompleted) {
        if (_windowsManager != nullptr) {
            _windowsManager->Open("PlaneUnlockedWindow", {_bonusSkin.skinType, int(_bonusSkin.skinId),
                                                          int(_bonusSkin.skinId), nullptr, false});
        }
    } else if (Core::Ads::AppLovinAdComponent* interstitial = _interstitialAdComponent.Get();
               interstitial != nullptr && interstitial->IsReady() && _levelId % 3 == 0) {
        interstitial->ShowAd(Placement);
    }
}

void LevelCompleteWindow::OnDestroy() {
    // The handlers capture a bare `this`, so those still registered must come off before the
    // window goes.
    if (continueButton && _continueToken) {
        continueButton->onClick.Remove(_continueToken);
    }
    if (bonusButton && _bonusToken) {
        bonusButton->onClick.Remove(_bonusToken);
    }
    if (_rewardedAdComponent && _shownToken) {
        _rewardedAdComponent->AdShownEvent.Remove(_shownToken);
    }
    if (_rewardedAdComponent && _hiddenToken) {
        _rewardedAdComponent->AdHiddenEvent.Remove(_hiddenToken);
    }
}

} // namespace UI::Windows
