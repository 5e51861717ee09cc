#pragma once

#include "app/sim/LevelResult.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <vector>

namespace Platform {
class SceneContent;
}

namespace Gameplay::Fly {
class MovementController;
class PlanesManager;
} // namespace Gameplay::Fly

namespace App::Sim {

// Follows one flight for the balance report: from the first frame the carrier flies, every
// SampleSeconds of game time, the live planes and where the group is (the carrier's x, the side mount's
// z), until the flight ends; and every ring the group takes, by its place in the level's list.
class FlightTrack {
public:
    static constexpr double SampleSeconds = 0.5;

    explicit FlightTrack(LevelResult& result) : _result(result) {}

    // Once a frame while the level's scene is active.
    void Observe(Platform::SceneContent& scene, double now);
    // The flight ended (finish or loss): one last sample, then no more.
    void End(double now);

private:
    void Sample(double now);

    LevelResult& _result;
    Platform::Ref<Gameplay::Fly::MovementController> _movement;
    Platform::Ref<Gameplay::Fly::PlanesManager> _planes;
    bool _ringsFound = false;
    // Shared with the rings' handlers, which may outlive the track by the scene's last frame.
    struct Rings {
        double start = -1;
        bool ended = false;
        std::vector<LevelResult::RingTaken> taken;
    };
    std::shared_ptr<Rings> _rings = std::make_shared<Rings>();
    double _start = -1; // game time of the first flying frame
    double _nextSample = 0;
    bool _ended = false;
};

} // namespace App::Sim
