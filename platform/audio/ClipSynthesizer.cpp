/*
 * Builds mono clips from JSON recipes of layered waveforms. Render parses the recipe into a Voice
 * and a list of Tones per layer and works out the frame count from them. The mixing sits in a
 * function handed to the AudioClip. When that runs, RenderTone adds each tone into one buffer,
 * which is then scaled, cut or wrapped to length, and clamped.
 */
#include "platform/audio/ClipSynthesizer.h"

#include "platform/engine/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <vector>

namespace Platform {
namespace {

using Json = nlohmann::json;

constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double MaximumLength = 60; // seconds: a guard against typos that would eat memory

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Settings shared by all tones of a layer. Times are in seconds; a `lowpass` of 0 means no filter,
// and `duty` is the part of a square wave's cycle spent high.
struct Voice {
    Wave wave = Wave::Sine;
    double volume = 1;
    double attack = 0.002;
    double decay = 0;
    double release = 0.01;
    double lowpass = 0;
    double duty = 0.5;
    uint32_t seed = 1;
};

// Times are in seconds. Both frequencies must be above zero, because RenderTone raises their ratio
// to a power.
struct Tone {
    double start;
    double duration;
    double fromHz;
    double toHz;
};

[[noreturn]] void Fail(const std::string& reason) {
    throw FormatException("bad sound recipe: " + reason);
}

// A missing key returns `fallback` without the range check, so callers can pass -1 to mean "not
// given" while a written -1 is still refused.
double Number(const Json& object, const char* key, double fallback, double minimum, double maximum) {
    auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if (!it->is_number()) {
        Fail(std::string("\"") + key + "\" is not a number");
    }
    double value = it->get<double>();
    if (!(value >= minimum && value <= maximum)) {
        Fail(std::string("\"") + key + "\" is out of range");
    }
    return value;
}

Wave ParseWave(const Json& layer) {
    auto it = layer.find("wave");
    std::string name = it == layer.end() ? "sine" : it->is_string() ? it->get<std::string>() : "";
    if (name == "sine") {
        return Wave::Sine;
    }
    if (name == "square") {
        return Wave::Square;
    }
    if (name == "triangle") {
        return Wave::Triangle;
    }
    if (name == "saw") {
        return Wave::Saw;
    }
    if (name == "noise") {
        return Wave::Noise;
    }
    Fail("\"wave\" must be sine, square, triangle, saw or noise");
}

// "notes" takes precedence: when present, "duration" and "frequency" are not read. Its tokens are
// separated by spaces and play one after another, as in "C4:0.5 - E4".
std::vector<Tone> ParseTones(const Json& layer) {
    double start = Number(layer, "start", 0, 0, MaximumLength);
    std::vector<Tone> tones;
    if (auto notes = layer.find("notes"); notes != layer.end()) {
        if (!notes->is_string()) {
            Fail("\"notes\" is not text");
        }
        // Seconds per beat: a tempo of 120 gives 0.5, so "A4:2" lasts 1 s.
        double beat = 60 / Number(layer, "tempo", 120, 1, 1000);
        double sweep = Number(layer, "sweep", 1, 0.01, 100);
        std::istringstream tokens(notes->get<std::string>());
        std::string token;
        double at = start;
        while (tokens >> token) {
            auto colon = token.find(':');
            // Without a colon, substr takes the whole token and the note lasts one beat.
            std::string pitch = token.substr(0, colon);
            double beats = 1;
            if (colon != std::string::npos) {
                try {
                    size_t used = 0;
                    beats = std::stod(token.substr(colon + 1), &used);
                    // std::stod stops at the first character it cannot use, so without this
                    // comparison "1x" would pass as 1.
                    if (used != token.size() - colon - 1) {
                        throw std::invalid_argument(token);
                    }
                } catch (const std::exception&) {
                    Fail("note \"" + token + "\" has no valid beat count");
                }
                // The negated form also rejects NaN, which std::stod can return for "nan".
                if (!(beats > 0 && beats <= 64)) {
                    Fail("note \"" + token + "\" has no valid beat count");
                }
            }
            double duration = beats * beat;
            // A rest adds no tone but still moves `at` on. Rests at the end therefore do not
            // lengthen a clip that has no "length".
            if (pitch != "-") {
                double hz = ClipSynthesizer::NoteFrequency(pitch);
                // `sweep` is a factor on the end frequency: 0.5 makes A4 glide from 440 to 220 Hz.
                tones.push_back(Tone{at, duration, hz, hz * sweep});
            }
            at += duration;
            if (at > MaximumLength) {
                Fail("the notes last longer than " + std::to_string(int(MaximumLength)) + " seconds");
            }
        }
        return tones;
    }
    double duration = Number(layer, "duration", -1, 0, MaximumLength);
    if (duration < 0) {
        Fail("a layer needs \"duration\" or \"notes\"");
    }
    double from = 440, to = 440;
    if (auto frequency = layer.find("frequency"); frequency != layer.end()) {
        if (frequency->is_number()) {
            from = to = frequency->get<double>();
        } else if (frequency->is_array() && frequency->size() == 2 && (*frequency)[0].is_number() &&
                   (*frequency)[1].is_number()) {
            from = (*frequency)[0].get<double>();
            to = (*frequency)[1].get<double>();
        } else {
            Fail("\"frequency\" must be a number or [from, to]");
        }
    }
    if (!(from > 0 && to > 0 && from < 100000 && to < 100000)) {
        Fail("\"frequency\" is out of range");
    }
    tones.push_back(Tone{start, duration, from, to});
    return tones;
}

// Attack, decay and release multiply, so they may overlap in a short tone. With attack 0.1, no
// decay, release 0.2 and duration 1, the level is 0.5 at t = 0.05 and again at t = 0.9.
double Envelope(const Voice& voice, double t, double duration) {
    double level = voice.attack > 0 && t < voice.attack ? t / voice.attack : 1;
    if (voice.decay > 0 && t > voice.attack) {
        level *= std::exp(-(t - voice.attack) / voice.decay);
    }
    double left = duration - t;
    if (voice.release > 0 && left < voice.release) {
        level *= std::max(left, 0.0) / voice.release;
    }
    return level;
}

// Adds one tone into `mix` (which grows as needed).
void RenderTone(const Voice& voice, const Tone& tone, int rate, uint32_t& noise, std::vector<double>& mix) {
    size_t first = size_t(std::llround(tone.start * rate));
    size_t count = size_t(std::llround(tone.duration * rate));
    if (mix.size() < first + count) {
        mix.resize(first + count, 0.0);
    }
    double phase = 0;
    double filtered = 0;
    // Coefficient of a one-pole low-pass filter: 1000 Hz at a rate of 44100 gives about 0.133. A
    // value of 1 makes `filtered` equal the raw sample.
    double smoothing = voice.lowpass > 0 ? 1 - std::exp(-TwoPi * voice.lowpass / rate) : 1;
    double ratio = tone.toHz / tone.fromHz;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / rate;
        // The glide is geometric, covering equal musical intervals in equal times: halfway from
        // 440 to 880 Hz it is at about 622. A zero duration gives no samples, so the division is
        // never reached.
        double hz = tone.fromHz * std::pow(ratio, t / tone.duration);
        double sample;
        switch (voice.wave) {
        case Wave::Sine:
            sample = std::sin(TwoPi * phase);
            break;
        case Wave::Square:
            sample = phase < voice.duty ? 1 : -1;
            break;
        case Wave::Triangle:
            sample = 4 * std::abs(phase - 0.5) - 1;
            break;
        case Wave::Saw:
            sample = 2 * phase - 1;
            break;
        case Wave::Noise:
        default:
            // xorshift32: the same recipe always renders the same samples.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            sample = double(noise) / 2147483648.0 - 1;
            break;
        }
        phase += hz / rate;
        // The wave formulas expect a phase in [0, 1). Adding it up step by step keeps the wave
        // continuous while the frequency changes.
        phase -= std::floor(phase);
        filtered += smoothing * (sample - filtered);
        mix[first + i] += filtered * voice.volume * Envelope(voice, t, tone.duration);
    }
}

} // namespace

double ClipSynthesizer::NoteFrequency(std::string_view note) {
    static constexpr int Semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') {
        Fail("\"" + std::string(note) + "\" is not a note");
    }
    int semitone = Semitones[note[0] - 'A'];
    size_t at = 1;
    if (note[at] == '#') {
        ++semitone;
        ++at;
    } else if (note[at] == 'b') {
        --semitone;
        ++at;
    }
    // The length test comes first, so the digit is read only if it exists: for "C#", `at` is 2 and
    // the test fails before note[2] is touched.
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '9') {
        Fail("\"" + std::string(note) + "\" is not a note");
    }
    int octave = note[at] - '0';
    // A4 gives 5 * 12 + 9 = 69 and so 440 Hz; C4 gives 60, about 261.6 Hz.
    int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::unique_ptr<AudioClip> ClipSynthesizer::Render(std::string name, std::string_view recipeJson) {
    Json recipe = Json::parse(recipeJson, nullptr, false);
    if (recipe.is_discarded() || !recipe.is_object()) {
        Fail("not a JSON object");
    }
    int rate = int(Number(recipe, "sampleRate", 44100, 8000, 96000));
    double gain = Number(recipe, "gain", 1, 0, 10);
    auto layers = recipe.find("layers");
    if (layers == recipe.end() || !layers->is_array()) {
        Fail("\"layers\" is not a list");
    }
    // The whole recipe is read (and any fault in it raised) now; only the samples wait for first use.
    struct Layer {
        Voice voice;
        std::vector<Tone> tones;
    };
    std::vector<Layer> parsed;
    size_t mixSize = 0;
    for (const Json& layer : *layers) {
        if (!layer.is_object()) {
            Fail("a layer is not an object");
        }
        Voice voice;
        voice.wave = ParseWave(layer);
        voice.volume = Number(layer, "volume", 1, 0, 10);
        voice.attack = Number(layer, "attack", voice.attack, 0, MaximumLength);
        voice.decay = Number(layer, "decay", 0, 0, MaximumLength);
        voice.release = Number(layer, "release", voice.release, 0, MaximumLength);
        voice.lowpass = Number(layer, "lowpass", 0, 0, 100000);
        voice.duty = Number(layer, "duty", 0.5, 0.01, 0.99);
        // Zero is excluded because xorshift32 would never leave it, turning the noise into a
        // constant.
        voice.seed = uint32_t(Number(layer, "seed", 1, 1, 4294967295.0));
        std::vector<Tone> tones = ParseTones(layer);
        for (const Tone& tone : tones) {
            // Rounds start and duration separately, as RenderTone does, so the default length
            // matches the buffer it will fill.
            mixSize = std::max(mixSize, size_t(std::llround(tone.start * rate)) +
                                            size_t(std::llround(tone.duration * rate)));
        }
        parsed.push_back({voice, std::move(tones)});
    }
    double length = Number(recipe, "length", -1, 0, MaximumLength);
    size_t frames = length >= 0 ? size_t(std::llround(length * rate)) : mixSize;
    bool loop = false;
    if (auto it = recipe.find("loop"); it != recipe.end()) {
        if (!it->is_boolean()) {
            Fail("\"loop\" is not true or false");
        }
        loop = it->get<bool>();
    }
    // Captures by value, since the function runs after Render has returned and its locals are
    // gone.
    auto render = [parsed = std::move(parsed), rate, gain, loop, frames] {
        std::vector<double> mix;
        for (const Layer& layer : parsed) {
            // The noise state is seeded once per layer and carried from tone to tone, so
            // successive noise notes do not repeat the same samples.
            uint32_t noise = layer.voice.seed;
            for (const Tone& tone : layer.tones) {
                RenderTone(layer.voice, tone, rate, noise, mix);
            }
        }
        std::vector<float> data(frames, 0.0f);
        for (size_t i = 0; i < mix.size(); ++i) {
            if (i < frames) {
                data[i] += float(mix[i] * gain);
            } else if (loop && frames > 0) {
                // A loop folds its tail back onto the start: with 1000 frames and 1200 mixed
                // samples, samples 1000 to 1199 add onto 0 to 199. Without "loop" the tail is cut.
                data[i % frames] += float(mix[i] * gain);
            }
        }
        for (float& sample : data) {
            // Clamping waits until layers and wrapped tail are summed, as only the total has to
            // fit the range.
            sample = std::clamp(sample, -1.0f, 1.0f);
        }
        return data;
    };
    return std::make_unique<AudioClip>(std::move(name), rate, 1, int64_t(frames), std::move(render));
}

} // namespace Platform
