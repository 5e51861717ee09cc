#pragma once

#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace Content {

// One fold plane as its file describes it. Points are on the sheet, which lies flat on the ground
// (x to the right, z up the screen); see assets/FoldPlanes/README.md.
struct FoldPlaneData {
    struct Flap {
        std::string name;
        std::vector<Platform::Vector2> polygon;
        Platform::Vector2 hingeStart{0, 0}, hingeEnd{0, 0};
        int layer = 1;         // height of the folded flap above the sheet, in layers
        float angle = 178;     // degrees turned about the hinge; just short of flat, so the turn goes up
        float duration = 0.5f; // seconds
        bool isBug = true;     // turn as a quaternion
        std::vector<std::string> children;
        bool hasTap = false;
        Platform::Vector2 tap{0, 0}; // the tap area's centre; the polygon's centre unless given
        float tapSize = 0.8f;
        Platform::Color color{0.95f, 0.95f, 0.92f, 1};
    };
    enum class StepType { AllFolded, AnyFolded, Rotate };
    struct Step {
        int id = 0;
        StepType type = StepType::AllFolded;
        std::vector<std::string> flaps;
        std::vector<int> next; // one entry, or one per flap for an any-folded step
        int dependency = 0;    // rotate steps
    };

    int planeId = 0;
    std::string name;
    int stepsCount = 0;
    std::vector<Platform::Vector2> sheet; // the part of the sheet that never folds
    Platform::Color sheetColor{0.95f, 0.95f, 0.92f, 1};
    std::vector<Flap> flaps;
    std::vector<Step> steps;

    const Flap* FindFlap(const std::string& flapName) const;
    const Step* FindStep(int stepId) const;
};

} // namespace Content
