#pragma once

namespace Core::UI {
class WritingAnimation;
}
namespace Platform {
class Slider;
}

namespace Content {

// The boot scene's own interface under the windows: the game's name, the loading bar and a "Loading"
// label whose three dots hop while the game loads. It goes with the boot scene.
class LoadingScreen {
public:
    struct Parts {
        Platform::Slider* bar = nullptr;
        Core::UI::WritingAnimation* label = nullptr;
    };
    // Builds the screen and returns the bar and the label's dot animation, for the initializer to run.
    static Parts Build();
};

} // namespace Content
