// The save file against the real peer, Mono's BinaryFormatter, in both directions: for every scenario
// the peer's file and ours are the same bytes, each side reads the other's file as the same graph, and
// each side's rewrite of the other's file changes nothing.
#include "SourceDir.h"
#include "core/storage/BinarySerializer.h"
#include "core/storage/DataStorage.h"
#include "interop/Peer.h"
#include "interop/Scenario.h"
#include "platform/storage/AtomicFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Core::DataStorage::BinarySerializer;
using Core::DataStorage::DataStorage;

fs::path Scenarios() {
    return fs::path(TOLVANE_SOURCE_DIR) / "tests" / "interop" / "scenarios";
}

std::vector<std::byte> Bytes(const fs::path& path) {
    auto bytes = Platform::AtomicFile::ReadAll(path);
    return bytes ? *bytes : std::vector<std::byte>{};
}

void WriteBytes(const fs::path& path, const std::vector<std::byte>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The offset of the first difference, for a readable failure.
std::string FirstDifference(const std::vector<std::byte>& a, const std::vector<std::byte>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        ++i;
    }
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at " + std::to_string(i);
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tolvane-interop-XXXXXX").string();
        _path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    fs::path operator/(const std::string& name) const { return _path / name; }

private:
    fs::path _path;
};

class ScenarioInterop : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenarioInterop, BothSidesWriteTheSameBytesAndReadEachOther) {
    REQUIRE_PEER(peer);
    TempFolder temp;
    fs::path script = Scenarios() / (GetParam() + ".txt");
    auto ours = Interop::BuildScenario(script);
    std::string ourDescription = Interop::Describe(ours);
    auto ourBytes = BinarySerializer::Serialize(*ours);
    WriteBytes(temp / "ours.bin", ourBytes);

    peer->Batch({{"write", script.string(), (temp / "peer.bin").string()},
                 {"describe", (temp / "peer.bin").string(), (temp / "peer.txt").string()},
                 {"describe", (temp / "ours.bin").string(), (temp / "ours-read.txt").string()},
                 {"rewrite", (temp / "ours.bin").string(), (temp / "ours-rewritten.bin").string()}});
    auto peerBytes = Bytes(temp / "peer.bin");

    // The same history gives the same file, byte for byte.
    EXPECT_EQ(ourBytes, peerBytes) << FirstDifference(ourBytes, peerBytes);
    // The peer writes, we read: the same graph, bookkeeping included.
    auto readByUs = BinarySerializer::Deserialize<DataStorage>(peerBytes);
    EXPECT_EQ(Interop::Describe(readByUs), Interop::ReadFile(temp / "peer.txt"));
    // We write, the peer reads: the same graph.
    EXPECT_EQ(Interop::ReadFile(temp / "ours-read.txt"), ourDescription);
    // Rewrites change nothing, on either side.
    auto peerRewrite = Bytes(temp / "ours-rewritten.bin");
    EXPECT_EQ(peerRewrite, ourBytes) << FirstDifference(peerRewrite, ourBytes);
    auto ourRewrite = BinarySerializer::Serialize(*readByUs);
    EXPECT_EQ(ourRewrite, peerBytes) << FirstDifference(ourRewrite, peerBytes);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioInterop,
                         ::testing::Values("first-launch", "mid-game", "amounts", "int-min", "negative-big",
                                           "nulls", "empty-containers", "strings", "history"),
                         [](const auto& test) {
                             std::string name = test.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A file written over a longer one from its first byte, without truncation (as the original game wrote
// its saves), keeps the old tail after its end record; both sides read it as the new graph.
TEST(SaveInterop, BytesAfterTheEndRecordAreIgnoredOnBothSides) {
    REQUIRE_PEER(peer);
    TempFolder temp;
    fs::path shortScript = Scenarios() / "first-launch.txt";
    fs::path longScript = Scenarios() / "mid-game.txt";
    peer->Batch({{"write", longScript.string(), (temp / "peer.bin").string()},
                 {"overwrite", shortScript.string(), (temp / "peer.bin").string()},
                 {"describe", (temp / "peer.bin").string(), (temp / "peer.txt").string()}});
    auto peerBytes = Bytes(temp / "peer.bin");
    auto shortImage = BinarySerializer::Serialize(*Interop::BuildScenario(shortScript));
    ASSERT_GT(peerBytes.size(), shortImage.size());
    EXPECT_TRUE(std::equal(shortImage.begin(), shortImage.end(), peerBytes.begin()));
    EXPECT_EQ(Interop::Describe(BinarySerializer::Deserialize<DataStorage>(peerBytes)),
              Interop::ReadFile(temp / "peer.txt"));

    auto ours = BinarySerializer::Serialize(*Interop::BuildScenario(longScript));
    std::vector<std::byte> withTail = ours;
    for (int i = 0; i < 300; ++i) {
        withTail.push_back(std::byte(i * 37));
    }
    WriteBytes(temp / "ours.bin", withTail);
    peer->Batch({{"describe", (temp / "ours.bin").string(), (temp / "ours.txt").string()}});
    EXPECT_EQ(Interop::ReadFile(temp / "ours.txt"), Interop::Describe(Interop::BuildScenario(longScript)));
}

// List and Dictionary keep .NET's bookkeeping through every kind of change: capacity growth, stale
// slots, versions, bucket counts and the reuse order of freed entries.
TEST(SaveInterop, CollectionBookkeepingFollowsTheRuntime) {
    REQUIRE_PEER(peer);
    TempFolder temp;
    fs::path script = fs::path(TOLVANE_SOURCE_DIR) / "tests" / "interop" / "ops" / "collections.txt";
    peer->Batch({{"ops", script.string(), (temp / "peer.txt").string()}});
    std::string expected = Interop::ReadFile(temp / "peer.txt");
    std::string ours = Interop::RunOps(script);
    std::istringstream expectedLines(expected), ourLines(ours);
    std::string want, got;
    int line = 0;
    while (std::getline(expectedLines, want)) {
        ++line;
        ASSERT_TRUE(std::getline(ourLines, got)) << "missing line " << line;
        EXPECT_EQ(got, want) << "after operation " << line;
    }
    EXPECT_FALSE(std::getline(ourLines, got)) << "extra line: " << got;
}

} // namespace
