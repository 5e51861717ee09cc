/*
 * Subscribes to the button's click event in Awake, keeping the token with which OnDestroy
 * unsubscribes if the button still exists.
 */
#include "platform/ui/ButtonClickListener.h"

namespace Platform {

void ButtonClickListener::Awake() {
    _button = GetComponent<Button>();
    if (_button) {
        _clickToken = _button->onClick.Add([this] { OnButtonClick(); });
    }
}

void ButtonClickListener::OnDestroy() {
    if (Button* button = _button.Get()) {
        button->onClick.Remove(_clickToken);
    }
}

} // namespace Platform
