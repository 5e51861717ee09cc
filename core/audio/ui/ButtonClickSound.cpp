/*
 * Ties the subclass's PlayAudio to the button's click from Awake to OnDestroy; the callback holds
 * a bare `this`, hence the removal.
 */
#include "core/audio/ui/ButtonClickSound.h"

namespace Core::Audio::UI {

void ButtonClickSound::Awake() {
    _button = GetComponent<Platform::Button>();
    if (_button) {
        _clickToken = _button->onClick.Add([this] { PlayAudio(); });
    }
}

void ButtonClickSound::OnDestroy() {
    if (Platform::Button* button = _button.Get()) {
        button->onClick.Remove(_clickToken);
    }
}

} // namespace Core::Audio::UI
