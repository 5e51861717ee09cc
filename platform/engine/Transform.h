#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Platform {

class StepInterpolator;

enum class Space { World, Self };

// Placement of a GameObject: local position, rotation and scale relative to the parent, with the world
// placement derived lazily. The parent relation itself belongs to the GameObjects (parents own their
// children); Transform exposes it the way game code expects.
class Transform : public Component {
public:
    Transform();

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position);
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 localEulerAngles() const { return Math::ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale);

    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return Math::ToEuler(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    // World scale, exact without skewing parents.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const { return rotation() * Math::Forward(); }
    Vector3 up() const { return rotation() * Math::Up(); }
    Vector3 right() const { return rotation() * Math::Right(); }

    const Matrix4& localToWorldMatrix() const {
        if (_worldDirty) {
            UpdateWorld();
        }
        return _localToWorld;
    }
    // Kept with the placement: reading it again before the placement changes costs nothing.
    const Matrix4& worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;

    // Moves by `translation` in the object's own axes (Space::Self) or in world axes.
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    // Rotates by Euler angles in degrees about the object's own axes (Space::Self) or world axes.
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Math::Up());

    // Where the object is drawn this frame. The same as the placement above, except under an object moved
    // in fixed steps (a `StepInterpolator` on it or an ancestor): there, that object's local placement is
    // drawn between its last two steps' poses and its children follow it. Only the renderer, and what
    // follows the drawing on screen (badges over objects, shadows), reads these; game rules read the
    // placement above, which the drawn one never changes.
    const Matrix4& drawnLocalToWorldMatrix() const;
    Vector3 drawnPosition() const { return Vector3(drawnLocalToWorldMatrix()[3]); }
    Quaternion drawnRotation() const;
    Vector3 drawnForward() const { return drawnRotation() * Math::Forward(); }
    Vector3 drawnUp() const { return drawnRotation() * Math::Up(); }
    Vector3 drawnRight() const { return drawnRotation() * Math::Right(); }

    // Changes whenever the world placement (or the world scale) may have changed: a reader that keeps
    // what it read with this number needs to read again only when the number differs.
    uint32_t placementVersion() const { return _placementVersion; }

    Transform* parent() const;
    // Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
    // A null parent moves the object to the root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A child by name, or a path of names separated by '/' ("Panel/Buttons/Close"); inactive ones too.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

protected:
    // Called after the local placement changed; RectTransform adds its own invalidation.
    virtual void OnPlacementChanged() {}

private:
    friend class GameObject;
    friend class StepInterpolator;
    void MarkWorldDirty();
    void UpdateWorld() const;
    // Whether this object or an ancestor is drawn apart from its placement.
    bool DrawnApart() const;
    void UpdateDrawn() const;
    // Some placement, or what a drawn placement is made of, changed: drawn placements are made again.
    static void PlacementsChanged() { ++_placementsEpoch; }

    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1, 1, 1};

    mutable Matrix4 _localToWorld{1.0f};
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    mutable Matrix4 _worldToLocal{1.0f};
    mutable bool _worldDirty = true;
    mutable bool _inverseValid = false; // `_worldToLocal` holds the inverse of the clean placement
    // Counts the changes from clean to dirty; reading the placement cleans it, so a change after any
    // read counts.
    uint32_t _placementVersion = 0;

    StepInterpolator* _interpolator = nullptr; // the one that draws this object between steps, if any
    struct Drawn {
        Matrix4 toWorld{1.0f};
        Quaternion rotation{1, 0, 0, 0};
        uint64_t epoch = 0;
    };
    // Made for the objects drawn apart only, on their first drawing; valid while its epoch is current.
    mutable std::unique_ptr<Drawn> _drawn;
    static inline uint64_t _placementsEpoch = 1;
};

} // namespace Platform
