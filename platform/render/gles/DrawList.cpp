/*
 * Collects what is to be drawn from the loaded scenes into lists sorted by kind. Gather empties
 * the lists, walks the active scene and then the persistent one, and finally orders the canvases.
 * The lists hold plain pointers that own nothing, so they must not be used after the objects
 * behind them are destroyed.
 */
#include "platform/render/gles/DrawList.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace Platform::Gles {
namespace {

// Visits an object's own components before its children, depth first, which sets the order within
// the lists. An inactive or dying object ends the walk for its whole subtree.
void Walk(const GameObject& object, DrawList& list) {
    if (!object.activeInHierarchy() || object.isDestroying()) {
        return;
    }
    for (const auto& component : object.components()) {
        Component* raw = component.get();
        if (raw->drawnAs() == Component::DrawnAs::Nothing || !raw->enabled()) {
            continue;
        }
        // The tag alone picks the type for the unchecked static_cast, so a component must only
        // claim the kind of the class it really is. A new kind needs its own case here.
        switch (raw->drawnAs()) {
        case Component::DrawnAs::Mesh:
            if (auto* mesh = static_cast<MeshRenderer*>(raw); mesh->mesh) {
                list.meshes.push_back(mesh);
            }
            break;
        case Component::DrawnAs::Line:
            // A line needs two points before there is a segment to draw.
            if (auto* line = static_cast<LineRenderer*>(raw); line->positions.size() >= 2) {
                list.lines.push_back(line);
            }
            break;
        case Component::DrawnAs::Particles:
            if (auto* particles = static_cast<ParticleSystem*>(raw); particles->particleCount() > 0) {
                list.particles.push_back(particles);
            }
            break;
        case Component::DrawnAs::Canvas:
            // Only root canvases are listed; a nested one is left out here.
            if (auto* canvas = static_cast<Canvas*>(raw); canvas->isRootCanvas()) {
                list.canvases.push_back(canvas);
            }
            break;
        case Component::DrawnAs::Settings:
            // The first settings found win. As the active scene is walked first, its settings take
            // precedence over those of the persistent scene.
            if (list.settings == nullptr) {
                list.settings = static_cast<RenderSettings*>(raw);
            }
            break;
        case Component::DrawnAs::Nothing:
            break;
        }
    }
    for (const auto& child : object.children()) {
        Walk(*child, list);
    }
}

} // namespace

void DrawList::Clear() {
    meshes.clear();
    lines.clear();
    particles.clear();
    canvases.clear();
    settings = nullptr;
}

// Clearing comes before the engine check, so without an engine the list ends up empty and holds no
// pointers from an earlier call. Canvases gathered as A, B, C with orders 0, 5, 0 end up as A, C,
// B.
void DrawList::Gather() {
    Clear();
    if (!Engine::HasCurrent()) {
        return;
    }
    auto& scenes = Engine::Current().scenes();
    for (const SceneContent* scene : {&scenes.active(), &scenes.persistent()}) {
        for (const auto& root : scene->roots()) {
            Walk(*root, *this);
        }
    }
    // Stable: canvases of equal order keep their hierarchy order, later ones on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
}

} // namespace Platform::Gles
