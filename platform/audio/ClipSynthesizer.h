#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform {

// Renders a clip from a JSON recipe, so the game's sounds are data the project writes itself. A recipe
// is an object:
//
//   "sampleRate"  frames per second (default 44100)      "gain"    master gain (default 1)
//   "length"      seconds (default: where the last layer ends)
//   "loop"        true: what sounds past the length wraps to the start, so the clip loops seamlessly
//   "layers"      a list of layers, mixed together. A layer is one tone, or a sequence of notes:
//     "wave"        "sine", "square", "triangle", "saw" or "noise"
//     "volume"      (default 1)      "start"  seconds (default 0)
//     "attack"      seconds of linear rise (default 0.002)
//     "decay"       time constant in seconds of an exponential fall after the attack (default: none)
//     "release"     seconds of linear fade before the end (default 0.01)
//     "lowpass"     one-pole low-pass cutoff in Hz (default: none)     "duty"  square wave duty (0.5)
//     "seed"        noise generator seed (default 1)
//   a tone adds:
//     "duration"    seconds      "frequency"  Hz, or [from, to] for an exponential sweep
//   a sequence adds:
//     "notes"       text of space-separated notes "NAME[:beats]": NAME is a pitch such as "C4",
//                   "F#5", "Bb3", or "-" for a rest; beats default to 1
//     "tempo"       beats per minute (default 120)
//     "sweep"       each note's frequency ends at this multiple of its start (default 1)
//
// A malformed recipe is a FormatException naming the field at fault.
class ClipSynthesizer {
public:
    static std::unique_ptr<AudioClip> Render(std::string name, std::string_view recipeJson);
    // A pitch name's frequency in Hz ("A4" = 440); a FormatException when it is not one.
    static double NoteFrequency(std::string_view note);
};

} // namespace Platform
