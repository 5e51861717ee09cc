#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {

class GameObject;

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Scripted pointer input for headless runs: a JSON list of timed steps, each done on the first frame
// whose game time has reached its "at":
//   {"at": 1.5, "tap": "PrivacyPolicyWindow/acceptButton"}   press and release an element by path
//   {"at": 2.0, "down": [540, 900]}, {"move": [...]}, {"up": [...]}   raw pointer, screen pixels
//   {"at": 3.0, "focus": false}                             application focus
// A tap names an element by its path of object names, matched from the end. A tap on an element that
// is missing, inactive or not interactable is logged as such and skipped.
class InputScript final : public EngineSystem {
public:
    struct Step {
        double at = 0;
        enum class Kind { Tap, Down, Move, Up, Focus } kind = Kind::Tap;
        std::string path;
        Vector2 position{0, 0};
        bool focus = true;
    };

    explicit InputScript(std::vector<Step> steps);

    // Parses a script; errors name the step and what is wrong with it.
    static std::vector<Step> Parse(const std::string& json);
    static std::vector<Step> Load(const std::filesystem::path& file);

    // Finds an object (active or not) whose path of names ends with `path`.
    static GameObject* FindByPath(const std::string& path);

    void OnInput() override;
    bool finished() const { return _next >= _steps.size() && !_pendingRelease; }

private:
    void Run(const Step& step);
    void Tap(const std::string& path);

    std::vector<Step> _steps;
    size_t _next = 0;
    std::optional<Vector2> _pendingRelease;
};

} // namespace Platform
