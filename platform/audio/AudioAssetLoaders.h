#pragma once

namespace Platform {

// Teaches Resources::Load to read audio assets under assets/:
// - AudioClip: a ".wav" file (WavFile), or a ".json" sound recipe (ClipSynthesizer);
// - AudioMixer: a ".json" object {"parameters": {"Name": decibels, ...}, "volumeParameter": "Name"}.
// A file that cannot be read loads as null, with a warning naming it and the reason.
// Registering again is harmless; call it again after Resources::Clear.
class AudioAssetLoaders {
public:
    static void Register();
};

} // namespace Platform
