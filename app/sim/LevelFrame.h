#pragma once

#include "content/flight/LevelDescription.h"
#include "content/flight/LevelFile.h"

#include <algorithm>
#include <cmath>

namespace App::Sim {

// The stretch of ground a picture of the whole level from above covers: from a little before the start
// to past the finish gate along the flight (x), and across it (z) the lanes, the finish posts and
// whatever moves out of them. The preview and the report's map share it, so that they line up.
struct LevelFrame {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;

    float length() const { return maxX - minX; }
    float width() const { return maxZ - minZ; }

    static LevelFrame Of(const Content::Flight::LevelDescription& level) {
        float reach = Content::Flight::LevelFile::LaneLimit + 8;
        for (const auto& obstacle : level.obstacles) {
            for (const auto& point : obstacle.route) {
                reach = std::max(reach, std::abs(obstacle.position.z + point.y) + 4);
            }
        }
        float start = level.points.empty() ? 0 : std::min(0.0f, level.points.front().x);
        return {start - 20, level.finish.x + 30, -reach, reach};
    }
};

} // namespace App::Sim
