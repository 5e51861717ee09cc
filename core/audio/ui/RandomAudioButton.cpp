#include "core/audio/ui/RandomAudioButton.h"

#include "core/utils/ListExtensions.h"

namespace Core::Audio::UI {

void RandomAudioButton::PlayAudio() {
    if (buttonClips.empty()) {
        return;
    }
    _audioManager->Play(Utils::ListExtensions::Random(buttonClips), AudioType::Sound, false);
}

void RandomAudioButton::Awake() {
    _button = GetComponent<Platform::Button>();
    if (_button) {
        _clickToken = _button->onClick.Add([this] { PlayAudio(); });
    }
}

void RandomAudioButton::OnDestroy() {
    if (Platform::Button* button = _button.Get()) {
        button->onClick.Remove(_clickToken);
    }
}

} // namespace Core::Audio::UI
