#pragma once

#include <string>
#include <vector>

namespace App {

// The designers' commands on level and fold plane files; no game runs, except the preview's renderer.
struct ToolCommand {
    std::string action;             // "level check", "level preview" or "fold check"
    std::vector<std::string> files; // check: the files (none: the shipped ones); preview: the level
    std::string out;                // preview: the PNG to write
    int width = 0;                  // preview: picture size; 0 fits the level's shape
    int height = 0;
};

// `level check [FILES...]`, `fold check [FILES...]`: every problem of every file on stdout, one a line,
// with the messages the game logs when it refuses the file; then a line of totals. 0 when every file is
// sound, 1 when one is not, 2 (one line on stderr) for a file that cannot be found.
// `level preview FILE --out PNG [--size WxH]`: the level drawn from above by the game's renderer; 0 once
// written, 2 for a broken level or an output that cannot be written, 1 without a renderer.
// A file named without a folder that is not in the working folder is looked up among the shipped ones.
int RunToolCommand(const ToolCommand& command);

} // namespace App
