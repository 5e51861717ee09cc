#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/input/PointerHandlers.h"

namespace Core::UI::Buttons {

// A hidden tester's handle on an interface element: held down for `timer` seconds it opens the ad SDK's
// mediation debugger; a shorter press does nothing. Only in development builds: elsewhere its pointer
// events do nothing.
class AppLovinDebugButton : public Platform::Component,
                            public Platform::IPointerDownHandler,
                            public Platform::IPointerUpHandler {
public:
    AppLovinDebugButton() { SetReceivesUpdates(false); }

    float timer = 5; // seconds of game time

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;

private:
    Platform::Routine DebugTimer();

    Platform::RoutineHandle _debugTimer;
};

} // namespace Core::UI::Buttons
