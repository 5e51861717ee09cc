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

void Walk(const GameObject& object, DrawList& list) {
    if (!object.activeInHierarchy() || object.isDestroying()) {
        return;
    }
    for (const auto& component : object.components()) {
        Component* raw = component.get();
        if (!raw->enabled()) {
            continue;
        }
        if (auto* mesh = dynamic_cast<MeshRenderer*>(raw)) {
            if (mesh->mesh) {
                list.meshes.push_back(mesh);
            }
        } else if (auto* line = dynamic_cast<LineRenderer*>(raw)) {
            if (line->positions.size() >= 2) {
                list.lines.push_back(line);
            }
        } else if (auto* particles = dynamic_cast<ParticleSystem*>(raw)) {
            if (particles->particleCount() > 0) {
                list.particles.push_back(particles);
            }
        } else if (auto* canvas = dynamic_cast<Canvas*>(raw)) {
            if (canvas->isRootCanvas()) {
                list.canvases.push_back(canvas);
            }
        } else if (auto* settings = dynamic_cast<RenderSettings*>(raw)) {
            if (list.settings == nullptr) {
                list.settings = settings;
            }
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
