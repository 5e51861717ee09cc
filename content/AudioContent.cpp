#include "content/AudioContent.h"

#include "core/audio/AudioDefaultResources.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioPlayer.h"
#include "core/audio/BackgroundAudioController.h"
#include "core/utils/DontDestroyOnLoad.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/resources/Resources.h"

namespace Content {

void AudioContent::RegisterTemplates() {
    Platform::Resources::Register(PlayerTemplatePath, [] {
        return std::make_unique<Platform::Template>("AudioPlayer", [](Platform::GameObject& root) {
            // The player starts its source itself; nothing plays on wake.
            root.AddComponent<Platform::AudioSource>()->SetPlayOnAwake(false);
            root.AddComponent<Core::Audio::AudioPlayer>();
        });
    });
}

void AudioContent::Build() {
    RegisterTemplates();
    // The whole object wakes once its fields are set, as a scene's objects do.
    Platform::Engine::BuildScope scope(Platform::Engine::Current());
    auto* object = Platform::GameObject::Create(ObjectName);
    object->AddComponent<Core::Utils::DontDestroyOnLoad>();
    auto* manager = object->AddComponent<Core::Audio::AudioManager>();
    manager->audioPlayerPrefab = Platform::Resources::Load<Platform::Template>(PlayerTemplatePath);

    // The theme plays from a source of its own, which the background controller keeps in step with the
    // Music switch (silent while muted, its volume back when unmuted).
    auto* music = Platform::GameObject::Create(MusicObjectName, object->transform());
    auto* source = music->AddComponent<Platform::AudioSource>();
    if (Core::Audio::AudioDefaultResources* resources = Core::Audio::AudioDefaultResources::Instance()) {
        source->SetClip(resources->mainTheme);
        if (resources->backgroundMixer != nullptr) {
            source->SetOutputAudioMixerGroup(resources->backgroundMixer->outputAudioMixerGroup());
        }
    }
    source->SetLoop(true);
    source->SetPlayOnAwake(true);
    music->AddComponent<Core::Audio::BackgroundAudioController>()->audioSource = source;
}

} // namespace Content
