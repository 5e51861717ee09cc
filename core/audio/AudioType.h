#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Core::Audio {

// The three kinds of output, each with its own mute switch.
enum class AudioType : int32_t {
    Sound = 0,
    Music = 1,
    Vibro = 2,
};

inline constexpr std::array<AudioType, 3> AllAudioTypes = {AudioType::Sound, AudioType::Music,
                                                           AudioType::Vibro};

// The value's name ("Sound", "Music", "Vibro"), which is also the preference key of its mute switch;
// a value outside the enumeration gives its number.
inline std::string AudioTypeName(AudioType type) {
    switch (type) {
    case AudioType::Sound:
        return "Sound";
    case AudioType::Music:
        return "Music";
    case AudioType::Vibro:
        return "Vibro";
    }
    return std::to_string(int32_t(type));
}

} // namespace Core::Audio
