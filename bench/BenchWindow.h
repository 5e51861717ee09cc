#pragma once

// What the window benchmarks share: a hidden offscreen window on the software renderer with two raster
// threads, and the shipped game with the first plane's folding done at once.

#include "content/Scenes.h"
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "core/storage/DataSaver.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Boxed.h"
#include "platform/render/gles/SdlWindow.h"
#include "support/OffscreenWindow.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace Bench {

inline Platform::Gles::SdlWindow* OpenWindow(Platform::Engine& engine, int width, int height,
                                             std::string& error) {
    return Testing::OpenOffscreenWindow(engine, width, height, error);
}

// The folding of the first plane, done at once: it flies on as the folding scene's win does, from the
// level index `startLevel` when it is not negative.
class FoldedAtOnce : public Platform::Component {
public:
    int startLevel = -1;
    void Start() override {
        if (startLevel >= 0) {
            Core::ManagersSystem::ManagersHolder::GetManager<Core::DataSaver>().PutData(
                "Level", Platform::Net::Box(int32_t(startLevel)));
        }
        Platform::Engine::Current().scenes().LoadScene(Core::GameInitializer::FlightScene);
    }
};

// The shipped scenes, with the folding scene standing in for by FoldedAtOnce.
inline void RegisterShippedScenes(Platform::Engine& engine, int startLevel = -1) {
    Content::RegisterScenes(engine.scenes());
    engine.scenes().Register("MainScreen", [startLevel](Platform::SceneContent&) {
        Platform::GameObject::Create("Folding")->AddComponent<FoldedAtOnce>()->startLevel = startLevel;
    });
}

} // namespace Bench
