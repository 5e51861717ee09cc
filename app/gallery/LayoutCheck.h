#pragma once

#include "platform/render/text/SdfFont.h"

#include <string>
#include <vector>

namespace App::Gallery {

// What the layout check finds wrong on the screen as it is now, as readable lines: an interactive element
// partly off screen or under the banner's strip, two interactive elements overlapping, a text that does
// not fit its box, an image whose sprite is missing. Only what the player can reach counts: elements a
// window covers, or a scroll view has scrolled out of sight, are left alone. `bannerShown` says whether
// the strip at the bottom is taken.
std::vector<std::string> CheckLayout(int screenWidth, int screenHeight, bool bannerShown,
                                     const Platform::SdfFont& font);

} // namespace App::Gallery
