#pragma once

#include "platform/engine/Engine.h"

namespace App::Sim {

class Finger;

// Plays the folding scene as a player would: while "MainScreen" is active and no fold is animating, it
// looks for flaps whose tap markers show, waits a player's reaction time, and taps one through the
// pointer (press, then release on the next frame), where the collider ray cast finds its tap area
// uncovered. With several flaps to choose from it takes the one at `choice`, counted round the list.
// It acts only through the finger, and lifts the finger of its own taps itself, so it needs no runner;
// add it before the event system is first used, so that its input reaches the game in the same frame.
class FoldBot : public Platform::EngineSystem {
public:
    static constexpr const char* FoldScene = "MainScreen";
    static constexpr double ReactionSeconds = 0.3;

    explicit FoldBot(Finger& finger, int choice = 0) : _finger(finger), _choice(choice) {}

    void SetChoice(int choice) { _choice = choice; }
    void OnInput() override;

    int taps() const { return _taps; }

private:
    Finger& _finger;
    int _choice;
    int _taps = 0;
    bool _tapping = false;
    double _seenSince = -1;
};

} // namespace App::Sim
