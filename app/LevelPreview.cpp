/*
 * Draws one level from above into a PNG by running the game's engine for a single frame in a
 * hidden window. Write settles the picture size from the level's frame, builds the templates,
 * opens the window and registers a scene whose callback is BuildPreview, which lays out the land,
 * the level and the camera. The order matters: the video driver is chosen before the window opens,
 * and the scene is started and stepped before the screenshot is taken.
 */
#include "app/LevelPreview.h"

#include "app/Offscreen.h"
#include "app/sim/LevelFrame.h"
#include "content/flight/FlightScene.h"
#include "content/flight/LevelLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gles/SdlWindow.h"

#include <algorithm>
#include <cmath>

namespace App {
using namespace Platform;

namespace {

constexpr const char* PreviewScene = "LevelPreview";
// An orthographic view does not shrink with distance, so the height affects clipping, not scale:
// with planes at 1 and 600, the camera sees from 299 down to -300.
constexpr float CameraHeight = 300;

void BuildPreview(const Content::Flight::LevelDescription& level, const Template& path, const Template& rings,
                  int width, int height) {
    Content::FlightScene::BuildLand();
    // Seen from above, fog would hide everything: it is measured from the camera.
    for (GameObject* root : Engine::Current().scenes().active().GetRootGameObjects()) {
        // Runs after BuildLand, which adds the root objects searched here. The new fog distances
        // lie far beyond the far clip plane at 600.
        if (auto* look = root->GetComponent<RenderSettings>()) {
            look->fogStart = 1e5f;
            look->fogEnd = 2e5f;
        }
    }
    Instantiate(path);
    Instantiate(rings);

    const Sim::LevelFrame frame = Sim::LevelFrame::Of(level);
    auto* object = GameObject::Create("PreviewCamera");
    object->SetTag("MainCamera");
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetClipPlanes(1, 2 * CameraHeight);
    const float aspect = float(width) / float(height);
    // The size is half the height seen, so the larger need wins. For a level 900 long and 200 wide
    // in an 1800x600 picture (aspect 3), the width needs 100 and the length 450 / 3 = 150; 150
    // shows 300 by 900, and the whole level fits.
    camera->SetOrthographicSize(std::max(frame.width() / 2, frame.length() / 2 / aspect));
    // Looking straight down, the flight running left to right and z up the picture.
    object->transform().SetPosition(
        {(frame.minX + frame.maxX) / 2, CameraHeight, (frame.minZ + frame.maxZ) / 2});
    object->transform().SetEulerAngles({90, 0, 0});
}

} // namespace

LevelPreview::Result LevelPreview::Write(const Content::Flight::LevelDescription& level,
                                         const std::string& file, int width, int height, std::string& error) {
    const Sim::LevelFrame frame = Sim::LevelFrame::Of(level);
    // With neither side given, the width becomes 1800 and the height follows: a level 900 long and
    // 200 wide gives 1800 * 200 / 900 = 400. The clamp can break the proportions, as with a width
    // of 20, where 40 is raised to 64; BuildPreview then shows more land around the level.
    if (width <= 0 && height <= 0) {
        width = DefaultWidth;
    }
    if (width <= 0) {
        width = std::clamp(int(std::lround(float(height) * frame.length() / frame.width())), 64, 8192);
    }
    if (height <= 0) {
        height = std::clamp(int(std::lround(float(width) * frame.width() / frame.length())), 64, 8192);
    }

    // Declared outside the engine's block so that they outlive the engine and the scene callback
    // that refers to them.
    auto path = Content::Flight::LevelLibrary::PathTemplate(level);
    auto rings = Content::Flight::LevelLibrary::RingsTemplate(level);
    Result result = Result::Written;
    {
        Engine engine;
        // SDL reads the driver's name from the environment when its video starts, so this has to
        // come before Open.
        PreferOffscreenWithoutDisplay();
        Gles::SdlWindow::Settings settings;
        settings.width = width;
        settings.height = height;
        settings.hidden = true;
        Gles::SdlWindow* window = Gles::SdlWindow::Open(engine, settings, error);
        if (window == nullptr) {
            return Result::NoRenderer;
        }
        AudioSystem::Install(engine, AudioOutput::Null);
        engine.scenes().Register(PreviewScene,
                                 [&](SceneContent&) { BuildPreview(level, *path, *rings, width, height); });
        engine.StartScene(PreviewScene);
        engine.Step(engine.frameDuration());
        try {
            // A failed write is turned into a result instead of leaving the block, so the engine
            // is still told to quit.
            window->SaveScreenshot(file);
        } catch (const std::exception& failed) {
            error = file + ": " + failed.what();
            result = Result::NotWritten;
        }
        engine.NotifyQuit();
    }
    return result;
}

} // namespace App
