#pragma once

#include "core/audio/AudioManager.h"
#include "core/audio/AudioPlayer.h"
#include "core/registry/ManagersHolder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/device/Activity.h"
#include "platform/device/DesktopVibrator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <memory>

namespace Testing {

// A headless engine on the null audio output, a fresh data folder (so fresh preferences), an empty
// registry, a player template like the game's, and the desktop vibrator's record cleared.
class AudioTest : public EngineTest {
protected:
    AudioTest() {
        auto backend = std::make_unique<Platform::NullAudioBackend>();
        output = backend.get();
        engine->AddSystem<Platform::AudioSystem>(std::move(backend));
        vibrator = std::dynamic_pointer_cast<Platform::DesktopVibrator>(
            Platform::Activity::Current().GetSystemService("vibrator"));
        vibrator->ClearRequests();
    }
    void SetUp() override { Core::ManagersSystem::ManagersHolder::ClearForTests(); }
    void TearDown() override {
        EngineTest::TearDown();
        Core::ManagersSystem::ManagersHolder::ClearForTests();
    }

    // The manager as the boot scene places it: on a persistent object, with the player template.
    Core::Audio::AudioManager& StartManager() {
        auto* object = Platform::GameObject::Create("AudioManager");
        Platform::DontDestroyOnLoad(*object);
        auto* manager = object->AddComponent<Core::Audio::AudioManager>();
        manager->audioPlayerPrefab = &playerTemplate;
        return *manager;
    }

    // A silent clip of exactly `seconds`.
    static std::unique_ptr<Platform::AudioClip> Clip(double seconds) {
        return std::make_unique<Platform::AudioClip>("Clip", 1000, 1,
                                                     std::vector<float>(size_t(seconds * 1000), 0.0f));
    }

    Tests::TempDataFolder data;
    Platform::NullAudioBackend* output = nullptr;
    std::shared_ptr<Platform::DesktopVibrator> vibrator;
    Platform::Template playerTemplate{"AudioPlayer", [](Platform::GameObject& root) {
                                          root.AddComponent<Platform::AudioSource>()->SetPlayOnAwake(false);
                                          root.AddComponent<Core::Audio::AudioPlayer>();
                                      }};
    std::unique_ptr<Platform::AudioClip> clip = Clip(0.5);
};

} // namespace Testing
