#pragma once

#include "platform/engine/Engine.h"
#include "platform/input/InputScript.h"

#include <string>

namespace Testing {

// Taps an element by its path the way a headless script does (press now, release next frame), then
// lets the engine run `seconds` so the tap's consequences play out.
inline void TapByPath(Platform::Engine& engine, const std::string& path, double seconds = 0.3) {
    Platform::InputScript::Step step;
    step.kind = Platform::InputScript::Step::Kind::Tap;
    step.path = path;
    engine.AddSystem<Platform::InputScript>(std::vector<Platform::InputScript::Step>{step});
    engine.RunFor(seconds);
}

} // namespace Testing
