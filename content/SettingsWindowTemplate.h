#pragma once

namespace Content {

// The settings dialog (sound and vibration switches), registered at
// "Templates/UI/Windows/SettingsWindow".
void RegisterSettingsWindow();

} // namespace Content
