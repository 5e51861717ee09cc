#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace Platform {

// Draws a mesh with a material at its object's placement. `sharedMaterial` may be shared by many
// renderers (all planes of one skin draw together); `material()` gives this renderer a copy of its own
// on first use, so changing it changes only this one.
class MeshRenderer : public Component {
public:
    MeshRenderer() {
        SetReceivesUpdates(false);
        SetDrawnAs(DrawnAs::Mesh);
    }

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> sharedMaterial = std::make_shared<Material>();

    Material& material();
    bool hasOwnMaterial() const { return _ownMaterial; }

private:
    bool _ownMaterial = false;
};

} // namespace Platform
