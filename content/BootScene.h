#pragma once

#include "platform/engine/Scene.h"

namespace Content {

// The first scene the engine starts; no game code loads it by name.
class BootScene {
public:
    static constexpr const char* Name = "Boot";
    static void Build(Platform::SceneContent& scene);
};

} // namespace Content
