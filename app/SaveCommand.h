#pragma once

#include <string>

namespace App {

// `tolvane save dump|check|rewrite`: save files without the game running.
struct SaveCommand {
    std::string action; // "dump", "check" or "rewrite"
    std::string input;
    std::string output; // rewrite only
};

// Runs the command: 0 when it did its work; 1 (with one line on stderr naming the file and what is
// wrong) when the input is not a readable save or the output cannot be written.
//   dump FILE        the graph as canonical JSON on stdout (any classes; see Platform::Net::GraphJson)
//   check FILE       whether the file reads as the game's save
//   rewrite IN OUT   reads IN into the game's containers, as the start-up does (a missing container is
//                    made fresh), and writes them to OUT as the game saves them
int RunSaveCommand(const SaveCommand& command);

} // namespace App
