#include "gameplay/flight/GroupFocus.h"

#include "gameplay/flight/CameraRigs.h"
#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Gameplay::Fly {
using namespace Platform;

Vector3 GroupFocus::FocusFor(const std::vector<Vector3>& planes, float fieldOfView, float aspect) const {
    if (planes.empty()) {
        return {0, 0, 0};
    }
    float front = std::numeric_limits<float>::lowest();
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (const Vector3& plane : planes) {
        front = std::max(front, plane.x);
        left = std::min(left, plane.z);
        right = std::max(right, plane.z);
    }
    const float middle = (left + right) / 2;
    const float look = pitch * Math::Deg2Rad;
    const float halfHeight = std::max(fieldOfView / 2 - margin, 1.0f) * Math::Deg2Rad;
    const float halfWidth =
        std::max(std::atan(std::tan(fieldOfView / 2 * Math::Deg2Rad) * aspect) - margin * Math::Deg2Rad,
                 Math::Deg2Rad);
    // The nearest a plane may fly to the camera (measured along the flight) before it drops under the
    // view's lower edge.
    const float nearest = above / std::tan(std::min(halfHeight + look, 89 * Math::Deg2Rad));
    const float tanHalfWidth = std::tan(halfWidth);
    const float rise = above * std::sin(look);
    const float cosLook = std::cos(look);
    float along = front;
    for (const Vector3& plane : planes) {
        // Sideways, a plane fits when its depth along the view reaches its offset over the half width.
        const float sideways = std::abs(plane.z - middle) / tanHalfWidth;
        const float wide = (sideways - rise) / cosLook;
        const float distance = std::max(nearest, wide);
        along = std::min(along, plane.x + behind - distance);
    }
    return {along, 0, middle};
}

void GroupFocus::FixedUpdate() {
    Transform* mount = transform().parent();
    if (!planesManager || mount == nullptr) {
        return;
    }
    _places.clear();
    for (const auto& plane : planesManager->planeInstances()) {
        if (plane && plane->gameObject().activeInHierarchy()) {
            _places.push_back(mount->InverseTransformPoint(plane->transform().position()));
        }
    }
    if (_places.empty()) {
        return; // the last plane is gone or home: the camera stays on the last point
    }
    float fieldOfView = view ? view->fieldOfView() : 60;
    if (viewController) {
        // While the view narrows after a loss, frame for where it is going.
        fieldOfView = std::min(fieldOfView, viewController->FieldOfViewFor(planesManager->PlanesCount()));
    }
    transform().SetLocalPosition(FocusFor(_places, fieldOfView, view ? view->aspect() : 9.0f / 16.0f));
}

} // namespace Gameplay::Fly
