/*
 * Runs the commands that check level and fold plane files or draw a level. RunToolCommand picks
 * the work by the action's text. The two checks share Check, which gathers the files, calls a
 * function given by the command on each, and prints the findings with a line of totals; the
 * preview reads one level and hands it to LevelPreview. File names are resolved by Locate in all
 * three.
 */
#include "app/ToolCommands.h"

#include "app/LevelPreview.h"
#include "content/JsonFiles.h"
#include "content/flight/LevelFile.h"
#include "content/folding/FoldPlaneBuilder.h"
#include "content/folding/FoldPlanesContent.h"
#include "platform/resources/Resources.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

namespace App {

namespace {

namespace fs = std::filesystem;

constexpr const char* LevelsFolder = "Levels";

// Any action other than "fold check" gets the levels folder, which covers both the level check and
// the preview.
fs::path ShippedFolder(const std::string& action) {
    return Platform::Resources::AssetsFolder() /
           (action == "fold check" ? Content::FoldPlanesContent::Folder : LevelsFolder);
}

// The file as named, or among the shipped ones when it is a bare name that is not here.
std::optional<fs::path> Locate(const std::string& name, const fs::path& shipped) {
    // A file in the working folder wins over a shipped one of the same name. A name with a folder,
    // such as "old/a.json", is not looked up among the shipped files. The error code keeps the
    // file system calls from throwing, so an unreachable path counts as not found.
    fs::path path(name);
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        return path;
    }
    if (!path.has_parent_path() && fs::is_regular_file(shipped / path, error)) {
        return shipped / path;
    }
    return std::nullopt;
}

// The 2 has the same value as BadArguments among the exit codes. A broken level and a picture that
// cannot be written end here as well.
int BadArgument(const ToolCommand& command, const std::string& reason) {
    std::fprintf(stderr, "tolvane %s: %s\n", command.action.c_str(), reason.c_str());
    return 2;
}

// Runs `problemsOf` on every file and prints what it finds.
int Check(const ToolCommand& command,
          const std::function<std::vector<std::string>(const fs::path&)>& problemsOf) {
    const fs::path shipped = ShippedFolder(command.action);
    std::vector<fs::path> files;
    std::vector<std::string> problems;
    // A folder that cannot be listed or holds nothing is recorded as a problem; otherwise a check
    // of no files would report success.
    if (command.files.empty()) {
        std::error_code error;
        files = Content::JsonFilesIn(shipped, error);
        if (error) {
            problems.push_back(shipped.string() + ": cannot be listed: " + error.message());
        } else if (files.empty()) {
            problems.push_back(shipped.string() + ": holds no " +
                               (command.action == "fold check" ? "fold plane" : "level") + " files");
        }
    }
    // Every name is resolved before the first file is checked, so one misspelt name ends the
    // command with nothing printed on stdout.
    for (const std::string& name : command.files) {
        auto found = Locate(name, shipped);
        if (!found) {
            return BadArgument(command, name + ": no such file");
        }
        files.push_back(*found);
    }
    // Counts files, while problems counts messages: three messages from one of two files read "3
    // problems in 1 of 2 files".
    size_t broken = 0;
    for (const fs::path& file : files) {
        std::vector<std::string> found = problemsOf(file);
        broken += found.empty() ? 0 : 1;
        problems.insert(problems.end(), found.begin(), found.end());
    }
    for (const std::string& problem : problems) {
        std::printf("%s\n", problem.c_str());
    }
    if (problems.empty()) {
        std::printf("%zu %s checked: no problems\n", files.size(), files.size() == 1 ? "file" : "files");
        return 0;
    }
    std::printf("%zu %s in %zu of %zu %s\n", problems.size(), problems.size() == 1 ? "problem" : "problems",
                broken, files.size(), files.size() == 1 ? "file" : "files");
    return 1;
}

} // namespace

int RunToolCommand(const ToolCommand& command) {
    if (command.action == "level check") {
        return Check(command, [](const fs::path& file) {
            std::vector<std::string> lines;
            for (const auto& problem : Content::Flight::LevelFile::CheckFile(file)) {
                lines.push_back(problem.what());
            }
            return lines;
        });
    }
    if (command.action == "fold check") {
        std::set<int> ids; // a plane id may be taken once over all the files
        // The set is captured by reference because Check calls this once per file; a set made
        // inside would forget the ids of the files before.
        return Check(command, [&ids](const fs::path& file) {
            const std::string source = file.filename().string();
            auto text = Content::FoldPlaneBuilder::ReadText(file);
            if (!text) {
                // An unreadable file becomes one more problem in the list, so the remaining files
                // are still checked.
                return std::vector<std::string>{source + ": cannot be read"};
            }
            return Content::FoldPlaneBuilder::Check(*text, source, ids);
        });
    }
    if (command.action == "level preview") {
        auto file = Locate(command.files.empty() ? "" : command.files.front(), ShippedFolder(command.action));
        if (!file) {
            return BadArgument(command, command.files.front() + ": no such file");
        }
        Content::Flight::LevelDescription level;
        // A broken level is reported before any window or engine is started.
        try {
            level = Content::Flight::LevelFile::Read(*file);
        } catch (const std::exception& broken) {
            return BadArgument(command, broken.what());
        }
        std::string error;
        switch (LevelPreview::Write(level, command.out, command.width, command.height, error)) {
        case LevelPreview::Result::Written:
            std::printf("%s: %s\n", file->filename().string().c_str(), command.out.c_str());
            return 0;
        case LevelPreview::Result::NotWritten:
            return BadArgument(command, error);
        case LevelPreview::Result::NoRenderer:
            // Printed in the same form as BadArgument, but with 1: the arguments were fine and the
            // machine could not draw.
            std::fprintf(stderr, "tolvane %s: %s\n", command.action.c_str(), error.c_str());
            return 1;
        }
    }
    // Reached when the action is none of the three texts compared above.
    return BadArgument(command, "unknown command");
}

} // namespace App
