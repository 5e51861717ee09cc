/*
 * Looks up account values by key, checks their form and remembers the outcome. Get tries its store
 * of resolved values, then the environment variable, then the JSON settings file, and falls back
 * to the empty text. The file is read only when a key gets that far, and its contents are kept for
 * later keys. SetFile and Reload drop both stores, so the next Get starts from the sources again.
 */
#include "platform/sdk/AccountSettings.h"

#include "platform/engine/Log.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace Platform::Sdk {

namespace {

struct SettingsState {
    std::filesystem::path file;
    std::optional<nlohmann::json> values; // the file's object, once read
    std::map<std::string, std::string, std::less<>> resolved;
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

const nlohmann::json& FileValues() {
    auto& state = State();
    if (state.values) {
        return *state.values;
    }
    // Storing an empty object first means a missing or malformed file is tried, and warned about,
    // once until the next Reload.
    state.values = nlohmann::json::object();
    const auto file = AccountSettings::File();
    std::ifstream input(file);
    if (!input) {
        Log::Warning("Service account settings {} cannot be read; the outside services get empty account "
                     "values.",
                     file.string());
        return *state.values;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the check
    // below catches.
    auto json = nlohmann::json::parse(input, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("Service account settings {} are not a JSON object; the outside services get empty "
                     "account values.",
                     file.string());
        return *state.values;
    }
    state.values = std::move(json);
    return *state.values;
}

} // namespace

// Length is counted in bytes and both limits are inclusive. An empty value fits only when
// minLength is 0.
bool AccountValueForm::Fits(std::string_view value) const {
    if (value.size() < minLength || value.size() > maxLength) {
        return false;
    }
    return std::all_of(value.begin(), value.end(), [this](char c) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        switch (characters) {
        case Characters::Digits:
            return digit;
        case Characters::LowerHex:
            // Upper-case hex digits are refused: "c0de" fits, "C0DE" does not.
            return digit || (c >= 'a' && c <= 'f');
        case Characters::LettersAndDigits:
            return digit || letter;
        case Characters::KeyCharacters:
            return digit || letter || c == '-' || c == '_';
        }
        return false;
    });
}

std::string AccountSettings::EnvironmentName(std::string_view key) {
    std::string name = "TOLVANE_";
    for (char c : key) {
        // The cast matters because toupper is undefined for negative char values. No separators
        // are added, so "sdkKey" becomes "TOLVANE_SDKKEY".
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

std::string AccountSettings::Redact(std::string_view secret) {
    if (secret.empty()) {
        return "(empty)";
    }
    std::string shown = "****";
    // Twelve characters show the last four and hide eight; eleven give just "**** (11
    // characters)".
    if (secret.size() >= 12) {
        shown += secret.substr(secret.size() - 4);
    }
    return shown + " (" + std::to_string(secret.size()) + " characters)";
}

std::string AccountSettings::Get(std::string_view key, const AccountValueForm& form) {
    auto& state = State();
    // The first lookup of a key settles its value until Reload; a form passed later is not checked
    // against it.
    if (auto found = state.resolved.find(key); found != state.resolved.end()) {
        return found->second;
    }
    auto fits = [&](const std::string& value) { return form.Fits(value); };
    const std::string_view formDescription = form.description;

    std::string value;
    bool found = false;
    const std::string variable = EnvironmentName(key);
    if (const char* fromEnvironment = std::getenv(variable.c_str()); fromEnvironment != nullptr) {
        if (fits(fromEnvironment)) {
            value = fromEnvironment;
            found = true;
        } else {
            Log::Warning("{} is not {}; it is ignored.", variable, formDescription);
        }
    }
    if (!found) {
        const auto& values = FileValues();
        if (auto entry = values.find(std::string(key)); entry != values.end()) {
            // The type is tested before the text is taken, so a JSON number is refused with a
            // warning instead of throwing.
            if (entry->is_string() && fits(entry->get<std::string>())) {
                value = entry->get<std::string>();
                found = true;
            } else {
                Log::Warning("Service account setting \"{}\" in {} is not {}; it is ignored.", key,
                             File().string(), formDescription);
            }
        }
    }
    if (!found) {
        Log::Warning("No service account value \"{}\" (in {} or {}); the service gets an empty one.", key,
                     File().string(), variable);
    }
    // The empty fallback is kept too, so a missing key warns once and not on every read.
    state.resolved.emplace(std::string(key), value);
    return value;
}

std::filesystem::path AccountSettings::File() {
    auto& state = State();
    return state.file.empty() ? Resources::AssetsFolder() / FileName : state.file;
}

void AccountSettings::SetFile(std::filesystem::path file) {
    State().file = std::move(file);
    // Without this, values read from the previous file would still be returned.
    Reload();
}

void AccountSettings::Reload() {
    auto& state = State();
    state.values.reset();
    state.resolved.clear();
}

} // namespace Platform::Sdk
