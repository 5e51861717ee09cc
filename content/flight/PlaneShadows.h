#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <vector>

namespace Platform {
class MeshRenderer;
}

namespace Gameplay::Fly {
class PlanesManager;
}

namespace Content::Flight {

// A soft shadow on the ground or the water for every flying plane, so that the group's lane reads from
// the chase camera: the plane's own outline, flattened and dark, in the plane's lane. The shadows fall
// forward, as from a sun ahead of the group, where the chase camera sees them just under the group (the
// ground straight below the planes is out of its frame). All shadows share a mesh and a material, so
// they draw together.
class PlaneShadows : public Platform::Component {
public:
    Platform::Ref<Gameplay::Fly::PlanesManager> planesManager;
    std::shared_ptr<Platform::Mesh> mesh; // the plane's mesh
    float height = 0.25f;                 // world y of the shadows: just over the water and the fields
    float size = 1.3f;                    // scale of the outline, a little over the plane's own
    float sunElevation = 30;              // degrees over the horizon of the sun ahead

    void Awake() override;
    void LateUpdate() override;

private:
    std::shared_ptr<Platform::Material> _material;
    std::vector<Platform::Ref<Platform::MeshRenderer>> _shadows;
};

} // namespace Content::Flight
