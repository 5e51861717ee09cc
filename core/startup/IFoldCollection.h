#pragma once

namespace Core {

// What the start-up asks of the plane collection (a manager of the gameplay library, which core cannot
// name) to choose the first scene.
class IFoldCollection {
public:
    virtual ~IFoldCollection() = default;
    // True when the first plane is the player's already; otherwise the collection has sent the player to
    // fold it and the answer is false.
    virtual bool FirstPlaneFolded() = 0;
};

} // namespace Core
