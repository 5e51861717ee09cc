#pragma once

#include "platform/engine/Math.h"

#include <optional>
#include <string>

namespace Platform {
class GameObject;
}

namespace App::Sim {

// One finger on the touch screen, the only way the simulated players act on the game: it presses,
// drags and lifts the primary pointer through the event system, and taps elements found by their path
// of object names. Input given during a frame reaches the game at the start of the next one. Single
// touch: a tap while the finger is down lifts it first.
class Finger {
public:
    bool down() const { return _down; }
    Platform::Vector2 position() const { return _position; }

    void Press(Platform::Vector2 at);
    void MoveTo(Platform::Vector2 at);
    void Lift();

    // Where a tap on the element would land, when it can be tapped now: present, active, interactable,
    // on screen and not covered by another receiver.
    static std::optional<Platform::Vector2> TapPoint(const std::string& path);
    static std::optional<Platform::Vector2> TapPoint(const Platform::GameObject& target);
    // Presses the element now and lifts on the next frame; false (and nothing done) when it cannot be
    // tapped.
    bool Tap(const std::string& path);
    bool Tap(const Platform::GameObject& target);
    void TapAt(Platform::Vector2 point);
    bool tapping() const { return _releasePending; }

    // Once per frame, before the frame runs: finishes a tap begun on the previous frame.
    void Frame();

private:
    bool _down = false;
    bool _releasePending = false;
    Platform::Vector2 _position{0, 0};
};

} // namespace App::Sim
