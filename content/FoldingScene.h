#pragma once

namespace Platform {
class SceneContent;
}

namespace Content {

// The folding scene: a camera above a desk, the sheet of the plane that the fold state names, the step
// markers, the start hint, the restart and settings buttons, and the finish effect.
class FoldingScene {
public:
    static constexpr const char* Name = "MainScreen";

    static void Build(Platform::SceneContent& scene);
};

} // namespace Content
