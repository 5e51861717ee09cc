#pragma once

namespace Content {

// The fold planes: every JSON file under assets/FoldPlanes becomes one template of the pool registered at
// "FoldPlanesPool".
class FoldPlanesContent {
public:
    static constexpr const char* Folder = "FoldPlanes";

    static void RegisterTemplates();
};

} // namespace Content
