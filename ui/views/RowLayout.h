#pragma once

#include "platform/engine/Component.h"

namespace UI {

// Lines up the active interface children of its object in a row centred on it, `spacing` canvas units
// apart from centre to centre, in child order. Rows whose children come and go (step markers) stay
// centred without a designer placing each child.
class RowLayout : public Platform::Component {
public:
    float spacing = 100;

    void LateUpdate() override;
};

} // namespace UI
