/*
 * Fills the level number into the label's template on each activation, provided that both
 * references are set.
 */
#include "ui/flight/LevelLabel.h"

#include "platform/engine/CompositeFormat.h"
#include "ui/flight/LevelController.h"

namespace Gameplay::Fly {

void LevelLabel::OnEnable() {
    if (label && levelController) {
        label->SetText(Platform::CompositeFormatOf(textTemplate, levelController->LevelId()));
    }
}

} // namespace Gameplay::Fly
