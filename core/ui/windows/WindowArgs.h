/*
 * Carries the arguments a window is opened with, as a list of values whose kinds are checked at
 * run time rather than by the compiler. The caller's values convert implicitly into elements, and
 * the window reads them by position through Get, which checks the index first and the kind second.
 * Reading converts nothing, so caller and window must agree on both the order and the exact types.
 */
#pragma once

#include "platform/engine/Exceptions.h"
#include "platform/engine/TypeName.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace Core::UI::Windows {

// One loosely typed window argument: nothing, an integer, a boolean, an enumeration value, a text or
// a callback. Windows read the positions they expect with their exact types; anything else is an
// invalid-cast error.
class WindowArg {
public:
    // Keeps the enumeration's type beside its number, so that equal numbers from two enumerations
    // do not pass for each other.
    struct EnumValue {
        std::type_index type;
        int32_t value;
    };

    WindowArg() = default;
    WindowArg(std::nullptr_t) {}
    WindowArg(int value) : _value(value) {}
    WindowArg(bool value) : _value(value) {}
    // Without this overload a string literal would become a boolean: pointer to bool is a standard
    // conversion and wins over the user-defined one to std::string.
    WindowArg(const char* value) : _value(std::string(value)) {}
    WindowArg(std::string value) : _value(std::move(value)) {}
    WindowArg(std::function<void()> value) : _value(std::move(value)) {}
    template <class E>
    requires std::is_enum_v<E> WindowArg(E value)
        : _value(EnumValue{std::type_index(typeid(E)), static_cast<int32_t>(value)}) {}

    bool IsNothing() const { return std::holds_alternative<std::monostate>(_value); }

    template <class T>
    T As() const {
        if constexpr (std::is_enum_v<T>) {
            const auto* boxed = std::get_if<EnumValue>(&_value);
            if (boxed == nullptr || boxed->type != std::type_index(typeid(T))) {
                throw Fail<T>();
            }
            return static_cast<T>(boxed->value);
        } else if constexpr (std::is_same_v<T, std::function<void()>>) {
            // An omitted callback reads as an empty function, not as an error, so the window must
            // test it before calling it.
            if (IsNothing()) {
                return {};
            }
            const auto* callback = std::get_if<std::function<void()>>(&_value);
            if (callback == nullptr) {
                throw Fail<T>();
            }
            return *callback;
        } else {
            // An argument made from the integer 1 holds int, so reading it as bool throws instead
            // of giving true.
            const auto* value = std::get_if<T>(&_value);
            if (value == nullptr) {
                throw Fail<T>();
            }
            return *value;
        }
    }

private:
    template <class T>
    static Platform::InvalidCastException Fail() {
        return Platform::InvalidCastException("Specified cast is not valid: the window argument is not a " +
                                              Platform::TypeName<T>() + ".");
    }

    std::variant<std::monostate, int, bool, EnumValue, std::string, std::function<void()>> _value;
};

// An ordered argument list; reading past its end is an argument-out-of-range error.
class WindowArgs {
public:
    WindowArgs() = default;
    WindowArgs(std::initializer_list<WindowArg> args) : _args(args) {}

    size_t size() const { return _args.size(); }
    const WindowArg& operator[](size_t index) const {
        // The index is unsigned, so a negative one wraps to a huge value and fails here too.
        if (index >= _args.size()) {
            throw Platform::ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than the size of the collection.");
        }
        return _args[index];
    }
    template <class T>
    T Get(size_t index) const {
        return (*this)[index].As<T>();
    }

private:
    std::vector<WindowArg> _args;
};

} // namespace Core::UI::Windows
