#pragma once

namespace Content {

// The scene fade's cover: a black screen-filling image on a canvas of its own above every window, and
// the FadeManager, on one persistent object of the boot scene.
class FadeContent {
public:
    // Sorting order of the cover's canvas: above the windows (100).
    static constexpr int SortingOrder = 200;
    static void Build();
};

} // namespace Content
