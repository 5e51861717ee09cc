#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/input/InputScript.h"

#include <filesystem>

namespace Platform {

// Records a session as a script that replays it: every frame's length, and every pointer input and
// focus change with the game time of the frame that received it (pointer positions in script pixels).
// Written to `file` when the game quits. Add it after the event system and before the first frame.
class InputRecorder final : public EngineSystem {
public:
    explicit InputRecorder(std::filesystem::path file);
    ~InputRecorder() override;

    void OnInput() override;

    const InputScript::Script& script() const { return _script; }
    // Writes what was recorded so far; false (and the reason logged) when the file cannot be written.
    bool Write() const;
    // Whether the recording reached its file when the game quit.
    bool written() const { return _written; }

private:
    void Record(InputScript::Step step);

    std::filesystem::path _file;
    InputScript::Script _script;
    EventToken _pointerToken;
    EventToken _focusToken;
    EventToken _quitToken;
    bool _written = false;
};

} // namespace Platform
