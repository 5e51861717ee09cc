#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "gameplay/folding/ClickTrigger.h"
#include "gameplay/folding/FoldManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenPtr.h"

#include <vector>

// One flap of the sheet being folded. A tap (the release on one of its triggers) folds it to its end
// pose in one animation, carrying its children along; a fold is final. Only one fold animation runs at
// a time across the scene (FoldManager's IsAnimation), so a tap during another fold is ignored.
class FoldableItem : public Platform::Component {
public:
    FoldableItem() { SetReceivesUpdates(false); }

    // Designer data.
    Platform::Ref<ClickTrigger> clickTrigger; // switched on and off with the flap; may be empty
    std::vector<Platform::Ref<ClickTrigger>> triggers;
    Platform::Vector3 endPosition{0, 0, 0}; // local to the initial parent
    Platform::Vector3 endRotation{0, 0, 0}; // Euler degrees, local to the initial parent
    float duration = 0.5f;
    std::vector<Platform::Ref<Platform::Collider>> colliders;
    std::vector<Platform::Ref<FoldableItem>> children;
    Platform::Ref<Platform::GameObject> dashedLine; // may be empty
    bool isBug = false;                             // turn as a quaternion instead of by Euler angles

    // True from the tap on; never goes back.
    bool Folded() const { return _folded; }
    // Raised when the fold animation has ended.
    Platform::Event<> FoldedEvent;

    // Wires the flap for tapping (its children hang on it) and shows its marker, or unwires it and
    // hides the marker. Unwiring does not release the children.
    void Activate(bool active);
    // Nothing when folded already or while another fold animation runs (the flap stays tappable).
    void Fold();
    // Attaches the flap to `parent` keeping its world placement, with its own colliders off.
    void SetParent(Platform::Transform& parent);
    // Gives the flap and everything it carried back to their initial parents, colliders on.
    void ResetParent();

    void Awake() override;

private:
    bool _folded = false;
    Platform::Ref<Platform::Transform> _initialParent;
    Platform::TweenPtr<Platform::Sequence> _sequence;
    Core::ManagersSystem::ManagerReference<Core::Audio::AudioManager> _audioManager;
    Core::ManagersSystem::ManagerReference<FoldManager> _foldManager;
};
