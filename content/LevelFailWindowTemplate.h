#pragma once

namespace Content {

// The window shown when the last plane is lost, registered at "Templates/UI/Windows/LevelFailWindow".
void RegisterLevelFailWindow();

} // namespace Content
