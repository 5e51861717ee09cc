#pragma once

#include "content/folding/FoldPlaneData.h"

#include <string>
#include <vector>

namespace Content {

// Checks a fold plane before it becomes a template: the steps' limits (a next id per flap of an
// any-folded step, a dependency for a rotate step), unique ids and names, flaps that exist, and that
// every way through the steps ends after exactly stepsCount completed steps. A flap may belong to one
// step only: a step that has been left still raises its completion when one of its flaps folds later,
// and the folding controller, which never stops listening to it, would then skip the current step.
class FoldPlaneValidator {
public:
    // Empty when the plane is sound; otherwise the first reason it is not.
    static std::string Check(const FoldPlaneData& plane);
    // Every reason, in the order of the file (flaps, then steps); the ways through the steps are
    // walked only when nothing else is wrong, and the first way that fails is reported.
    static std::vector<std::string> CheckAll(const FoldPlaneData& plane);
};

} // namespace Content
