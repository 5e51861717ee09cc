#include "app/sim/GroupSight.h"

#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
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

std::pair<Vector3, Vector3> GroupSight::WorldBox(const Vector3& low, const Vector3& high,
                                                 const Matrix4& placement) {
    Vector3 worldLow(std::numeric_limits<float>::max());
    Vector3 worldHigh(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 local{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
        Vector3 world = Vector3(placement * Vector4(local, 1));
        worldLow = glm::min(worldLow, world);
        worldHigh = glm::max(worldHigh, world);
    }
    return {worldLow, worldHigh};
}

bool GroupSight::SegmentHitsBox(const Vector3& from, const Vector3& to, const Vector3& low,
                                const Vector3& high) {
    float enter = 0;
    float leave = 1;
    Vector3 along = to - from;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(along[axis]) < 1e-6f) {
            if (from[axis] < low[axis] || from[axis] > high[axis]) {
                return false;
            }
            continue;
        }
        float a = (low[axis] - from[axis]) / along[axis];
        float b = (high[axis] - from[axis]) / along[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

std::pair<Vector3, Vector3> GroupSight::MeshBox(const std::shared_ptr<Mesh>& mesh) {
    auto found = _meshBoxes.find(mesh.get());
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
                _scenery.push_back({renderer, nullptr});
            }
        }
    }
}

GroupSight::Frame GroupSight::Look(SceneContent& scene) {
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
        if (item.mesh != renderer->mesh) {
            item.mesh = renderer->mesh;
            std::tie(item.low, item.high) = MeshBox(item.mesh);
        }
        auto [low, high] = WorldBox(item.low, item.high, renderer->transform().localToWorldMatrix());
        if (SegmentHitsBox(eye, centre, low, high)) {
            frame.hidden = true;
            frame.blocker = &renderer->gameObject();
            break;
        }
    }
    return frame;
}

} // namespace App::Sim
