#pragma once

namespace Core::UI {
class WritingAnimation;
}

namespace Content {

// The boot scene's own interface under the windows: a "Loading" label whose three dots hop while the
// game loads. It goes with the boot scene.
class LoadingScreen {
public:
    // Builds the screen and returns the label's dot animation, for the initializer to start.
    static Core::UI::WritingAnimation* Build();
};

} // namespace Content
