#pragma once

namespace Content {

// "NoAdsWindow": opened by the "No Ads" corner button. The game sells nothing, so the window says that
// ad removal is not available in this build, and closes.
void RegisterNoAdsWindow();

constexpr const char* NoAdsWindowName = "NoAdsWindow";

} // namespace Content
