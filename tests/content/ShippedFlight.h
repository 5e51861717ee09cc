#pragma once

#include "content/BootScene.h"
#include "content/Scenes.h"
#include "content/flight/FlightScene.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputScript.h"
#include "support/BootedGameReset.h"
#include "support/EngineFixture.h"
#include "support/ScriptedTap.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace Testing {

// The folding of the first plane, done at once: it flies on as the folding scene's win does.
class FoldedAtOnce : public Platform::Component {
public:
    void Start() override { Platform::Engine::Current().scenes().LoadScene(Content::FlightScene::Name); }
};

// The shipped scenes, with the first folding stood in for by one that flies on at once.
inline void RegisterShippedScenesWithoutFolding(Platform::Engine& engine) {
    Content::RegisterScenes(engine.scenes());
    engine.scenes().Register("MainScreen", [](Platform::SceneContent&) {
        Platform::GameObject::Create("Folding")->AddComponent<FoldedAtOnce>();
    });
}

// Boots the shipped game on a fresh data folder, accepts the privacy policy and waits for the flight
// scene. Call through ASSERT_NO_FATAL_FAILURE.
inline void BootIntoFlight(Platform::Engine& engine) {
    engine.StartScene(Content::BootScene::Name);
    ASSERT_TRUE(engine.RunUntil(
        [] { return Platform::InputScript::FindByPath("PrivacyPolicyWindow/acceptButton") != nullptr; }, 5));
    engine.RunFor(0.5);
    TapByPath(engine, "PrivacyPolicyWindow/acceptButton");
    ASSERT_TRUE(engine.RunUntil(
        [&] { return engine.scenes().GetActiveScene().name == Content::FlightScene::Name; }, 5));
}

// A test of the shipped game on a fresh data folder of its own, with the first folding stood in for; what
// the boot leaves in the process is forgotten after each test.
class ShippedGameTest : public EngineTest {
protected:
    Tests::TempDataFolder data;

    void SetUp() override {
        Core::ManagersSystem::ManagersHolder::ClearForTests();
        RegisterShippedScenesWithoutFolding(*engine);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ForgetBootedGame();
    }
};

} // namespace Testing
