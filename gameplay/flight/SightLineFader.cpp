#include "gameplay/flight/SightLineFader.h"

#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/SightLine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Gameplay::Fly {
using namespace Platform;

namespace {

// Meshes made during the flight join at the next search (the planes' own are never scenery).
constexpr int FramesPerSearch = 60;
// The speeds of the camera and the group are measured over this much of the last frames (a frame may
// hold no physics step, or two).
constexpr float SpeedWindow = 0.12f;
// Places along the look ahead where the line is tested.
constexpr int LookSteps = 8;

} // namespace

void SightLineFader::Start() {
    Search();
}

void SightLineFader::OnDestroy() {
    // Whatever is still faded is the scene's to drop with it; nothing to give back.
    _items.clear();
}

int SightLineFader::hiddenCount() const {
    return int(
        std::count_if(_items.begin(), _items.end(), [](const Item& item) { return item.switchedOff; }));
}

void SightLineFader::Search() {
    _framesSinceSearch = 0;
    std::erase_if(_items, [](const Item& item) { return !item.renderer; });
    _known.clear();
    for (const Item& item : _items) {
        _known.insert(item.renderer.Get());
    }
    SceneContent* scene = gameObject().scene();
    if (scene == nullptr) {
        return;
    }
    for (GameObject* root : scene->GetRootGameObjects()) {
        for (MeshRenderer* renderer : root->GetComponentsInChildren<MeshRenderer>(true)) {
            if (!_known.insert(renderer).second) {
                continue;
            }
            if (renderer->gameObject().GetComponentInParent<PlaneController>() == nullptr) {
                Item item;
                item.renderer = renderer;
                _items.push_back(std::move(item));
            }
        }
    }
}

int SightLineFader::Judge(Item& item, const Vector3& eye, const Vector3& centre, const Vector3& eyeVelocity,
                          const Vector3& groupVelocity, float travel, float front) {
    MeshRenderer& renderer = *item.renderer.Get();
    if (item.mesh != renderer.mesh) {
        item.mesh = renderer.mesh;
        auto found = _meshBoxes.find(item.mesh.get());
        if (found == _meshBoxes.end() || found->second.first.lock() != item.mesh) {
            found =
                _meshBoxes
                    .insert_or_assign(item.mesh.get(),
                                      std::pair{std::weak_ptr<Mesh>(item.mesh),
                                                std::pair{item.mesh->boundsMin(), item.mesh->boundsMax()}})
                    .first;
        }
        std::tie(item.low, item.high) = found->second.second;
        item.radius = glm::length(item.high - item.low) / 2;
        item.placed = false;
    }
    // Most of the scenery stands still: what its placement gives is worked out once.
    const Transform& placedBy = renderer.transform();
    const Matrix4& placement = placedBy.localToWorldMatrix();
    if (!item.placed || item.placementVersion != placedBy.placementVersion()) {
        item.placed = true;
        item.inverted = false;
        item.placementVersion = placedBy.placementVersion();
        item.scale = {glm::length(Vector3(placement[0])), glm::length(Vector3(placement[1])),
                      glm::length(Vector3(placement[2]))};
        item.worldRadius = item.radius * std::max({item.scale.x, item.scale.y, item.scale.z});
        item.middle = Vector3(placement * Vector4((item.low + item.high) / 2.0f, 1));
    }
    const Vector3& scale = item.scale;
    const float reach = item.worldRadius + margin;
    const Vector3& middle = item.middle;
    // Wholly ahead of the front plane: the player has yet to meet it.
    if (glm::dot(middle - _groupPosition, _flightDirection) - reach > front + frontSlack) {
        return 0;
    }
    // Far off the line along an axis is farther from it than that (with room for rounding), and most of
    // the scenery is far behind the camera or ahead of the group.
    const float near = reach + travel;
    float gap = 0;
    for (int axis = 0; axis < 3; ++axis) {
        gap = std::max({gap, std::min(eye[axis], centre[axis]) - middle[axis],
                        middle[axis] - std::max(eye[axis], centre[axis])});
    }
    if (gap > near * 1.001f + 0.01f || SightLine::DistanceToSegment(middle, eye, centre) > near) {
        return 0;
    }
    // The line and its motion in the mesh's own frame (the placement is affine: a segment stays one).
    if (!item.inverted) {
        item.inverted = true;
        item.toLocal = glm::inverse(placement);
    }
    const Matrix4& toLocal = item.toLocal;
    const Vector3 from = Vector3(toLocal * Vector4(eye, 1));
    const Vector3 to = Vector3(toLocal * Vector4(centre, 1));
    if (SightLine::SegmentHitsBox(from, to, item.low, item.high)) {
        return 2;
    }
    const Vector3 fromVelocity = Vector3(toLocal * Vector4(eyeVelocity, 0));
    const Vector3 toVelocity = Vector3(toLocal * Vector4(groupVelocity, 0));
    Vector3 grow;
    for (int axis = 0; axis < 3; ++axis) {
        grow[axis] = scale[axis] > 1e-6f ? margin / scale[axis] : 0;
    }
    for (int step = 1; step <= LookSteps; ++step) {
        const float ahead = lookAhead * float(step) / float(LookSteps);
        if (SightLine::SegmentHitsBox(from + fromVelocity * ahead, to + toVelocity * ahead, item.low - grow,
                                      item.high + grow)) {
            return 1;
        }
    }
    return 0;
}

void SightLineFader::Show(Item& item, float fade) {
    MeshRenderer& renderer = *item.renderer.Get();
    if (!item.touched) {
        item.touched = true;
        item.color = renderer.material().color();
    }
    item.fade = fade;
    if (fade <= 0) {
        if (!item.switchedOff) {
            item.switchedOff = true;
            renderer.SetEnabled(false);
        }
        return;
    }
    if (item.switchedOff) {
        item.switchedOff = false;
        renderer.SetEnabled(true);
    }
    Color color = item.color;
    color.a *= fade;
    renderer.material().SetColor(color);
}

void SightLineFader::LateUpdate() {
    if (++_framesSinceSearch >= FramesPerSearch) {
        Search();
    }
    if (!planesManager || !view) {
        return;
    }
    const SightLine::Group group = SightLine::FlyingPlanes(*planesManager);
    const float now = Time::time();
    const Vector3 eye = view->transform().position();
    const Vector3 mount = planesManager->transform().position();
    _samples.push_back({now, eye, mount});
    std::erase_if(_samples, [&](const Sample& sample) { return sample.time < now - SpeedWindow; });
    Vector3 eyeVelocity{0, 0, 0};
    Vector3 groupVelocity{0, 0, 0};
    if (_samples.front().time < now) {
        const float span = now - _samples.front().time;
        eyeVelocity = (eye - _samples.front().eye) / span;
        groupVelocity = (mount - _samples.front().group) / span;
    }
    // How far along the flight the front plane is, from the group's own point.
    _groupPosition = mount;
    _flightDirection = glm::normalize(planesManager->transform().TransformDirection(Math::Right()));
    float front = std::numeric_limits<float>::lowest();
    for (const auto& plane : planesManager->planeInstances()) {
        if (plane && plane->gameObject().activeInHierarchy()) {
            front =
                std::max(front, glm::dot(plane->transform().position() - _groupPosition, _flightDirection));
        }
    }

    const float frame = Time::deltaTime();
    // How far the line may move over the look ahead.
    const float travel = std::max(glm::length(eyeVelocity), glm::length(groupVelocity)) * lookAhead;
    for (Item& item : _items) {
        MeshRenderer* renderer = item.renderer.Get();
        if (renderer == nullptr || !renderer->mesh || !renderer->gameObject().activeInHierarchy() ||
            (!renderer->enabled() && !item.switchedOff)) {
            continue;
        }
        const int verdict =
            group.flying > 0 ? Judge(item, eye, group.centre, eyeVelocity, groupVelocity, travel, front) : 0;
        if (verdict == 2) {
            Show(item, 0);
        } else if (verdict == 1) {
            Show(item, fadeOutDuration > 0 ? std::max(0.0f, item.fade - frame / fadeOutDuration) : 0.0f);
        } else if (item.fade < 1) {
            Show(item, fadeInDuration > 0 ? std::min(1.0f, item.fade + frame / fadeInDuration) : 1.0f);
        }
    }
}

} // namespace Gameplay::Fly
