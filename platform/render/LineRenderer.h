#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

#include <memory>
#include <vector>

namespace Platform {

// A strip through points, drawn with a material whose texture repeats along it (dashed markers scroll
// it through the material's texture offset).
class LineRenderer : public Component {
public:
    LineRenderer() {
        SetReceivesUpdates(false);
        SetDrawnAs(DrawnAs::Line);
    }

    std::vector<Vector3> positions;
    bool useWorldSpace = false; // otherwise the points are in the object's own space
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    // Texture repeats per world unit along the line.
    float textureTiling = 1;
    std::shared_ptr<Material> sharedMaterial = std::make_shared<Material>();

    // The line's own material, copied from the shared one on first use.
    Material& material();
    float Length() const;

private:
    bool _ownMaterial = false;
};

} // namespace Platform
