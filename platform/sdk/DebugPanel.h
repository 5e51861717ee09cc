#pragma once

#include "platform/engine/Event.h"
#include "platform/sdk/DebugOptions.h"
#include "platform/sdk/ImGuiOverlay.h"
#include "platform/sdk/ThreeFingerHold.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Sdk {

// The testers' debug options panel: one ImGui window listing the options grouped by category, each
// property as an editable field of its type and each method as a button. F1 on the desktop and a
// three-finger hold on a phone open and close it, only while the device reports a development build
// (Device::IsDevelopmentBuild); in other builds it never opens and lets every event through.
//
// Text fields apply every edit at once; number fields when the edit ends (Enter or leaving the field),
// so half-typed numbers never reach the game. A getter, setter or method that throws is reported in the
// panel next to its entry and logged as a warning; the game goes on. Main thread only.
class DebugPanel final : public ImGuiOverlay {
public:
    static constexpr const char* Title = "Debug Options";

    explicit DebugPanel(std::shared_ptr<DebugOptions> options);
    ~DebugPanel() override;

    bool isOpen() const { return _open; }
    void Open();
    void Close() { _open = false; }
    void Toggle();

    // What the panel's widgets do. Errors are caught, kept as lastError() and logged.
    void Edit(const std::string& property, const DebugOptions::Value& value);
    void Press(const std::string& method);
    const std::string& lastError() const { return _error; }
    // The entry (member name) that failed last, or empty.
    const std::string& lastErrorEntry() const { return _errorEntry; }

    // What the panel lists: each category in order, with the display names of its entries in order.
    struct Section {
        std::string category;
        std::vector<std::string> entries;
    };
    std::vector<Section> Sections() const;

    // The text a text field currently holds for a property (its value when the field was last
    // refreshed); the property's value when it has no field yet.
    std::string FieldText(const std::string& property);

    void Draw() override;

protected:
    bool IsOpen() const override { return _open; }
    void DrawContents() override;
    bool OnEvent(const SDL_Event& event) override;

private:
    void DrawProperty(const DebugOptions::Property& property);
    void DrawMethod(const DebugOptions::Method& method);
    void DrawError(const std::string& entry);
    // A number field's edit reaches the option once the field is left.
    void ApplyNumberWhenDone(const std::string& name);
    template <class Action>
    void Guard(const std::string& entry, Action&& action);

    std::shared_ptr<DebugOptions> _options;
    EventToken _changedToken;
    bool _open = false;
    // Edited copies of text properties, by name; dropped when the property reports a change.
    std::map<std::string, std::string> _textFields;
    // Numbers being typed, by name, until their field is left: the getter would undo them every frame.
    std::map<std::string, DebugOptions::Value> _numberFields;
    std::string _error;
    std::string _errorEntry;
    ThreeFingerHold _hold;
};

} // namespace Platform::Sdk
