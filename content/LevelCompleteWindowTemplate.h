#pragma once

namespace Content {

// The reward screen after a won level, registered at "Templates/UI/Windows/LevelCompleteWindow".
// Scripts reach its buttons as "LevelCompleteWindow/continueGroup/continueButton" and
// "LevelCompleteWindow/bonusButton".
void RegisterLevelCompleteWindow();

} // namespace Content
