/*
 * Swaps the shared material for a private copy on first access.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/OwnMaterial.h"

namespace Platform {

Material& MeshRenderer::material() {
    return OwnMaterial(sharedMaterial, _ownMaterial);
}

} // namespace Platform
