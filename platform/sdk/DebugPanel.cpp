/*
 * Shows a DebugOptions registry as an ImGui window and turns widget input into calls on it. F1 or
 * a touch hold toggles the panel, and Open refuses outside development builds. DrawContents goes
 * through the categories and their entries; edits and button presses pass through Edit or Press
 * into Guard, which keeps the latest failure so that DrawError can show it under its entry. Values
 * are read from the getters on each frame, so text and numbers being typed are held in _textFields
 * and _numberFields.
 */
#include "platform/sdk/DebugPanel.h"

#include "platform/device/Device.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Log.h"

#include <SDL.h>
#include <algorithm>
#include <imgui.h>
#include <imgui_stdlib.h>

namespace Platform::Sdk {

namespace {

const ImVec4 ErrorColor(1.0f, 0.45f, 0.4f, 1.0f);

// ImGui labels: the shown text, and the member name as the widget's identity.
std::string Label(std::string_view shown, const std::string& name) {
    // ImGui does not show what follows "##" but includes it in the widget's id, so two options
    // with the same shown name stay separate widgets.
    return std::string(shown) + "##" + name;
}

} // namespace

DebugPanel::DebugPanel(std::shared_ptr<DebugOptions> options) : _options(std::move(options)) {
    if (_options == nullptr) {
        throw ArgumentNullException("options");
    }
    // Dropping the kept text makes the next frame read the getter again. The handler captures
    // this, so the destructor has to remove it: the options are shared and may outlive the panel.
    _changedToken =
        _options->propertyChangedEvent.Add([this](const std::string& name) { _textFields.erase(name); });
}

DebugPanel::~DebugPanel() {
    _options->propertyChangedEvent.Remove(_changedToken);
}

void DebugPanel::Open() {
    if (!Device::IsDevelopmentBuild()) {
        Log::Warning("The debug panel opens only in development builds");
        return;
    }
    _open = true;
}

void DebugPanel::Toggle() {
    if (_open) {
        Close();
    } else {
        Open();
    }
}

template <class Action>
void DebugPanel::Guard(const std::string& entry, Action&& action) {
    try {
        action();
        // Any success clears the error, even one that belongs to another entry; only one failure
        // is kept at a time.
        _error.clear();
        _errorEntry.clear();
    } catch (const std::exception& error) {
        _error = error.what();
        _errorEntry = entry;
        Log::Warning("Debug option {} failed: {}", entry, _error);
    }
}

void DebugPanel::Edit(const std::string& property, const DebugOptions::Value& value) {
    Guard(property, [&] { _options->Set(property, value); });
}

void DebugPanel::Press(const std::string& method) {
    Guard(method, [&] { _options->Invoke(method); });
}

// Goes through the full entry list once per category, so entries keep the order in which they were
// added. An empty category stays empty here, while DrawContents titles it "Other".
std::vector<DebugPanel::Section> DebugPanel::Sections() const {
    std::vector<Section> sections;
    for (const auto& category : _options->Categories()) {
        Section section{category, {}};
        for (const auto& entry : _options->entries()) {
            if (entry.isMethod) {
                const auto& method = _options->methods()[entry.index];
                if (method.category == category) {
                    section.entries.emplace_back(DebugOptions::ShownName(method));
                }
            } else {
                const auto& property = _options->properties()[entry.index];
                if (property.category == category) {
                    section.entries.emplace_back(DebugOptions::ShownName(property));
                }
            }
        }
        sections.push_back(std::move(section));
    }
    return sections;
}

// Text kept for the field wins over the property's value. A property that is not text gives an
// empty string.
std::string DebugPanel::FieldText(const std::string& property) {
    auto field = _textFields.find(property);
    if (field != _textFields.end()) {
        return field->second;
    }
    auto value = _options->Get(property);
    return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : std::string();
}

bool DebugPanel::OnEvent(const SDL_Event& event) {
    if (!Device::IsDevelopmentBuild()) {
        return false;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F1) {
            // A held key keeps sending key-down events. The repeats are consumed without toggling,
            // or the panel would flicker.
            if (event.key.repeat == 0) {
                Toggle();
            }
            return true;
        }
        return false;
    case SDL_FINGERDOWN:
        // The timestamp is in milliseconds on the SDL_GetTicks clock, the one Draw passes to
        // Update. Finger events return false, so unlike F1 they are not reported as consumed.
        _hold.FingerDown(int64_t(event.tfinger.fingerId), event.tfinger.x, event.tfinger.y,
                         event.tfinger.timestamp);
        return false;
    case SDL_FINGERMOTION:
        _hold.FingerMotion(int64_t(event.tfinger.fingerId), event.tfinger.x, event.tfinger.y);
        return false;
    case SDL_FINGERUP:
        _hold.FingerUp(int64_t(event.tfinger.fingerId));
        return false;
    default:
        return false;
    }
}

void DebugPanel::Draw() {
    // The hold is timed here, since a still hand sends no events.
    if (attached() && _hold.Update(SDL_GetTicks())) {
        Toggle();
    }
    ImGuiOverlay::Draw();
}

void DebugPanel::DrawContents() {
    const ImGuiIO& io = ImGui::GetIO();
    // Applies only while ImGui has no position for this window, so a moved panel stays where it
    // was put. On a 1000 by 2000 display it starts at (50, 100) with a size of 900 by 1200.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.05f, io.DisplaySize.y * 0.05f),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.9f, io.DisplaySize.y * 0.6f),
                             ImGuiCond_FirstUseEver);
    // Copies: an edit or a method may add options while the frame is drawn.
    const auto properties = _options->properties();
    const auto methods = _options->methods();
    // The three copies belong together: an entry's index fits only the lists of the same moment.
    const auto entries = _options->entries();
    bool open = true;
    if (ImGui::Begin(Title, &open)) {
        // Fields leave their labels room: the longest property name fits beside its field, unless that
        // would make the fields narrower than a third of the panel.
        float widest = 0;
        for (const auto& property : properties) {
            widest = std::max(widest,
                              ImGui::CalcTextSize(std::string(DebugOptions::ShownName(property)).c_str()).x);
        }
        const float room = ImGui::GetContentRegionAvail().x;
        // With a room of 600 and a spacing of 4, a widest name of 200 gives fields of 392; a
        // widest name of 450 would leave 142, so the third, 200, is used.
        ImGui::PushItemWidth(std::max(room / 3, room - widest - ImGui::GetStyle().ItemInnerSpacing.x * 2));
        // Categories returns a copy, so an option added during the loop does not disturb it.
        for (const auto& category : _options->Categories()) {
            const std::string header = category.empty() ? std::string("Other") : category;
            if (!ImGui::CollapsingHeader(header.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                continue;
            }
            ImGui::PushID(header.c_str());
            for (const auto& entry : entries) {
                if (entry.isMethod) {
                    if (methods[entry.index].category == category) {
                        DrawMethod(methods[entry.index]);
                    }
                } else if (properties[entry.index].category == category) {
                    DrawProperty(properties[entry.index]);
                }
            }
            ImGui::PopID();
        }
        ImGui::PopItemWidth();
    }
    // End must be called even when Begin returned false for a collapsed window.
    ImGui::End();
    if (!open) {
        Close();
    }
}

void DebugPanel::DrawError(const std::string& entry) {
    if (!_error.empty() && _errorEntry == entry) {
        ImGui::PushStyleColor(ImGuiCol_Text, ErrorColor);
        // The message goes through "%s" so that a percent sign in it is not read as a format.
        ImGui::TextWrapped("%s", _error.c_str());
        ImGui::PopStyleColor();
    }
}

void DebugPanel::DrawProperty(const DebugOptions::Property& property) {
    // Copies: an edit may run code that changes the options.
    const std::string name = property.name;
    const std::string label = Label(DebugOptions::ShownName(property), name);
    DebugOptions::Value value;
    try {
        value = property.get();
    } catch (const std::exception& error) {
        ImGui::TextDisabled("%s: unavailable (%s)", std::string(DebugOptions::ShownName(property)).c_str(),
                            error.what());
        // Returns before BeginDisabled, so there is no open disabled block to end.
        return;
    }
    if (!property.set) {
        ImGui::BeginDisabled();
    }
    // Each case relies on the getter returning the alternative that belongs to the type; std::get
    // throws for any other.
    switch (property.type) {
    case DebugOptions::Type::Bool: {
        bool checked = std::get<bool>(value);
        if (ImGui::Checkbox(label.c_str(), &checked)) {
            Edit(name, checked);
        }
        break;
    }
    case DebugOptions::Type::Int: {
        auto pending = _numberFields.find(name);
        int number = pending != _numberFields.end() ? std::get<int>(pending->second) : std::get<int>(value);
        if (ImGui::InputInt(label.c_str(), &number, 0, 0)) {
            // Kept until the field is left, so the getter's value does not replace a half-typed
            // number. Typing 120 may store 1, 12 and 120 here, but the setter sees only 120.
            _numberFields[name] = number;
        }
        // Must directly follow the input widget, since ImGui's deactivation query refers to the
        // last item drawn.
        ApplyNumberWhenDone(name);
        break;
    }
    case DebugOptions::Type::Float: {
        auto pending = _numberFields.find(name);
        float number =
            pending != _numberFields.end() ? std::get<float>(pending->second) : std::get<float>(value);
        if (ImGui::InputFloat(label.c_str(), &number, 0, 0, "%.3f")) {
            _numberFields[name] = number;
        }
        ApplyNumberWhenDone(name);
        break;
    }
    case DebugOptions::Type::Text: {
        auto field = _textFields.find(name);
        if (field == _textFields.end()) {
            field = _textFields.emplace(name, std::get<std::string>(value)).first;
        }
        std::string text = field->second;
        if (ImGui::InputText(label.c_str(), &text)) {
            // Stored before the edit because a successful Set raises the change event, which
            // erases this entry and lets the next frame show what the getter returns. If Set
            // throws, the entry stays and the refused text remains visible next to its error.
            _textFields[name] = text;
            Edit(name, text);
        }
        break;
    }
    case DebugOptions::Type::Choice: {
        const int chosen = std::get<int>(value);
        // A value that matches no choice is shown as its number.
        std::string shown = std::to_string(chosen);
        for (const auto& choice : property.choices) {
            if (choice.value == chosen) {
                shown = choice.name;
            }
        }
        if (ImGui::BeginCombo(label.c_str(), shown.c_str())) {
            for (const auto& choice : property.choices) {
                // Picking the current choice again calls no setter.
                if (ImGui::Selectable(choice.name.c_str(), choice.value == chosen) &&
                    choice.value != chosen) {
                    Edit(name, choice.value);
                }
            }
            ImGui::EndCombo();
        }
        break;
    }
    }
    // The property is part of the frame's copy, so an edit cannot change this test, and
    // BeginDisabled and EndDisabled stay paired.
    if (!property.set) {
        ImGui::EndDisabled();
    }
    // Drawn after the widget, so a failed edit shows its message in the same frame.
    DrawError(name);
}

void DebugPanel::ApplyNumberWhenDone(const std::string& name) {
    // True only in the frame in which the field loses focus, which makes that the moment a number
    // is applied.
    if (!ImGui::IsItemDeactivated()) {
        return;
    }
    auto pending = _numberFields.find(name);
    // Nothing was typed, so leaving the field does not call the setter.
    if (pending == _numberFields.end()) {
        return;
    }
    DebugOptions::Value typed = pending->second;
    // Removed before the edit, so a refused number gives way to the getter's value on the next
    // frame, unlike refused text.
    _numberFields.erase(pending);
    Edit(name, typed);
}

void DebugPanel::DrawMethod(const DebugOptions::Method& method) {
    const std::string name = method.name;
    if (ImGui::Button(Label(DebugOptions::ShownName(method), name).c_str())) {
        Press(name);
    }
    DrawError(name);
}

} // namespace Platform::Sdk
