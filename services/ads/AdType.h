/*
 * Names the kinds of ad by which components are looked up.
 */
#pragma once

#include <cstdint>

namespace Core::Ads {

enum class AdType : int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

} // namespace Core::Ads
