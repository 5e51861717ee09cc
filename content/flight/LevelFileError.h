#pragma once

#include <stdexcept>
#include <string>

namespace Content::Flight {

// A level file that cannot be played: names the file, the field as a JSON path ("rings[3].value"; empty
// for the document as a whole) and the reason.
class LevelFileError : public std::runtime_error {
public:
    LevelFileError(std::string file, std::string field, std::string reason)
        : std::runtime_error(file + ": " + (field.empty() ? "" : field + ": ") + reason),
          _file(std::move(file)), _field(std::move(field)), _reason(std::move(reason)) {}

    const std::string& file() const { return _file; }
    const std::string& field() const { return _field; }
    const std::string& reason() const { return _reason; }

private:
    std::string _file;
    std::string _field;
    std::string _reason;
};

} // namespace Content::Flight
