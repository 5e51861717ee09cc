#pragma once

namespace Content {

// The window that hands over a newly won skin, registered at
// "Templates/UI/Windows/PlaneUnlockedWindow".
void RegisterPlaneUnlockedWindow();

} // namespace Content
