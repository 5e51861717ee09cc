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

// Scripted pointer input: a JSON list of timed steps, each done in the input phase of the first frame
// whose game time (at its start) has reached its "at":
//   {"at": 1.5, "tap": "PrivacyPolicyWindow/acceptButton"}   press and release an element by path
//   {"at": 2.0, "down": [540, 900]}, {"move": [...]}, {"up": [...]}   raw pointer, screen pixels
//   {"at": 3.0, "focus": false}                             application focus
// A tap names an element by its path of object names, matched from the end. A tap on an element that
// is missing, inactive or not interactable is logged as such and skipped. Positions are pixels of a
// 1080x1920 portrait screen (ScriptWidth x ScriptHeight) and are scaled to the screen the game runs on.
//
// A recorded session is an object instead: {"frames": [dt, ...], "steps": [...]}. Each frame of the
// replay then lasts as long as the recorded one did (seconds), so that every step meets the game in the
// same state as when it was recorded.
class InputScript final : public EngineSystem {
public:
    struct Step {
        double at = 0;
        enum class Kind { Tap, Down, Move, Up, Focus } kind = Kind::Tap;
        std::string path;
        Vector2 position{0, 0};
        bool focus = true;
    };

    struct Script {
        std::vector<Step> steps;
        std::vector<double> frames; // recorded frame lengths in seconds; empty for a plain list
    };
    static constexpr int ScriptWidth = 1080;
    static constexpr int ScriptHeight = 1920;

    explicit InputScript(std::vector<Step> steps);

    // Parses a script (either form); errors name the step or frame and what is wrong with it.
    static Script ParseScript(const std::string& json);
    static Script LoadScript(const std::filesystem::path& file);
    // The steps alone.
    static std::vector<Step> Parse(const std::string& json) { return ParseScript(json).steps; }
    static std::vector<Step> Load(const std::filesystem::path& file) { return LoadScript(file).steps; }
    // Writes a recorded session in the object form.
    static std::string Write(const Script& script);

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
