#pragma once

namespace Platform {

// How a tween or sequence repeats: Restart jumps back to the start of every cycle; Yoyo plays the odd
// cycles backwards, so the value goes back and forth.
enum class LoopType { Restart, Yoyo };

} // namespace Platform
