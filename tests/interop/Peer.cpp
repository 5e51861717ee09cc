/*
 * Compiles the Mono peer on first use and runs it as a child process through the shell. TheBuild()
 * checks for the tools and compiles once per process, keeping either the program's path or a
 * reason, and both Peer::Get() and Peer::Reason() read that one result. Batch() writes its
 * commands to a temporary file and passes the file to Run(), which quotes the fields, calls
 * Shell() and turns a nonzero status into an exception.
 */
#include "interop/Peer.h"
#include "SourceDir.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Interop {

namespace {

namespace fs = std::filesystem;

// A single quote cannot be escaped inside single quotes, so it closes the string, adds an escaped
// quote and opens the string again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// A file that cannot be opened reads as empty text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a shell command line; its exit status, with standard output and error kept.
int Shell(const std::string& line, std::string& output, std::string& errors) {
    char outName[] = "/tmp/tolvane-peer-out-XXXXXX";
    char errName[] = "/tmp/tolvane-peer-err-XXXXXX";
    int outFd = ::mkstemp(outName);
    int errFd = ::mkstemp(errName);
    ::close(outFd);
    ::close(errFd);
    int status = std::system((line + " >" + Quote(outName) + " 2>" + Quote(errName)).c_str());
    output = ReadText(outName);
    errors = ReadText(errName);
    ::unlink(outName);
    ::unlink(errName);
    // When the shell did not exit normally the result is -1, so a caller's test for nonzero still
    // sees a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Build {
    fs::path peer; // empty when unavailable
    std::string reason;
};

fs::path TestProgramFolder() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::temp_directory_path() : self.parent_path();
}

Build& TheBuild() {
    static Build build = [] {
        Build result;
        if (!OnPath("mono") || !OnPath("mcs")) {
            result.reason = "mono or mcs is not installed (Debian: mono-mcs, mono-runtime, "
                            "libmono-system-numerics4.0-cil)";
            return result;
        }
        fs::path source = fs::path(TOLVANE_SOURCE_DIR) / "tests" / "interop" / "SavePeer.cs";
        fs::path folder = TestProgramFolder() / "interop-peer";
        fs::path program = folder / "Assembly-CSharp.exe";
        std::error_code error;
        fs::create_directories(folder, error);
        // The lock covers both the freshness check and the compile, so a process that waited here
        // finds the finished program and skips its own build. O_CLOEXEC keeps the compiler from
        // inheriting the descriptor, which would hold the lock for as long as the compiler ran.
        int lock = ::open((folder / "build.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
            result.reason = "cannot lock " + folder.string();
            return result;
        }
        bool fresh = fs::exists(program, error) &&
                     fs::last_write_time(program, error) >= fs::last_write_time(source, error);
        if (!fresh) {
            // Compiling into a folder named by process id and renaming afterwards means an
            // unfinished program never appears under the final name.
            fs::path temporary = folder / ("build-" + std::to_string(::getpid()));
            fs::create_directories(temporary, error);
            std::string out, err;
            int status =
                Shell("mcs -nologo -warn:0 -out:" + Quote((temporary / "Assembly-CSharp.exe").string()) +
                          " -r:System.Numerics.dll " + Quote(source.string()),
                      out, err);
            if (status != 0) {
                result.reason = "mcs failed: " + out + err;
                ::close(lock);
                return result;
            }
            fs::rename(temporary / "Assembly-CSharp.exe", program, error);
            fs::remove_all(temporary, error);
        }
        ::close(lock);
        result.peer = program;
        return result;
    }();
    return build;
}

} // namespace

const Peer* Peer::Get() {
    // Plain new is used because the constructor is private and std::make_unique could not reach
    // it.
    static std::unique_ptr<Peer> peer =
        TheBuild().peer.empty() ? nullptr : std::unique_ptr<Peer>(new Peer(TheBuild().peer));
    return peer.get();
}

const std::string& Peer::Reason() {
    return TheBuild().reason;
}

std::string Peer::Run(const std::vector<std::string>& command) const {
    std::string line = "mono " + Quote(_program.string());
    for (const auto& field : command) {
        line += " " + Quote(field);
    }
    std::string out, err;
    if (Shell(line, out, err) != 0) {
        throw std::runtime_error("peer failed: " + line + "\n" + err);
    }
    return out;
}

void Peer::Batch(const std::vector<std::vector<std::string>>& commands) const {
    char name[] = "/tmp/tolvane-peer-batch-XXXXXX";
    int fd = ::mkstemp(name);
    ::close(fd);
    {
        // The inner block closes the stream, and so flushes it, before the peer opens the file.
        // Tabs separate fields and a newline ends a command, so a field must contain neither.
        std::ofstream batch(name, std::ios::binary);
        for (const auto& command : commands) {
            for (size_t i = 0; i < command.size(); ++i) {
                batch << (i > 0 ? "\t" : "") << command[i];
            }
            batch << "\n";
        }
    }
    try {
        Run({"batch", name});
    } catch (...) {
        ::unlink(name);
        throw;
    }
    ::unlink(name);
}

} // namespace Interop
