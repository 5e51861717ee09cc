#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <vector>

namespace Platform {

// Marks an object that moves in fixed steps (50 a second) to be drawn at the frame's moment (60 or more
// a second): its local placement is drawn between the poses of its last two steps, by the share of a
// step the frame has reached past the previous one, so that it advances every frame by even amounts
// instead of standing still one frame in six. The drawn world is thus one step (20 ms) behind the
// simulation. Children follow their drawn parent. Only drawing, and what follows the drawing on screen,
// reads the drawn placement (`Transform::drawnLocalToWorldMatrix`); game code reads the simulated one.
//
// A placement set outside a fixed step (in Update, a tween, a teleport) is drawn where it was set, less
// the part of the last step's motion the frame has not reached: an object at rest is drawn exactly
// there, a moving one keeps its pace, and nothing is drawn between the old place and the new one. An
// object enabled this frame, a new parent, or a scene's start is drawn where it is until its next step.
class StepInterpolator final : public Component {
public:
    StepInterpolator() { SetReceivesUpdates(false); }
    ~StepInterpolator() override;

    void OnEnable() override;
    void OnDisable() override;

    // Forgets the steps so far: drawn where it is until the next step ends (a teleport inside a step).
    void Snap();

    // Whether anything draws the world: the window (or offscreen window) turns it on while it is open.
    // Off, the steps keep no poses and every drawn placement is the simulated one, so that headless runs
    // (the sim, most tests) pay nothing for this. Turning it on draws every object where it is until its
    // next step.
    static void SetDrawing(bool drawing);
    static bool drawing() { return _drawing; }
    // Whether any object is drawn between steps now: when none is, drawn placements are the simulated.
    static bool anyLive() { return _drawing && !_live.empty(); }
    // The share of a fixed step that the frame's moment lies past the last step, in [0, 1).
    static float stepFraction() { return _fraction; }

private:
    friend class Engine;
    friend class Transform;

    struct Pose {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
        bool operator==(const Pose&) const = default;
    };

    // Around every fixed step, for every live interpolator (the engine calls these).
    static void BeginStep();
    static void EndStep();
    static void SetStepFraction(float fraction);
    // A scene's start: every object is drawn where it is until its next step.
    static void SnapAll();

    void Unregister();
    Pose Now() const;
    // The local placement to draw, from the simulated one now.
    void DrawnLocal(Vector3& position, Quaternion& rotation, Vector3& scale) const;

    static inline std::vector<StepInterpolator*> _live;
    static inline float _fraction = 0;
    static inline bool _drawing = false;

    Pose _previous; // at the start of the last step
    Pose _current;  // at its end
    bool _begun = false;
    bool _valid = false; // both poses are of the last step, taken on this transform under this parent
    int32_t _index = -1; // in `_live`
};

} // namespace Platform
