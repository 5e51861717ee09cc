// The game's start, timed from outside: from spawning `tolvane play` to its log line that the first frame
// was drawn and shown (the window finishes that frame before it logs), median of several launches. In a
// window, on SDL's offscreen video driver and Mesa's software renderer; headless, with no window at all.
// A first launch starts on an empty data folder (only what the build made beside the game, the shipped
// caches, is there); a later launch on the folder a launch before it left. Targets in bench/print-figures.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Launches = 7;
constexpr const char* Mark = "First frame shown";

// The game built beside this benchmark, unless TOLVANE_EXE names another (to time an older build).
std::string Executable() {
    if (const char* other = std::getenv("TOLVANE_EXE"); other != nullptr && *other != 0) {
        return other;
    }
    return TOLVANE_EXECUTABLE;
}

fs::path MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "tolvane-start-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

// Milliseconds from the spawn to the first-frame line on the game's log; nothing when the game ended
// (or took 30 s) without one. The game plays one frame and quits; its exit is waited for, not timed.
std::optional<double> Launch(bool windowed, const fs::path& dataFolder) {
    std::vector<std::string> args = {Executable(),        "play",        "--seconds", "0.001", "--data-dir",
                                     dataFolder.string(), "--log-level", "info"};
    if (!windowed) {
        args.emplace_back("--headless");
    }
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "SDL_VIDEODRIVER=", 16) != 0) {
            variables.emplace_back(*variable);
        }
    }
    if (windowed) {
        variables.emplace_back("SDL_VIDEODRIVER=offscreen");
    }
    std::vector<char*> envp;
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    pid_t pid = 0;
    const auto start = Clock::now();
    int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (error != 0) {
        close(ends[0]);
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(error));
    }
    std::optional<double> shown;
    std::string pending;
    char buffer[4096];
    while (true) {
        pollfd wait{ends[0], POLLIN, 0};
        if (poll(&wait, 1, 30000) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        ssize_t got = read(ends[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        if (!shown) {
            pending.append(buffer, size_t(got));
            if (pending.find(Mark) != std::string::npos) {
                shown = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
        }
    }
    close(ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return shown;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Median of `Launches` launches; each first launch gets a fresh folder, later launches share one that a
// launch before them made.
std::optional<double> MedianStart(bool windowed, bool later) {
    std::vector<double> times;
    fs::path shared = MakeFolder();
    if (later && !Launch(windowed, shared)) {
        fs::remove_all(shared);
        return std::nullopt;
    }
    for (int i = 0; i < Launches; ++i) {
        fs::path folder = later ? shared : MakeFolder();
        auto time = Launch(windowed, folder);
        if (!later) {
            fs::remove_all(folder);
        }
        if (!time) {
            fs::remove_all(shared);
            return std::nullopt;
        }
        times.push_back(*time);
    }
    fs::remove_all(shared);
    return Median(times);
}

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto windowed = MedianStart(true, true);
        auto windowedFirst = MedianStart(true, false);
        auto headless = MedianStart(false, false);
        if (!windowed || !windowedFirst || !headless) {
            state.SkipWithError(("no first frame from " + Executable()).c_str());
            return;
        }
        state.counters["windowed_ms"] = *windowed;
        state.counters["windowed_first_launch_ms"] = *windowedFirst;
        state.counters["headless_ms"] = *headless;
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
