#pragma once

#include "content/folding/FoldPlaneData.h"

#include <string>

namespace Content {

// Reads one fold plane file. Malformed JSON, a missing member or a member of the wrong kind is a
// FormatException naming `source` and the member; what the data means is the validator's business.
class FoldPlaneReader {
public:
    static FoldPlaneData Read(const std::string& text, const std::string& source);
};

} // namespace Content
