#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Interop {

// The reference peer: tests/interop/SavePeer.cs compiled with Mono's mcs into "Assembly-CSharp.exe" next
// to the test program (once per source change; test processes running at the same time share one build
// through a lock file) and run with mono.
class Peer {
public:
    // The peer, or null when mono or mcs is missing or the build failed (Reason() says why).
    static const Peer* Get();
    static const std::string& Reason();

    // Runs commands (each a list of fields, see SavePeer.cs) in one mono process; throws
    // std::runtime_error with the peer's error output when one fails.
    void Batch(const std::vector<std::vector<std::string>>& commands) const;
    // Runs one command and returns its standard output.
    std::string Run(const std::vector<std::string>& command) const;

    const std::filesystem::path& program() const { return _program; }

private:
    explicit Peer(std::filesystem::path program) : _program(std::move(program)) {}
    std::filesystem::path _program;
};

} // namespace Interop

// Skips the test when the peer is unavailable; under CI (CI=true) that is a failure instead.
#define REQUIRE_PEER(peer)                                                                                   \
    const ::Interop::Peer* peer = ::Interop::Peer::Get();                                                    \
    if (peer == nullptr) {                                                                                   \
        const char* ci = std::getenv("CI");                                                                  \
        if (ci != nullptr && std::string(ci) == "true") {                                                    \
            FAIL() << "the Mono peer is required under CI: " << ::Interop::Peer::Reason();                   \
        }                                                                                                    \
        GTEST_SKIP() << "the Mono peer is unavailable: " << ::Interop::Peer::Reason();                       \
    }
