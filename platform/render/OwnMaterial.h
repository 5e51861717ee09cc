#pragma once

#include "platform/render/Material.h"

#include <memory>

namespace Platform {

// Gives a renderer a material of its own on first use: a copy of the shared one, so that changing it
// changes nothing else.
inline Material& OwnMaterial(std::shared_ptr<Material>& shared, bool& own) {
    if (!own || !shared) {
        auto copy = std::make_shared<Material>();
        if (shared) {
            copy->SetColor(shared->color());
            copy->SetMainTextureOffset(shared->mainTextureOffset());
        }
        shared = std::move(copy);
        own = true;
    }
    return *shared;
}

} // namespace Platform
