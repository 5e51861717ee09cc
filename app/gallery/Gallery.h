#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace App::Gallery {

// `tolvane gallery DIR [--sizes WxH,...]`: every screen of the game at every size, each size in a game
// of its own (a fresh data folder, an offscreen window), driven from the privacy window through the
// folding, the flight and its windows to the adverts. Writes DIR/<size>/<screen>.png, a contact sheet
// DIR/contact-<size>.png per size and DIR/layout.json: for every size and screen the problems the layout
// check found (an empty list when none). Exit code 0 when no screen has a problem, 1 otherwise.
struct Options {
    std::filesystem::path folder;
    std::vector<std::pair<int, int>> sizes;
    bool single = false; // this process plays one size (the first) and writes its part only
};

// The sizes a gallery takes when none are asked for: portrait phones from 9:16 to 9:21 and a 3:4
// tablet, at the game's own test size too.
std::vector<std::pair<int, int>> DefaultSizes();
// "540x960,1080x2340" into sizes; false on anything malformed.
bool ParseSizes(const std::string& text, std::vector<std::pair<int, int>>& sizes);

// `self` is this program's path, run once per size.
int Run(const Options& options, const std::string& self);

} // namespace App::Gallery
