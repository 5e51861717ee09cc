#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

#include <optional>

namespace App::Sim {

// Plays the folding scene as a player would: while "MainScreen" is active and no fold is animating, it
// looks for flaps whose tap markers show, waits a player's reaction time, and taps one through the
// pointer (press, then release on the next frame), where the collider ray cast finds its tap area
// uncovered. With several flaps to choose from it takes the one at `choice`, counted round the list.
class FoldBot : public Platform::EngineSystem {
public:
    static constexpr const char* FoldScene = "MainScreen";
    static constexpr double ReactionSeconds = 0.3;

    explicit FoldBot(int choice = 0) : _choice(choice) {}

    void SetChoice(int choice) { _choice = choice; }
    void OnInput() override;

    int taps() const { return _taps; }

private:
    int _choice;
    int _taps = 0;
    std::optional<Platform::Vector2> _releaseAt;
    double _seenSince = -1;
};

} // namespace App::Sim
