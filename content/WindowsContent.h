#pragma once

namespace Content {

// The interface that lives across scenes: a screen-filling canvas holding every window, and the
// window manager, on one persistent object of the boot scene. Registers the window templates.
class WindowsContent {
public:
    static void RegisterTemplates();
    static void Build();
};

} // namespace Content
