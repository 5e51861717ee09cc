#pragma once

#include "content/flight/LevelDescription.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Content::Flight {

// The hazards of the flight levels. Every part that kills a plane carries the tag "Obstacle"; moving
// parts have kinematic bodies so that the physics world follows their tweens and spins.
class ObstacleTemplates {
public:
    // Builds the obstacle under `parent` at the entry's position; it wakes with its parent's tree.
    static Platform::GameObject& Build(Platform::Transform& parent,
                                       const LevelDescription::ObstacleEntry& entry);

    // How far along the flight (x) the obstacle can reach from its position, moving parts included.
    static float Reach(const LevelDescription::ObstacleEntry& entry);

    static Platform::GameObject& Bomb(Platform::Transform& parent, const Platform::Vector3& at, int balloons);
    static Platform::GameObject& Drone(Platform::Transform& parent, const Platform::Vector3& at);
    static Platform::GameObject& RotatingBar(Platform::Transform& parent, const Platform::Vector3& at,
                                             float length, const Platform::Vector3& spin);
    static Platform::GameObject& Levitating(Platform::Transform& parent, const Platform::Vector3& at,
                                            const Platform::Vector3& size, float to, float duration,
                                            int loops);
    static Platform::GameObject& Car(Platform::Transform& parent, const Platform::Vector3& at,
                                     const std::vector<Platform::Vector2>& route, float lap);
};

} // namespace Content::Flight
