#pragma once

namespace Platform {
class SceneManager;
}

namespace Content {

// Registers every scene builder (and the templates they use) with the engine.
void RegisterScenes(Platform::SceneManager& scenes);

} // namespace Content
