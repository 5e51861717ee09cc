#pragma once

#include "platform/engine/Template.h"

#include <string>

namespace Gameplay::Folding {

// The template of one fold plane: it builds the sheet with its flaps and steps under a root that carries
// a FoldPlane with the same plane id. The id is readable without building the sheet, so the fold state
// can list the pool's planes at start-up.
class FoldPlaneTemplate : public Platform::Template {
public:
    FoldPlaneTemplate(int planeId, std::string name, Build build)
        : Template(std::move(name), std::move(build)), _planeId(planeId) {}

    int PlaneId() const { return _planeId; }

private:
    int _planeId;
};

} // namespace Gameplay::Folding
