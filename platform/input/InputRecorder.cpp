/*
 * Collects a play session in memory and writes it out in the format InputScript reads.
 * Subscriptions made in the constructor turn focus changes and dispatched pointer input into
 * steps, while OnInput adds the length of every frame. The file is written when the engine quits,
 * or on destruction if that has not succeeded.
 */
#include "platform/input/InputRecorder.h"

#include "platform/device/Screen.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/storage/AtomicFile.h"

namespace Platform {

InputRecorder::InputRecorder(std::filesystem::path file) : _file(std::move(file)) {
    Engine& engine = Engine::Current();
    // The handlers capture this, so their tokens are kept for the destructor to remove them.
    _focusToken = engine.focusChanged.Add([this](bool hasFocus) {
        InputScript::Step step;
        step.kind = InputScript::Step::Kind::Focus;
        step.focus = hasFocus;
        Record(step);
    });
    _quitToken = engine.quitting.Add([this] { _written = Write(); });
    _pointerToken = EventSystem::Get().dispatched.Add([this](PointerInput input) {
        InputScript::Step step;
        step.kind = input.action == PointerAction::Down   ? InputScript::Step::Kind::Down
                    : input.action == PointerAction::Move ? InputScript::Step::Kind::Move
                                                          : InputScript::Step::Kind::Up;
        // Stored in script pixels, independent of the screen: on a screen twice as wide as the
        // script, x 300 becomes 150. InputScript::Run scales it back.
        step.position = {input.position.x * float(InputScript::ScriptWidth) / float(Screen::width()),
                         input.position.y * float(InputScript::ScriptHeight) / float(Screen::height())};
        Record(step);
    });
}

InputRecorder::~InputRecorder() {
    // Covers a recorder destroyed without a quit, and gives a failed write a second try.
    if (!_written) {
        Write();
    }
    if (Engine::HasCurrent()) {
        Engine& engine = Engine::Current();
        engine.focusChanged.Remove(_focusToken);
        engine.quitting.Remove(_quitToken);
        // GetSystem is used because EventSystem::Get would create an event system during teardown
        // if none were left.
        if (auto* events = engine.GetSystem<EventSystem>()) {
            events->dispatched.Remove(_pointerToken);
        }
    }
}

void InputRecorder::OnInput() {
    _script.frames.push_back(Engine::Current().frameSeconds());
}

void InputRecorder::Record(InputScript::Step step) {
    // The game time at the start of the frame that received it: a replay runs it in that same frame.
    step.at = Time::time();
    _script.steps.push_back(std::move(step));
}

// A std::exception from building or writing the text ends as a log line and false, so quitting
// goes on without the recording.
bool InputRecorder::Write() const {
    try {
        AtomicFile::WriteText(_file, InputScript::Write(_script));
        Log::Info("Recorded {} frames and {} steps to {}", _script.frames.size(), _script.steps.size(),
                  _file.string());
        return true;
    } catch (const std::exception& error) {
        Log::Error("The recording could not be written to {}: {}", _file.string(), error.what());
        return false;
    }
}

} // namespace Platform
