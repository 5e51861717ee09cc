#pragma once

#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/SdkRegistry.h"

namespace Testing {

// Forgets what booting the shipped game leaves in the process: the managers and phase actions the boot
// scene hands the start-up, the registered managers, the outside SDKs and the cached resources. Called
// after the engine is gone, so that the next test starts from nothing.
inline void ForgetBootedGame() {
    using Core::GameInitializer;
    for (int phase : {6, 7, 9, 10, 12}) {
        GameInitializer::SetManagerFactory(phase, nullptr);
    }
    GameInitializer::SetPhaseAction(11, nullptr);
    Platform::Sdk::SdkRegistry::Reset();
    Core::ManagersSystem::ManagersHolder::ClearForTests();
    Platform::Resources::Clear();
}

} // namespace Testing
