#pragma once

#include "platform/engine/Component.h"

namespace Core::Utils {

// Placed on a root object in a scene: the object survives later scene loads.
class DontDestroyOnLoad : public Platform::Component {
public:
    DontDestroyOnLoad() { SetReceivesUpdates(false); }
    void Awake() override;
};

} // namespace Core::Utils
