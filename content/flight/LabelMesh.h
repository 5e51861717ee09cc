#pragma once

#include "platform/render/Mesh.h"

#include <memory>
#include <string_view>

namespace Content::Flight {

// Ring labels drawn as solid segment glyphs, so that a value reads in the 3D world where no canvas
// reaches. Knows the digits and "+", "-", "x", "/" and "÷"; anything else leaves a blank cell.
class LabelMesh {
public:
    // The text laid out along +x from the origin, centred on it, glyphs `height` tall along +y and
    // facing -z.
    static std::shared_ptr<Platform::Mesh> Build(std::string_view text, float height);
};

} // namespace Content::Flight
