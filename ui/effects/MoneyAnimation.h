#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenPtr.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace UI {

// The flight of coin icons that goes with a payment: the coins spread from where they sit to their
// intermediate points, then all fly together to `endPosition` (the coin counter) while shrinking. The
// object hides itself when created and shows itself when the flight starts.
class MoneyAnimation : public Platform::Component {
public:
    // Designer fields. `money` and `midPosition` are siblings (children of one element), one midpoint
    // per coin.
    std::vector<Platform::Ref<Platform::RectTransform>> money;
    std::vector<Platform::Ref<Platform::RectTransform>> midPosition;
    Platform::Ref<Platform::RectTransform> endPosition;
    float moveDuration = 0.5f;    // seconds, midpoint to the end
    float midMoveDuration = 0.2f; // seconds, the spread
    float targetScale = 0.75f;
    float scaleDuration = 0.5f; // seconds
    Platform::AudioClip* audioClip = nullptr;

    MoneyAnimation() { SetReceivesUpdates(false); }

    void Awake() override;
    // Plays the coin sound, shows the coins and starts their flight; callers append their own steps
    // (paying, closing) to the returned sequence in the same frame. Where the coins fly to is read now.
    Platform::TweenPtr<Platform::Sequence> Animate();

    // The anchored position that puts `element`'s pivot on the screen point where `target`'s pivot is,
    // whatever parents the two have.
    static Platform::Vector2 AnchoredPositionOver(const Platform::RectTransform& element,
                                                  const Platform::RectTransform& target);

private:
    Core::ManagersSystem::ManagerReference<Core::Audio::AudioManager> _audioManager;
};

} // namespace UI
