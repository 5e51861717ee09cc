/*
 * Reads, writes and replays scripts of timed pointer and focus steps. ParseScript checks the JSON
 * strictly and reports the offending step or frame, and Write produces the recorded-session form
 * that it accepts. During a replay, OnInput runs the steps that have come due, in time order, and
 * feeds pointer input through the event system's queue, so it takes the same route as real input.
 * A tap names an object by path instead of a position; it is looked up when the step runs, and its
 * release is held back until the next OnInput.
 */
#include "platform/input/InputScript.h"

#include "platform/device/Screen.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Platform {
namespace {

using Json = nlohmann::json;

// The index and key serve only the error message, so that the author of a script can find the
// faulty step.
Vector2 ReadPoint(const Json& value, size_t index, const char* key) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw InputScriptError("input script step " + std::to_string(index) + ": \"" + key +
                               "\" must be [x, y] in screen pixels");
    }
    return {value[0].get<float>(), value[1].get<float>()};
}

// Compares from the last part upwards, so a path may start anywhere in the hierarchy:
// "Panel/Button" matches Root/Panel/Button. An empty list would match every object; FindByPath
// rules that out.
bool PathMatches(const GameObject& object, const std::vector<std::string>& parts) {
    const GameObject* node = &object;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (node == nullptr || node->name() != *it) {
            return false;
        }
        node = node->parent();
    }
    return true;
}

// Depth first, with an object tested before its children. When several objects match, the first in
// that order wins.
GameObject* Search(GameObject& object, const std::vector<std::string>& parts) {
    if (PathMatches(object, parts)) {
        return &object;
    }
    for (const auto& child : object.children()) {
        if (GameObject* found = Search(*child, parts)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

InputScript::InputScript(std::vector<Step> steps) : _steps(std::move(steps)) {
    // OnInput walks the steps with a single index and so needs them in time order. The sort is
    // stable: a down and an up with the same time keep the order they were given in.
    std::stable_sort(_steps.begin(), _steps.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
}

namespace {

std::vector<InputScript::Step> ParseSteps(const Json& document) {
    using Step = InputScript::Step;
    if (!document.is_array()) {
        throw InputScriptError("input script must be a JSON list of steps, or an object with \"frames\" and "
                               "\"steps\"");
    }
    std::vector<Step> steps;
    for (size_t i = 0; i < document.size(); ++i) {
        const Json& entry = document[i];
        // Always throws, so the code after each check can rely on the check having passed.
        auto fail = [&](const std::string& why) {
            throw InputScriptError("input script step " + std::to_string(i) + ": " + why);
        };
        if (!entry.is_object()) {
            fail("must be an object");
        }
        Step step;
        if (auto at = entry.find("at"); at != entry.end()) {
            if (!at->is_number() || !std::isfinite(at->get<double>()) || at->get<double>() < 0) {
                fail("\"at\" must be a number of seconds, zero or more");
            }
            step.at = at->get<double>();
        }
        // Counts the actions found in the entry. A step with both "tap" and "up" reaches 2 and is
        // refused; one with only a misspelled "tapp" stays at 0 and is refused too.
        int kinds = 0;
        if (entry.contains("tap")) {
            ++kinds;
            if (!entry["tap"].is_string() || entry["tap"].get<std::string>().empty()) {
                fail("\"tap\" must name an element");
            }
            step.kind = Step::Kind::Tap;
            step.path = entry["tap"].get<std::string>();
        }
        for (auto [key, kind] : {std::pair{"down", Step::Kind::Down}, std::pair{"move", Step::Kind::Move},
                                 std::pair{"up", Step::Kind::Up}}) {
            if (entry.contains(key)) {
                ++kinds;
                step.kind = kind;
                step.position = ReadPoint(entry[key], i, key);
            }
        }
        if (entry.contains("focus")) {
            ++kinds;
            if (!entry["focus"].is_boolean()) {
                fail("\"focus\" must be true or false");
            }
            step.kind = Step::Kind::Focus;
            step.focus = entry["focus"].get<bool>();
        }
        if (kinds != 1) {
            fail("needs exactly one of \"tap\", \"down\", \"move\", \"up\" or \"focus\"");
        }
        steps.push_back(step);
    }
    return steps;
}

// A frame longer than this is no frame of a running game.
constexpr double LongestFrame = 60;

} // namespace

InputScript::Script InputScript::ParseScript(const std::string& text) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw InputScriptError(std::string("input script is not valid JSON: ") + error.what());
    }
    Script script;
    // A bare list holds steps only and leaves the frame list empty. An object is taken as a
    // recorded session and must have both lists.
    if (!document.is_object()) {
        script.steps = ParseSteps(document);
        return script;
    }
    // Checked before the test for missing keys, so that a misspelled "frame" is named in the error
    // instead of "frames" being reported as absent.
    for (const auto& [key, value] : document.items()) {
        if (key != "frames" && key != "steps") {
            throw InputScriptError("input script: unknown key \"" + key +
                                   "\" (expected \"frames\" and \"steps\")");
        }
    }
    if (!document.contains("frames") || !document.contains("steps")) {
        throw InputScriptError("input script: a recorded session needs both \"frames\" and \"steps\"");
    }
    const Json& frames = document["frames"];
    if (!frames.is_array()) {
        throw InputScriptError("input script: \"frames\" must be a list of frame lengths in seconds");
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        const Json& frame = frames[i];
        // Both ends are allowed: 0 and 60 pass, while -0.1 and 60.5 are refused.
        if (!frame.is_number() || !std::isfinite(frame.get<double>()) || frame.get<double>() < 0 ||
            frame.get<double>() > LongestFrame) {
            throw InputScriptError("input script frame " + std::to_string(i) +
                                   ": must be a number of seconds from 0 to " +
                                   std::to_string(int(LongestFrame)));
        }
        script.frames.push_back(frame.get<double>());
    }
    script.steps = ParseSteps(document["steps"]);
    return script;
}

InputScript::Script InputScript::LoadScript(const std::filesystem::path& file) {
    // Opened in binary mode so that the parser gets the file's bytes without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw InputScriptError("cannot read the input script " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(text.str());
}

std::string InputScript::Write(const Script& script) {
    Json steps = Json::array();
    for (const Step& step : script.steps) {
        // The JSON library turns a list of pairs that begin with a string into an object, so the
        // entry starts as {"at": 1.5}. The two plain numbers of a position below become an array
        // instead, which is the [x, y] form ReadPoint expects.
        Json entry{{"at", step.at}};
        switch (step.kind) {
        case Step::Kind::Tap:
            entry["tap"] = step.path;
            break;
        case Step::Kind::Down:
            entry["down"] = {step.position.x, step.position.y};
            break;
        case Step::Kind::Move:
            entry["move"] = {step.position.x, step.position.y};
            break;
        case Step::Kind::Up:
            entry["up"] = {step.position.x, step.position.y};
            break;
        case Step::Kind::Focus:
            entry["focus"] = step.focus;
            break;
        }
        steps.push_back(std::move(entry));
    }
    // The object form with both keys is written even when a list is empty, because ParseScript
    // refuses a session that lacks either.
    Json document{{"frames", script.frames}, {"steps", std::move(steps)}};
    return document.dump() + "\n";
}

GameObject* InputScript::FindByPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream stream(path);
    for (std::string part; std::getline(stream, part, '/');) {
        // Empty parts are dropped, so "/Panel//Button/" means the same as "Panel/Button".
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    // Without this check a path such as "" or "/" would match the first root object.
    if (parts.empty()) {
        return nullptr;
    }
    auto& scenes = Engine::Current().scenes();
    // The active scene is searched before the persistent one, so its object wins when both have a
    // match.
    for (SceneContent* scene : {&scenes.active(), &scenes.persistent()}) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (GameObject* found = Search(*root, parts)) {
                return found;
            }
        }
    }
    return nullptr;
}

void InputScript::OnInput() {
    auto& events = EventSystem::Get();
    // The release of an earlier tap is queued before any new step, so that its up comes ahead of a
    // down due in this frame.
    if (_pendingRelease) {
        events.Enqueue({PointerAction::Up, *_pendingRelease});
        _pendingRelease.reset();
    }
    // The small tolerance absorbs rounding in the game clock: a step at 0.3 still runs when the
    // clock shows 0.2999999999. Several steps may be due at once after a long frame, and all of
    // them run now.
    while (_next < _steps.size() && _steps[_next].at <= Time::time() + 1e-9) {
        Run(_steps[_next++]);
    }
}

void InputScript::Run(const Step& step) {
    auto& events = EventSystem::Get();
    // Script pixels to the pixels of the screen the game runs on (the same in a headless run).
    auto onScreen = [](Vector2 position) {
        if (Screen::width() != ScriptWidth || Screen::height() != ScriptHeight) {
            // The inverse of the recorder's scaling: on a screen twice as wide as the script, x
            // 150 becomes 300. Tap does not need this, as its point comes from the event system in
            // screen pixels.
            position.x *= float(Screen::width()) / float(ScriptWidth);
            position.y *= float(Screen::height()) / float(ScriptHeight);
        }
        return position;
    };
    switch (step.kind) {
    case Step::Kind::Tap:
        Tap(step.path);
        break;
    case Step::Kind::Down:
        events.Enqueue({PointerAction::Down, onScreen(step.position)});
        break;
    case Step::Kind::Move:
        events.Enqueue({PointerAction::Move, onScreen(step.position)});
        break;
    case Step::Kind::Up:
        events.Enqueue({PointerAction::Up, onScreen(step.position)});
        break;
    case Step::Kind::Focus:
        // Takes effect at once, whereas the pointer steps only join the event system's queue here.
        Engine::Current().SetApplicationFocus(step.focus);
        break;
    }
}

// A tap that can't be carried out is logged and skipped, so the rest of the script still runs.
// Each check has its own message, to show why nothing was pressed.
void InputScript::Tap(const std::string& path) {
    GameObject* target = FindByPath(path);
    if (target == nullptr) {
        Log::Warning("Scripted tap on \"{}\" skipped: no such element", path);
        return;
    }
    if (!target->activeInHierarchy()) {
        Log::Warning("Scripted tap on \"{}\" skipped: the element is inactive", path);
        return;
    }
    // One refusing component on the target is enough to skip the tap. Its ancestors are not asked.
    for (const auto& component : target->components()) {
        if (auto* interactable = dynamic_cast<const IInteractable*>(component.get());
            interactable != nullptr && !interactable->IsInteractable()) {
            Log::Warning("Scripted tap on \"{}\" skipped: the element is not interactable", path);
            return;
        }
    }
    auto& events = EventSystem::Get();
    auto point = events.ScreenPointOf(*target);
    if (!point) {
        Log::Warning("Scripted tap on \"{}\" skipped: the element is not on screen", path);
        return;
    }
    GameObject* top = events.Topmost(*point);
    // The topmost hit may be the target or something inside it, such as a label on a button.
    // Anything else would receive the press in its place, so the tap is skipped and that object is
    // named in the log.
    if (top == nullptr || (top != target && !top->transform().IsChildOf(target->transform()))) {
        Log::Warning(
            "Scripted tap on \"{}\" skipped: the element is not interactable (\"{}\" takes the pointer "
            "there)",
            path, top ? top->name() : std::string("nothing"));
        return;
    }
    Log::Info("Scripted tap on \"{}\"", path);
    events.Enqueue({PointerAction::Down, *point});
    _pendingRelease = *point; // released on the next frame, as a finger would
}

} // namespace Platform
