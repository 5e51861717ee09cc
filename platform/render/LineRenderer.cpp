/*
 * Gives a line its own material on demand and measures its length.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/OwnMaterial.h"

namespace Platform {

Material& LineRenderer::material() {
    return OwnMaterial(sharedMaterial, _ownMaterial);
}

float LineRenderer::Length() const {
    float length = 0;
    for (size_t i = 1; i < positions.size(); ++i) {
        length += glm::length(positions[i] - positions[i - 1]);
    }
    // With two points the closing segment would only retrace the first.
    if (loop && positions.size() > 2) {
        length += glm::length(positions.front() - positions.back());
    }
    return length;
}

} // namespace Platform
