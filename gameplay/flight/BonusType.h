#pragma once

#include <cstdint>

namespace Gameplay::Fly {

// What a ring does to the plane count c with its value b.
enum class BonusType : int32_t {
    Add = 0,      // c + b
    Subtract = 1, // c - b
    Multiply = 2, // c * b
    Divide = 3,   // c / b, truncating toward zero
};

} // namespace Gameplay::Fly
