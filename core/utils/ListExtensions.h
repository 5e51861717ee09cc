#pragma once

#include "platform/engine/Exceptions.h"
#include "platform/engine/Random.h"

#include <string>
#include <vector>

namespace Core::Utils {

class ListExtensions {
public:
    // An element picked uniformly with the engine's random generator. An empty list is an
    // argument-out-of-range error.
    template <class T>
    static const T& Random(const std::vector<T>& list) {
        if (list.empty()) {
            throw Platform::ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than the size of the collection. "
                "(Parameter 'index')");
        }
        return list[size_t(Platform::Random::Range(0, int(list.size())))];
    }
    template <class T>
    static T& Random(std::vector<T>& list) {
        return const_cast<T&>(Random(static_cast<const std::vector<T>&>(list)));
    }
};

} // namespace Core::Utils
