// Rendering figures on the software renderer: one flight frame at 540 x 960 (and 1080 x 1920) with every
// formation slot filled and a breakable breaking, as frame time (median of repetitions) and draw calls
// (targets in bench/print-figures). Runs on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/BenchWindow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gles/GlesRenderer.h"
#include "platform/render/gles/SdlWindow.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Platform;

namespace {

constexpr int Slots = 60;           // formation slots, all filled
constexpr int BreakablePieces = 60; // the largest breakable
constexpr int Rings = 8;
constexpr int Obstacles = 12;

// Each call makes a new material, so objects meant to share one must be given the same pointer.
std::shared_ptr<Material> Paint(const Color& color) {
    auto material = std::make_shared<Material>();
    material->SetColor(color);
    return material;
}

// The position is local to the parent when there is one. The object is returned so that callers
// can add a Mover to it.
GameObject& Draw(const std::string& name, const std::shared_ptr<Mesh>& mesh,
                 const std::shared_ptr<Material>& material, const Vector3& at, Transform* parent = nullptr) {
    auto* object = parent != nullptr ? GameObject::Create(name, *parent) : GameObject::Create(name);
    object->transform().SetLocalPosition(at);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->sharedMaterial = material;
    return *object;
}

// Flies the formation forward and spins the pieces, so that every frame has fresh placements.
class Mover : public Component {
public:
    Vector3 velocity{0, 0, 0};
    Vector3 spin{0, 0, 0};
    void Update() override {
        // The step is fixed at a sixtieth of a second and does not read the engine's clock, so
        // each Update moves by the same amount: a velocity of 0.5 gives about 0.0083 units.
        // FlightFrame steps the engine at the same rate.
        transform().SetPosition(transform().position() + velocity * (1.0f / 60));
        transform().Rotate(spin * (1.0f / 60));
    }
};

// Fills the current engine's scene with a fixed layout, free of random values, so that draw calls
// and triangles can be compared between runs. It places 208 mesh objects: 60 planes, 16 rings and
// signs, 36 obstacle parts, 36 tiles and posts, and 60 pieces. Dust, a line and the interface come
// on top.
void BuildFlight() {
    auto* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 9, -14});
    eye->transform().SetEulerAngles({25, 0, 0});
    eye->AddComponent<Camera>()->SetFieldOfView(65);
    GameObject::Create("Look")->AddComponent<RenderSettings>();

    // The formation: one skin, one mesh, every slot filled.
    auto plane = MeshFactory::PaperPlane();
    auto skin = Paint({0.97f, 0.97f, 0.95f});
    auto* group = GameObject::Create("Planes");
    for (int i = 0; i < Slots; ++i) {
        // Rows of ten, local to the group: slot 37 has column 7 and row 3, so it sits at (2.5,
        // 1.8, 2.4).
        auto& p =
            Draw("Plane", plane, skin, {float(i % 10) - 4.5f, float(i / 10) * 0.6f, float(i / 10) * 0.8f},
                 &group->transform());
        p.AddComponent<Mover>()->spin = {0, 0, float(i % 3) * 10};
    }
    // The group's own Mover carries the formation forward; the planes' Movers keep zero velocity
    // and only spin.
    group->AddComponent<Mover>()->velocity = {0, 0, 0.5f};

    // Rings with their signs, obstacles, the path's posts and tiles.
    auto torus = MeshFactory::Torus(2.85f, 0.35f, 32, 10);
    auto sign = MeshFactory::Box({3.6f, 1.9f, 0.2f});
    auto good = Paint({0.3f, 0.85f, 0.4f}), bad = Paint({0.95f, 0.3f, 0.3f}), board = Paint({1, 1, 1, 0.85f});
    for (int i = 0; i < Rings; ++i) {
        float x = i % 2 == 0 ? -3.5f : 3.5f;
        // Rings 0, 3 and 6 take the red material and the other five the green one, so both colours
        // are in the scene.
        Draw("Ring", torus, i % 3 == 0 ? bad : good, {x, 3, 12 + float(i) * 9});
        Draw("Sign", sign, board, {x, 7, 12 + float(i) * 9});
    }
    auto bomb = MeshFactory::Sphere(1.1f, 12, 16), balloon = MeshFactory::Balloon(),
         drone = MeshFactory::Drone();
    auto black = Paint({0.15f, 0.15f, 0.17f}), pink = Paint({0.98f, 0.5f, 0.7f}),
         grey = Paint({0.85f, 0.85f, 0.9f});
    for (int i = 0; i < Obstacles; ++i) {
        Vector3 at{float(i % 4) * 3 - 4.5f, 2, 20 + float(i) * 7};
        // Obstacles 2, 5, 8 and 11 become drones. The other eight are bombs, each with three
        // balloons side by side 3 units above it.
        if (i % 3 == 2) {
            Draw("Drone", drone, grey, at).AddComponent<Mover>()->spin = {0, 90, 0};
        } else {
            Draw("Bomb", bomb, black, at);
            for (int b = 0; b < 3; ++b) {
                Draw("Balloon", balloon, pink, at + Vector3(float(b) - 1, 3, 0));
            }
        }
    }
    auto post = MeshFactory::Cylinder(0.5f, 16, 12), tile = MeshFactory::Box({0.3f, 1.6f, 4});
    auto white = Paint({0.95f, 0.95f, 0.95f}), stripe = Paint({0.98f, 0.75f, 0.2f});
    for (int i = 0; i < 30; ++i) {
        // Halving the index in whole numbers gives both sides of a pair the same depth: tiles 6
        // and 7 both get z 18, at x -8 and 8.
        Draw("Tile", tile, stripe, {i % 2 == 0 ? -8.0f : 8.0f, -1, float(i / 2) * 6});
    }
    for (int i = 0; i < 6; ++i) {
        Draw("Post", post, white, {i % 2 == 0 ? -10.0f : 10.0f, 5, 30 + float(i / 2) * 40});
    }

    // The breakable, breaking: its pieces fly and its dust bursts.
    auto piece = MeshFactory::Box({0.5f, 0.5f, 0.5f});
    auto wood = Paint({0.75f, 0.5f, 0.3f});
    for (int i = 0; i < BreakablePieces; ++i) {
        // Six columns and ten rows: piece 20 has column 2 and row 3, so it starts at (3, 1.5, 16).
        auto& p = Draw("Piece", piece, wood, {float(i % 6) * 0.5f + 2, float(i / 6) * 0.5f, 16});
        auto* mover = p.AddComponent<Mover>();
        // The remainders by 5 and 7 spread the pieces over 35 different directions before the
        // pattern repeats. They move by Mover alone, with no physics, so the frame measures
        // drawing and not collisions.
        mover->velocity = {float(i % 5) - 2, 2, float(i % 7) - 3};
        mover->spin = {90, 45, 30};
    }
    auto* dust = GameObject::Create("Dust")->AddComponent<ParticleSystem>();
    dust->transform().SetPosition({3, 1, 16});
    dust->bursts = {{0, 300}};
    dust->looping = true;
    dust->startLifetime = 2;
    dust->maxParticles = 600;
    dust->startColor = {1, 0.85f, 0.6f, 1};
    dust->Play();

    // The fold markers' dashed line and the flight path's guide.
    auto* line = GameObject::Create("Guide")->AddComponent<LineRenderer>();
    line->useWorldSpace = true;
    line->positions = {{0, 0, 0}, {0, 0.5f, 20}, {2, 1, 40}, {0, 1, 60}};
    line->startWidth = line->endWidth = 0.3f;

    // The flight interface: the level label, the progress bar, the plane counter above the group.
    auto* root = GameObject::CreateWith(std::make_unique<RectTransform>(), "Canvas", nullptr);
    root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>();
    auto add = [&](Vector2 anchor, Vector2 position, Vector2 size) -> GameObject& {
        auto* object =
            GameObject::CreateWith(std::make_unique<RectTransform>(), "Element", &root->transform());
        // The cast holds because the object was created with a RectTransform just above.
        auto& rect = static_cast<RectTransform&>(object->transform());
        // Both anchors are the same point, so the element does not stretch with its parent.
        rect.SetAnchorMin(anchor);
        rect.SetAnchorMax(anchor);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return *object;
    };
    auto* bar = add({0.5f, 1}, {0, -200}, {700, 40}).AddComponent<Image>();
    bar->SetSprite(&UiSprites::Atlas(), UiSprites::RoundedPanel);
    bar->SetType(Image::Type::Sliced);
    for (const char* text : {"Level 12", "x 60", "1 250"}) {
        // The length of the text sets the height, which gives each label a place of its own: -360
        // for the eight characters of the level, -240 for the counter and -270 for the coins.
        auto* label =
            add({0.5f, 1}, {0, -120 - float(std::string(text).size()) * 30}, {600, 120}).AddComponent<Text>();
        label->SetText(text);
        label->SetFontSize(72);
        label->SetAlignment(TextAnchor::MiddleCenter);
    }
}

// Opens the window, builds the scene and then times whole frames, drawing included. The window has
// to exist before the scene is built and stepped, and if it cannot be opened the benchmark is
// skipped with the reason.
void FlightFrame(benchmark::State& state, int width, int height) {
    Log::SetConsoleLevel(LogLevel::Off);
    Engine engine;
    std::string error;
    auto* window = Bench::OpenWindow(engine, width, height, error);
    if (window == nullptr) {
        state.SkipWithError(("no OpenGL ES window: " + error).c_str());
        return;
    }
    BuildFlight();
    // Ten frames run before the clock starts, which keeps the cost of starting the components out
    // of the figure.
    engine.RunFrames(10);
    for (auto _ : state) {
        engine.Step(1.0 / 60);
        // The frame is not done until the software renderer has drawn it.
        window->Finish();
    }
    // Both counters are read after the loop and describe the last frame drawn, not a sum over the
    // run.
    state.counters["draw_calls"] = window->lastDrawCalls();
    state.counters["triangles"] = double(window->renderer().lastTriangles());
}

void BM_FlightFrame(benchmark::State& state) {
    FlightFrame(state, 540, 960);
}
// Five repetitions are run and only their aggregates reported, among them the median that serves
// as the frame time.
BENCHMARK(BM_FlightFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame on a phone's full-HD screen.
void BM_FlightFrameFullHd(benchmark::State& state) {
    // Four times the pixels of the smaller size with the same scene, so the extra time comes
    // mainly from filling pixels.
    FlightFrame(state, 1080, 1920);
}
BENCHMARK(BM_FlightFrameFullHd)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
