/*
 * Plays the levels for each pair of strength and seed by starting this program again as child
 * processes, then turns their JSON lines into a text table and, when asked, an HTML report.
 * RunSweep reads the level files first, because their count tells each child how many levels to
 * play. PlaySweep keeps up to `jobs` children going and waits on their pipes in one thread, moving
 * whole lines from a pipe to that child's entry in `runs`. A run is over when its pipe closes; its
 * process is then reaped and its folder removed. Table and report are written after the last run.
 */
#include "app/sim/Sweep.h"

#include "app/sim/ProgressLine.h"
#include "app/sim/SweepTable.h"
#include "content/flight/FlightScene.h"
#include "content/flight/LevelFileError.h"
#include "content/flight/LevelLibrary.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace App::Sim {
namespace fs = std::filesystem;

namespace {

// Set by the signal handler and read by the loop in PlaySweep. A handler may do very little, so
// the cleanup is left to the loop.
std::atomic<bool> interrupted{false};

void OnInterrupt(int) {
    interrupted = true;
}

// A run under way: its child process, the pipe its JSON lines come through and its own folder.
struct Child {
    size_t run = 0;
    pid_t pid = -1;
    int output = -1;
    fs::path folder;
    std::string pending; // a line not yet ended
};

// The shortest text that reads back as the same double, so a child plays at exactly the strength
// asked for.
std::string Strength(double policy) {
    return fmt::format("{}", policy);
}

// The last line the run wrote to its log, as the reason it stopped short.
std::string LastLogLine(const fs::path& log) {
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            last = line;
        }
    }
    return last;
}

fs::path MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tolvane-sweep-XXXXXX").string();
    // mkdtemp writes the final name over the X letters, so it needs the string's own buffer and
    // not a constant.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder: " + std::string(std::strerror(errno)));
    }
    return pattern;
}

Child Spawn(const SweepOptions& options, const SweepRun& run, size_t index, int levels,
            const fs::path& root) {
    Child child;
    child.run = index;
    child.folder = root / fmt::format("run-{}", index);
    fs::create_directories(child.folder);
    std::vector<std::string> args{"tolvane",     "sim",
                                  "--json",      "--move-on",
                                  "--seed",      std::to_string(run.seed),
                                  "--policy",    Strength(run.policy),
                                  "--levels",    std::to_string(levels),
                                  "--data-dir",  (child.folder / "data").string(),
                                  "--log-level", "warning"};
    if (!options.ads.empty()) {
        args.insert(args.end(), {"--ads", options.ads});
    }
    // argv points into the strings of `args`, so `args` must be complete by now and stay unchanged
    // until the spawn.
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int pipeEnds[2];
    // Close-on-exec keeps both ends out of the children; only the copy made on the child's stdout
    // below stays open there. Otherwise a sibling could inherit the write end, and this pipe would
    // not report its end until that sibling had exited too.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe: " + std::string(std::strerror(errno)));
    }
    std::string log = (child.folder / "log.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::string executable = options.executable.string();
    // Ctrl-C reaches the runs too (they share the terminal's process group) and ends them.
    int error = posix_spawn(&child.pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go as well, or read would never return 0 after the child has
    // ended.
    close(pipeEnds[1]);
    if (error != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + executable + ": " + std::strerror(error));
    }
    child.output = pipeEnds[0];
    return child;
}

// Takes the run's finished lines out of `child.pending`: level lines and the summary.
void TakeLines(Child& child, SweepRun& run, int& levelsDone) {
    // A read can stop in the middle of a line. When one whole line and half of the next have
    // arrived, the first is taken and the half waits in `pending` for the rest.
    size_t end;
    while ((end = child.pending.find('\n')) != std::string::npos) {
        std::string line = child.pending.substr(0, end);
        child.pending.erase(0, end + 1);
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (!parsed.is_object()) {
            continue; // not one of the run's lines
        }
        if (parsed.value("summary", false)) {
            run.summary = std::move(parsed);
        } else {
            run.levels.push_back(std::move(parsed));
            ++levelsDone;
        }
    }
}

// Called once per child, when its pipe has ended or it was told to stop, since a pipe can be
// closed and a process reaped only once. The log has to be read before the folder goes.
void Finish(Child& child, SweepRun& run) {
    close(child.output);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Exit code 0 is not enough: the summary line must have arrived too. A run killed by a signal
    // gets code -1 and so does not count as finished.
    run.finished = code == 0 && !run.summary.is_null();
    if (!run.finished) {
        std::string last = LastLogLine(child.folder / "log.txt");
        std::string how = WIFSIGNALED(status) ? fmt::format("stopped by signal {}", WTERMSIG(status))
                                              : fmt::format("exit {}", code);
        run.error = last.empty() ? how : how + ": " + last;
    }
    std::error_code ignored;
    fs::remove_all(child.folder, ignored);
}

} // namespace

void SweepOptions::ParseSeeds(const std::string& text, uint32_t& first, uint32_t& last) {
    auto number = [&](const std::string& part) {
        // At most 10 digits, so stoull cannot overflow and the 32-bit check below sees the true
        // value. The digit test also refuses a second dash: in 1-2-3 the last part is 2-3.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || part.size() > 10) {
            throw std::invalid_argument("expected seeds as FIRST-LAST or one seed, not \"" + text + "\"");
        }
        unsigned long long value = std::stoull(part);
        if (value > 0xffffffffull) {
            throw std::invalid_argument("seed " + part + " is past 4294967295");
        }
        return uint32_t(value);
    };
    size_t dash = text.find('-');
    first = number(text.substr(0, dash));
    last = dash == std::string::npos ? first : number(text.substr(dash + 1));
    if (last < first) {
        throw std::invalid_argument("the last seed comes before the first in \"" + text + "\"");
    }
    // The order was checked above, so this unsigned difference cannot wrap. 1-10000 gives 9999 and
    // passes; 1-10001 gives 10000 and is refused.
    if (last - first >= 10000) {
        throw std::invalid_argument("more than 10000 seeds in \"" + text + "\"");
    }
}

std::vector<double> SweepOptions::ParsePolicies(const std::string& text) {
    std::vector<double> policies;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        char* end = nullptr;
        errno = 0;
        double value = part.empty() ? NAN : std::strtod(part.c_str(), &end);
        // The range is tested as a negation so that NaN, which strtod reads from the text nan,
        // fails it. `end` must reach the end of the part, which refuses 0.5x.
        if (part.empty() || end != part.c_str() + part.size() || errno != 0 || !(value >= 0 && value <= 1)) {
            throw std::invalid_argument("expected strengths from 0 to 1 separated by commas, not \"" + text +
                                        "\"");
        }
        if (std::find(policies.begin(), policies.end(), value) != policies.end()) {
            throw std::invalid_argument("strength " + part + " given twice");
        }
        policies.push_back(value);
    }
    // getline yields no empty part after a final comma, so a trailing comma has to be caught here.
    // The empty check comes first because back() needs a text that is not empty.
    if (policies.empty() || text.back() == ',') {
        throw std::invalid_argument("expected strengths from 0 to 1 separated by commas, not \"" + text +
                                    "\"");
    }
    return policies;
}

std::vector<SweepRun> PlaySweep(const SweepOptions& options, int levels) {
    std::vector<SweepRun> runs;
    for (double policy : options.policies) {
        // The counter has 64 bits: with a last seed of 4294967295 a 32-bit one would wrap to 0 and
        // the loop would never end.
        for (uint64_t seed = options.firstSeed; seed <= options.lastSeed; ++seed) {
            runs.push_back({uint32_t(seed), policy, {}, nullptr, false, ""});
        }
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one.
    int jobs = options.jobs > 0 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    fs::path root = MakeTempFolder();
    auto previous = std::signal(SIGINT, OnInterrupt);
    ProgressLine progress(stderr, "runs");
    std::vector<Child> running;
    size_t next = 0;
    int done = 0, levelsDone = 0;
    const int totalLevels = int(runs.size()) * levels;
    try {
        while (next < runs.size() || !running.empty()) {
            while (!interrupted && next < runs.size() && int(running.size()) < jobs) {
                running.push_back(Spawn(options, runs[next], next, levels, root));
                ++next;
            }
            // After an interrupt no new run starts, but the loop goes on until the children under
            // way have closed their pipes and been reaped.
            if (interrupted && next < runs.size()) {
                for (; next < runs.size(); ++next) {
                    runs[next].error = "not played: the sweep was interrupted";
                }
            }
            std::vector<pollfd> fds;
            for (const Child& child : running) {
                fds.push_back({child.output, POLLIN, 0});
            }
            // The timeout lets the loop look at `interrupted` and refresh the progress line while
            // no child writes.
            if (poll(fds.data(), fds.size(), 250) < 0 && errno != EINTR) {
                throw std::runtime_error("cannot wait for the runs: " + std::string(std::strerror(errno)));
            }
            // Backwards, so that erasing entry i moves only entries already handled and fds[i]
            // still matches running[i].
            for (size_t i = running.size(); i-- > 0;) {
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                    continue;
                }
                Child& child = running[i];
                char buffer[4096];
                // One read per ready child and pass; whatever is left makes the next poll return
                // at once. Output still in the pipe after the child exits is delivered before read
                // returns 0, so no line is lost by finishing on 0.
                ssize_t got = read(child.output, buffer, sizeof buffer);
                if (got > 0) {
                    child.pending.append(buffer, size_t(got));
                    TakeLines(child, runs[child.run], levelsDone);
                    continue;
                }
                if (got < 0 && errno == EINTR) {
                    continue;
                }
                Finish(child, runs[child.run]);
                running.erase(running.begin() + std::ptrdiff_t(i));
                ++done;
            }
            progress.Update(done, int(runs.size()), levelsDone, totalLevels);
        }
    } catch (...) {
        // The signal goes out before Finish waits, or the wait would last as long as the run
        // itself.
        for (Child& child : running) {
            kill(child.pid, SIGTERM);
            Finish(child, runs[child.run]);
        }
        std::signal(SIGINT, previous);
        std::error_code ignored;
        fs::remove_all(root, ignored);
        throw;
    }
    progress.Clear();
    std::signal(SIGINT, previous);
    if (interrupted) {
        std::error_code ignored;
        fs::remove_all(root, ignored);
        throw std::runtime_error("interrupted; the table and the report are left as they were");
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return runs;
}

int RunSweep(const SweepOptions& options, std::FILE* out) {
    const fs::path levelsFolder = Platform::Resources::AssetsFolder() / "Levels";
    std::vector<Content::Flight::LevelDescription> descriptions;
    try {
        descriptions = Content::Flight::LevelLibrary::ReadFolder(levelsFolder);
    } catch (const Content::Flight::LevelFileError& error) {
        std::fprintf(stderr, "tolvane sim --sweep: %s\n", error.what());
        return 1;
    }
    std::vector<int> rewards;
    for (const auto& level : descriptions) {
        rewards.push_back(level.reward);
    }
    const int levels = int(descriptions.size());
    std::vector<SweepRun> runs;
    try {
        runs = PlaySweep(options, levels);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tolvane sim --sweep: %s\n", error.what());
        return 1;
    }

    constexpr int Rows = Content::FlightScene::FormationRows;
    // The last argument is the size of a full triangular formation: 4 rows would make 1 + 2 + 3 +
    // 4 = 4 * 5 / 2 = 10 planes.
    SweepTable table(runs, options.policies, rewards, Rows * (Rows + 1) / 2);
    std::string strengths;
    for (double policy : options.policies) {
        strengths += (strengths.empty() ? "" : ",") + Strength(policy);
    }
    std::string heading =
        fmt::format("tolvane sim --sweep --seeds {}-{} --policies {}: {} levels, each played once "
                    "per run (a lost level is left for the next one)",
                    options.firstSeed, options.lastSeed, strengths, levels);
    std::string text = table.ToText(heading);
    int stoppedShort = 0;
    for (const SweepRun& run : runs) {
        if (!run.finished) {
            ++stoppedShort;
            text += fmt::format("run seed {} strength {} stopped short: {}\n", run.seed, Strength(run.policy),
                                run.error);
        }
    }
    // Printed before any file is written, so a table file that cannot be written still leaves the
    // result on `out`; the failure only changes the exit code.
    std::fputs(text.c_str(), out);
    std::fflush(out);

    int code = stoppedShort > 0 ? 1 : 0;
    fs::path tableFile = options.table.empty() ? levelsFolder / SweepTableFile : options.table;
    {
        std::ofstream file(tableFile, std::ios::trunc);
        if (!(file << text) || !file.flush()) {
            std::fprintf(stderr, "tolvane sim --sweep: cannot write %s\n", tableFile.string().c_str());
            code = 1;
        }
    }
    if (!options.report.empty()) {
        try {
            WriteSweepReport(options.report, runs, levelsFolder);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "tolvane sim --sweep: %s\n", error.what());
            code = 1;
        }
    }
    return code;
}

} // namespace App::Sim
