#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Gameplay::Fly {

// A trigger across the level's end: fires once, when the first plane reaches it.
class FinishLine : public Platform::Component {
public:
    FinishLine() { SetReceivesUpdates(false); }

    Platform::Event<> FinishedEvent;

    void OnTriggerEnter(Platform::Collider& other) override;
    bool finished() const { return _finished; }

private:
    bool _finished = false;
};

} // namespace Gameplay::Fly
