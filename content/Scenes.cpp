/*
 * Registers the window and folding templates first and then ties each scene's name to its build
 * function, so templates are in place before a scene that uses them is built.
 */
#include "content/Scenes.h"

#include "content/BootScene.h"
#include "content/FoldingScene.h"
#include "content/WindowsContent.h"
#include "content/flight/FlightScene.h"
#include "content/folding/FoldPlanesContent.h"
#include "platform/engine/SceneManager.h"

namespace Content {

void RegisterScenes(Platform::SceneManager& scenes) {
    WindowsContent::RegisterTemplates();
    FoldPlanesContent::RegisterTemplates();
    scenes.Register(BootScene::Name, &BootScene::Build);
    scenes.Register(FoldingScene::Name, &FoldingScene::Build);
    scenes.Register(FlightScene::Name, &FlightScene::Build);
}

} // namespace Content
