/*
 * Keeps an object's local placement and derives its world placement from it on demand. Setters
 * write the local values and mark the object and its subtree dirty; the next read rebuilds the
 * matrix, cleaning the ancestors first. World-space setters convert through the parent and end in
 * the local ones. A second, separately cached placement serves drawing and is checked against an
 * epoch shared by all transforms. Tree changes move the owning pointers between the GameObjects'
 * child lists and the scene's roots, then bring placement and activity into line.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/StepInterpolator.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

Transform::Transform() {
    SetReceivesUpdates(false);
}

// Stopping at a dirty node keeps repeated writes cheap: ten moves without a read walk the subtree
// once. That relies on no clean transform ever sitting below a dirty one, which UpdateWorld
// upholds.
void Transform::MarkWorldDirty() {
    if (_worldDirty) {
        // A dirty transform's subtree is dirty already: a clean child always has a clean parent.
        return;
    }
    _worldDirty = true;
    _inverseValid = false;
    ++_placementVersion;
    for (const auto& child : gameObject()._children) {
        child->transform().MarkWorldDirty();
    }
}

// The epoch is raised apart from the dirty mark because the mark returns early on a dirty
// transform. A drawn placement can be cached while the world one is still dirty, and a second
// write must outdate it too.
void Transform::SetLocalPosition(const Vector3& position) {
    PlacementsChanged();
    _localPosition = position;
    MarkWorldDirty();
    OnPlacementChanged();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    PlacementsChanged();
    _localRotation = glm::normalize(rotation);
    MarkWorldDirty();
    OnPlacementChanged();
}

void Transform::SetLocalScale(const Vector3& scale) {
    PlacementsChanged();
    _localScale = scale;
    MarkWorldDirty();
    OnPlacementChanged();
}

// Scale applies first, then rotation, then translation. A local position of (1, 0, 0) under an
// unrotated parent at (10, 0, 0) with scale 2 gives world (12, 0, 0). The rotation is carried as
// its own quaternion, since the matrix mixes it with scale.
void Transform::UpdateWorld() const {
    Matrix4 local = glm::translate(Matrix4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                    glm::scale(Matrix4(1.0f), _localScale);
    if (Transform* up = parent()) {
        _localToWorld = up->localToWorldMatrix() * local;
        _worldRotation = glm::normalize(up->rotation() * _localRotation);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    // Cleared after the parent's matrix was read, and that read cleaned the whole chain above, so
    // a clean child implies clean ancestors.
    _worldDirty = false;
}

bool Transform::DrawnApart() const {
    if (!StepInterpolator::anyLive()) {
        return false;
    }
    for (const Transform* node = this; node != nullptr; node = node->parent()) {
        if (node->_interpolator != nullptr) {
            return true;
        }
    }
    return false;
}

const Matrix4& Transform::drawnLocalToWorldMatrix() const {
    if (!DrawnApart()) {
        return localToWorldMatrix();
    }
    UpdateDrawn();
    return _drawn->toWorld;
}

Quaternion Transform::drawnRotation() const {
    if (!DrawnApart()) {
        return rotation();
    }
    UpdateDrawn();
    return _drawn->rotation;
}

// Works from the local values, not the world matrix, and recurses through the parent's drawn
// getters. A parent that is not drawn apart answers with its simulated placement, which ends the
// recursion.
void Transform::UpdateDrawn() const {
    if (_drawn == nullptr) {
        _drawn = std::make_unique<Drawn>();
    } else if (_drawn->epoch == _placementsEpoch) {
        return;
    }
    Vector3 position = _localPosition;
    Quaternion turn = _localRotation;
    Vector3 scale = _localScale;
    if (_interpolator != nullptr) {
        _interpolator->DrawnLocal(position, turn, scale);
    }
    Matrix4 local =
        glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(turn) * glm::scale(Matrix4(1.0f), scale);
    if (Transform* up = parent()) {
        _drawn->toWorld = up->drawnLocalToWorldMatrix() * local;
        _drawn->rotation = glm::normalize(up->drawnRotation() * turn);
    } else {
        _drawn->toWorld = local;
        _drawn->rotation = turn;
    }
    _drawn->epoch = _placementsEpoch;
}

// The matrix is fetched first so that the inverse is taken from a clean placement; marking dirty
// is what drops the inverse.
const Matrix4& Transform::worldToLocalMatrix() const {
    const Matrix4& placement = localToWorldMatrix();
    if (!_inverseValid) {
        _worldToLocal = glm::inverse(placement);
        _inverseValid = true;
    }
    return _worldToLocal;
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vector3& position) {
    Transform* up = parent();
    SetLocalPosition(up ? up->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    // Called for its side effect: rebuilding the matrix also refreshes the world rotation.
    localToWorldMatrix();
    return _worldRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    Transform* up = parent();
    SetLocalRotation(up ? glm::inverse(up->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Multiplies component by component and ignores rotation. A child turned 90 degrees about z under
// a parent scaled (2, 1, 1) reports (2, 1, 1), although its own x axis lies along the parent's
// unstretched y.
Vector3 Transform::lossyScale() const {
    Vector3 scale = _localScale;
    for (Transform* up = parent(); up != nullptr; up = up->parent()) {
        scale *= up->_localScale;
    }
    return scale;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return Vector3(localToWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Vector3(worldToLocalMatrix() * Vector4(point, 1.0f));
}

// Only rotation applies, so the length is kept whatever the scale.
Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(rotation()) * direction;
}

// The distance is in world units in both modes: under a parent scaled by 2, a step of 1 changes
// the local position by 0.5.
void Transform::Translate(const Vector3& translation, Space relativeTo) {
    Vector3 delta = relativeTo == Space::Self ? TransformDirection(translation) : translation;
    SetPosition(position() + delta);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion turn = Math::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 direction = worldPoint - position();
    // A target at the object's own position gives no direction, so the rotation stays as it was.
    if (glm::length(direction) > 1e-6f) {
        SetRotation(Math::LookRotation(direction, worldUp));
    }
}

Transform* Transform::parent() const {
    GameObject* up = gameObject()._parent;
    return up ? &up->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* node = this;
    while (Transform* up = node->parent()) {
        node = up;
    }
    return const_cast<Transform*>(node);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    if (newParent == parent()) {
        return;
    }
    // Checked before anything is detached, so the throw leaves the tree unchanged.
    if (newParent != nullptr && (newParent == this || newParent->IsChildOf(*this))) {
        throw InvalidOperationException("Cannot make '" + self.name() + "' a child of its own descendant.");
    }
    // Read while the old parent still applies; afterwards these values could not be derived.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    // Take the object out of its current owner.
    std::unique_ptr<GameObject> owned;
    SceneContent* scene = self.scene();
    if (GameObject* oldParent = self._parent) {
        auto& siblings = oldParent->_children;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &self; });
        // Holds ownership between the two lists; the object would be destroyed if its pointer were
        // erased without being moved out.
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = scene->TakeRoot(self);
    }

    if (newParent != nullptr) {
        GameObject& target = newParent->gameObject();
        self._parent = &target;
        self._scene = nullptr;
        target._children.push_back(std::move(owned));
    } else {
        self._parent = nullptr;
        scene->AddRoot(std::move(owned));
    }

    PlacementsChanged();
    if (_interpolator != nullptr) {
        _interpolator->Snap(); // its steps' poses were under the old parent
    }
    _worldDirty = false; // force the mark below to reach the subtree
    MarkWorldDirty();
    // Fields are written directly so that the hook runs once, after all three are final. World
    // scale 2 under a parent of scale 4 becomes local 0.5; on an axis where the parent's scale is
    // zero, the world value is taken unchanged.
    if (worldPositionStays) {
        Transform* up = parent();
        if (up != nullptr) {
            _localPosition = up->InverseTransformPoint(worldPosition);
            _localRotation = glm::normalize(glm::inverse(up->rotation()) * worldRotation);
            Vector3 parentScale = up->lossyScale();
            auto safeDivide = [](float a, float b) { return b == 0.0f ? a : a / b; };
            _localScale = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                           safeDivide(worldScale.z, parentScale.z)};
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
        _worldDirty = false;
        MarkWorldDirty();
    }
    OnPlacementChanged();

    // Activity follows the new parent.
    bool parentActive = self._parent == nullptr || self._parent->_activeInHierarchy;
    // An object whose own flag is off stays inactive under any parent. This step comes last so
    // that whatever it triggers finds the new parent and placement set.
    bool nowActive = parentActive && self._activeSelf;
    if (nowActive != self._activeInHierarchy && Engine::HasCurrent()) {
        auto& engine = Engine::Current();
        if (nowActive) {
            engine.Activate(self);
        } else {
            engine.Deactivate(self, true);
        }
    }
}

int Transform::childCount() const {
    return int(gameObject()._children.size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()._children;
    if (index < 0 || size_t(index) >= children.size()) {
        throw ArgumentOutOfRangeException("Transform child out of bounds: " + std::to_string(index));
    }
    return &children[size_t(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    const GameObject& self = gameObject();
    const auto& siblings = self._parent ? self._parent->_children : self.scene()->roots();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &self) {
            return int(i);
        }
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& self = gameObject();
    auto& siblings = self._parent ? self._parent->_children : self.scene()->_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &self; });
    auto owned = std::move(*it);
    siblings.erase(it);
    // Clamped against the list without the object, so the index is its final position: moving A to
    // 2 in A, B, C, D gives B, C, A, D. Negative values go first, too large ones last.
    size_t at = std::clamp<size_t>(size_t(std::max(index, 0)), 0, siblings.size());
    siblings.insert(siblings.begin() + std::ptrdiff_t(at), std::move(owned));
    OnPlacementChanged();
}

void Transform::SetAsLastSibling() {
    const GameObject& self = gameObject();
    size_t count = self._parent ? self._parent->_children.size() : self.scene()->roots().size();
    SetSiblingIndex(int(count) - 1);
}

// Empty parts are skipped, so an empty path returns this transform. The first child with a
// matching name is taken without backtracking: if two are named A and just the second holds B,
// "A/B" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        const Transform* next = nullptr;
        for (const auto& child : node->gameObject()._children) {
            if (child->name() == part) {
                next = &child->transform();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
    }
    return const_cast<Transform*>(node);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node != nullptr; node = node->parent()) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace Platform
