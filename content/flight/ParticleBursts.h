#pragma once

#include "platform/engine/Math.h"

namespace Platform {
class GameObject;
class ParticleSystem;
} // namespace Platform

namespace Content::Flight {

// One burst of particles thrown out of a small sphere, fading out in its own colour: the look every hit,
// crash and puff of the flight scene is made of. Played by its owner (a hazard, a plane, a crate).
struct BurstLook {
    float duration = 0.6f; // seconds
    float lifetime = 0.6f; // of each particle, seconds
    float speed = 6;
    float size = 0.2f;
    Platform::Color color = Platform::Color::White();
    int count = 20;
    float radius = 0.2f; // the sphere the particles start in
    float gravity = 0;   // gravity modifier
};

Platform::ParticleSystem& AddBurst(Platform::GameObject& object, const BurstLook& look);

} // namespace Content::Flight
