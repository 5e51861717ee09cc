/*
 * Judges a frame in two stages: Search lists the scene's mesh renderers that belong to no plane,
 * and Look averages the active planes' positions and tests the segment from the camera to that
 * centre against the listed boxes. Boxes stay in the mesh's own space and are placed with the
 * renderer's current matrix, so moving scenery needs no new measuring. The list and the plane
 * manager are dropped when the scene handle changes; measured boxes are kept.
 */
#include "app/sim/GroupSight.h"

#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/SightLine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace App::Sim {
using namespace Platform;

namespace {

// Objects made during the flight (a wall's crates, bursts) join at the next search.
constexpr int SightLooksPerSearch = 30;

} // namespace

std::pair<Vector3, Vector3> GroupSight::MeshBox(const std::shared_ptr<Mesh>& mesh) {
    auto found = _meshBoxes.find(mesh.get());
    // The key is a bare address, which a new mesh may reuse once the old one is freed, so the weak
    // pointer must still lead to this very mesh.
    if (found != _meshBoxes.end() && found->second.first.lock() == mesh) {
        return found->second.second;
    }
    std::pair<Vector3, Vector3> box{mesh->boundsMin(), mesh->boundsMax()};
    _meshBoxes[mesh.get()] = {mesh, box};
    return box;
}

void GroupSight::Search(SceneContent& scene) {
    _looksSinceSearch = 0;
    if (scene.handle() != _sceneHandle) {
        _sceneHandle = scene.handle();
        _planes = nullptr;
        _scenery.clear();
        _known.clear();
    }
    // Renderers that are gone leave; new ones join. Those already known keep their boxes.
    std::erase_if(_scenery, [](const Scenery& item) { return !item.renderer; });
    // Rebuilt from the survivors, so that a new renderer at a destroyed one's address does not
    // pass for known.
    _known.clear();
    for (const Scenery& item : _scenery) {
        _known.insert(item.renderer.Get());
    }
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (!_planes) {
            _planes = root->GetComponentInChildren<Gameplay::Fly::PlanesManager>();
        }
        for (MeshRenderer* renderer : root->GetComponentsInChildren<MeshRenderer>(true)) {
            if (_known.count(renderer) != 0) {
                continue;
            }
            _known.insert(renderer);
            // A plane's own meshes (its body, the bomb it carries) are what is looked at, not scenery.
            if (renderer->gameObject().GetComponentInParent<Gameplay::Fly::PlaneController>() == nullptr) {
                // No mesh is recorded yet, so the first look that finds one on the renderer
                // fetches its box.
                _scenery.push_back({renderer, nullptr});
            }
        }
    }
}

GroupSight::Frame GroupSight::Look(SceneContent& scene) {
    // A changed handle searches at once; otherwise 29 looks after a search reuse its list and the
    // 30th searches again.
    if (scene.handle() != _sceneHandle || ++_looksSinceSearch >= SightLooksPerSearch) {
        Search(scene);
    }
    Frame frame;
    Camera* camera = Camera::Main();
    if (!_planes || camera == nullptr) {
        return frame;
    }
    Matrix4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    Vector3 centre(0);
    int flying = 0;
    bool inView = false;
    for (const auto& plane : _planes->planeInstances()) {
        if (!plane || !plane->gameObject().activeInHierarchy()) {
            continue; // gone, or taken off at the finish
        }
        Vector3 position = plane->transform().position();
        centre += position;
        ++flying;
        Vector4 clip = viewProjection * Vector4(position, 1);
        // Comparing with w saves the division: at w = 10 an x of -9 is inside and 11 is outside.
        // One plane in view is enough.
        if (clip.w > camera->nearClipPlane() && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w) {
            inView = true;
        }
    }
    if (flying == 0) {
        return frame;
    }
    frame.counted = true;
    frame.offscreen = !inView;
    centre /= float(flying);
    frame.centre = centre;
    Vector3 eye = camera->transform().position();
    for (Scenery& item : _scenery) {
        MeshRenderer* renderer = item.renderer.Get();
        if (renderer == nullptr || !renderer->isActiveAndEnabled() || !renderer->mesh) {
            continue;
        }
        // The item keeps its mesh alive, so an equal pointer means the same mesh and the box still
        // holds.
        if (item.mesh != renderer->mesh) {
            item.mesh = renderer->mesh;
            std::tie(item.low, item.high) = MeshBox(item.mesh);
        }
        const Matrix4& placement = renderer->transform().localToWorldMatrix();
        if (Gameplay::Fly::SightLine::NearPlacedBox(eye, centre, item.low, item.high, placement, 0) &&
            Gameplay::Fly::SightLine::SegmentHitsPlacedBox(eye, centre, item.low, item.high, placement)) {
            // The first hit in list order ends the loop, so the blocker need not be the one
            // nearest the camera.
            frame.hidden = true;
            frame.blocker = &renderer->gameObject();
            break;
        }
    }
    return frame;
}

} // namespace App::Sim
