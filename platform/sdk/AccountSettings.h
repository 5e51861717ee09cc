#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform::Sdk {

// The form an account value must have: which characters, how many.
struct AccountValueForm {
    enum class Characters {
        Digits,           // 0-9
        LowerHex,         // 0-9 a-f
        LettersAndDigits, // A-Z a-z 0-9
        KeyCharacters,    // A-Z a-z 0-9 - _
    };
    Characters characters;
    size_t minLength;
    size_t maxLength;
    std::string_view description; // for warnings: "22 letters and digits"

    bool Fits(std::string_view value) const;
};

// Account values of the outside services (SDK key, ad unit ids, analytics keys). They are build
// settings, never literals in code: each is read from the settings file "Settings/services.json" under
// assets/ (a JSON object of key to text), and an environment variable TOLVANE_<KEY> (the key in upper
// case) overrides the file, so that a build or a CI job supplies its real values without editing it.
//
// A value must have the form its reader states; a value that does not is
// refused with a warning that names the key and the form but never the value, and the next source is
// used (environment, then file, then the empty text). Values are secrets: nothing here logs one, and
// Redact() gives the form fit for logs and journals. Values are read once and kept. Main thread only.
class AccountSettings {
public:
    static constexpr std::string_view FileName = "Settings/services.json";

    static std::string Get(std::string_view key, const AccountValueForm& form);

    // "TOLVANE_" followed by the key in upper case.
    static std::string EnvironmentName(std::string_view key);

    // A secret as logs may show it: its last four characters (only when it is long enough that they
    // give nothing away) and its length, e.g. "****c0de (32 characters)".
    static std::string Redact(std::string_view secret);

    // The settings file in use: Resources::AssetsFolder() / FileName unless set otherwise.
    static std::filesystem::path File();
    // Reads another file from now on (tests); an empty path goes back to the one under assets/.
    static void SetFile(std::filesystem::path file);
    // Forgets the values read so far (tests, or after the environment changed).
    static void Reload();
};

} // namespace Platform::Sdk
