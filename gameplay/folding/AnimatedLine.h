#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

#include <memory>

// Makes a dashed fold-line marker crawl by scrolling its line's texture. Each line gets a material of
// its own when it wakes, so no two lines share an offset. Needs a LineRenderer on the same object.
class AnimatedLine : public Platform::Component {
public:
    // Designer data: texture units per second.
    Platform::Vector2 speed{1, 0};

    void Awake() override;
    void Update() override;

    Platform::Material* material() const { return _material.get(); }

private:
    std::shared_ptr<Platform::Material> _material;
};
