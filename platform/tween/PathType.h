#pragma once

namespace Platform {

// How a path tween joins its points: straight segments, or a Catmull-Rom curve through every point.
enum class PathType { Linear, CatmullRom };

} // namespace Platform
