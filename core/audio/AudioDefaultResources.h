#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace Core::Audio {

// The game's shared audio data: the two mixers and the default clips of the interface components.
// It is the asset "AudioDefaultResources" (assets/AudioDefaultResources.json, which names the mixer and
// clip assets by path). A field whose asset is missing stays null, with a warning.
class AudioDefaultResources : public Platform::Object {
public:
    static constexpr const char* Path = "AudioDefaultResources";

    Platform::AudioMixer* fxMixer = nullptr;         // Sound and Vibro players
    Platform::AudioMixer* backgroundMixer = nullptr; // Music players
    Platform::AudioClip* mainTheme = nullptr;        // what BackgroundPlayer starts
    Platform::AudioClip* buttonClip = nullptr;
    Platform::AudioClip* toggleOnClip = nullptr;
    Platform::AudioClip* toggleOffClip = nullptr;

    // Loaded from the resources on first use and kept from then on (loaded again only if the resource
    // cache has been cleared). Null, with a warning, when the asset is missing or unreadable.
    static AudioDefaultResources* Instance();

    // Teaches Resources::Load to read the asset (and the clips and mixers it names). Instance() does it
    // by itself; call it again after Resources::Clear before loading the asset directly.
    static void RegisterLoader();

private:
    static inline Platform::Ref<AudioDefaultResources> _instance;
};

} // namespace Core::Audio
