#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// The error kinds the game distinguishes. Each is thrown to the caller; the frame loop logs
// whatever escapes a callback with its type name and message and goes on.
class NotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NullReferenceException : public std::runtime_error {
public:
    explicit NullReferenceException(
        const std::string& what = "Object reference not set to an instance of an object.")
        : std::runtime_error(what) {}
};

class ArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& parameter)
        : ArgumentException("Value cannot be null. (Parameter '" + parameter + "')") {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

class OverflowException : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Platform
