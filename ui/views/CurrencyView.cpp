/*
 * Turns wallet updates of one currency into a label animation. Awake subscribes and calls
 * UpdateView(true), which goes through the same tween code with zero durations; later updates call
 * UpdateView(false), which scales the view up, counts the label from _currentValue to the balance
 * and scales back. The tween callbacks run after UpdateView has returned, so they hold a Ref to
 * the view and test it before use.
 */
#include "ui/views/CurrencyView.h"

#include "platform/engine/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"

#include <string>

namespace UI {
using namespace Platform;

void CurrencyView::Awake() {
    _wallet->WalletUpdated.Add(this, &CurrencyView::OnWalletUpdated);
    _subscribed = true;
    UpdateView(true);
}

void CurrencyView::OnDestroy() {
    if (_subscribed) {
        _wallet->WalletUpdated.Remove(this, &CurrencyView::OnWalletUpdated);
    }
}

void CurrencyView::OnWalletUpdated(CurrencyType type) {
    if (type == currencyType) {
        UpdateView(false);
    }
}

void CurrencyView::UpdateView(bool immediately) {
    Net::BigInteger balance = _wallet->GetCurrency(currencyType);
    // _currentValue changes when a count completes, not while it runs, so this is the last balance
    // counted to the end.
    int start = _currentValue;
    // With the default durations each half of the pulse takes 0.2 s and the count 0.4 s; zero for
    // both makes the first display instant.
    double half = immediately ? 0.0 : scaleDuration * 0.5;
    double countTime = immediately ? 0.0 : valueChangeDuration;
    Ref<CurrencyView> self(this);

    if (!balance.FitsInt32()) {
        // Too large to count through a 32-bit number: the exact amount appears when a count would end,
        // after any count still running, with the same pulse.
        auto sequence = Sequence::Create();
        sequence->Append(Tweens::Scale(transform(), scaleValue, half));
        sequence->InsertCallback(countTime, [self, text = balance.ToString()] {
            if (self && self->label) {
                self->label->SetText(text);
            }
        });
        sequence->Append(Tweens::Scale(transform(), unScaleValue, half));
        sequence->SetLink(this);
        return;
    }
    int target = balance.ToInt32();

    auto sequence = Sequence::Create();
    sequence->Append(Tweens::Scale(transform(), scaleValue, half));
    sequence->Join(Tweens::To([start] { return start; },
                              [self, immediately](int value) {
                                  if (!self) {
                                      return;
                                  }
                                  // The setter also runs for the zero-length count started by
                                  // Awake, which must not vibrate.
                                  if (!immediately) {
                                      self->_audioManager->Vibrate(true);
                                  }
                                  if (self->label) {
                                      self->label->SetText(std::to_string(value));
                                  }
                              },
                              target, countTime)
                       ->OnComplete([self, target] {
                           if (self) {
                               self->_currentValue = target;
                           }
                       }));
    sequence->Append(Tweens::Scale(transform(), unScaleValue, half));
    sequence->SetLink(this);
}

} // namespace UI
