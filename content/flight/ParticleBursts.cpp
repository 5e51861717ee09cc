/*
 * Copies a BurstLook onto a new ParticleSystem and returns it, so that the owner can keep it and
 * play it when needed.
 */
#include "content/flight/ParticleBursts.h"

#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace Content::Flight {
using namespace Platform;

ParticleSystem& AddBurst(GameObject& object, const BurstLook& look) {
    auto* burst = object.AddComponent<ParticleSystem>();
    burst->duration = look.duration;
    burst->startLifetime = look.lifetime;
    burst->startSpeed = look.speed;
    burst->startSize = look.size;
    burst->startColor = look.color;
    // Same red, green and blue with alpha 0, so the particles fade without changing hue.
    burst->endColor = Color(look.color.r, look.color.g, look.color.b, 0);
    burst->gravityModifier = look.gravity;
    burst->bursts = {{0, look.count}};
    burst->shapeRadius = look.radius;
    return *burst;
}

} // namespace Content::Flight
