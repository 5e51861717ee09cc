#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Platform::Nrbf {

// A stream that cannot be read as the graph it claims to be: damaged, cut short, or holding classes the
// reader does not accept. Names the byte offset where reading stopped and the reason, in one line.
class SaveFileError : public std::runtime_error {
public:
    SaveFileError(size_t offset, const std::string& reason)
        : std::runtime_error("offset " + std::to_string(offset) + ": " + reason), _offset(offset),
          _reason(reason) {}

    size_t offset() const { return _offset; }
    const std::string& reason() const { return _reason; }

private:
    size_t _offset;
    std::string _reason;
};

} // namespace Platform::Nrbf
