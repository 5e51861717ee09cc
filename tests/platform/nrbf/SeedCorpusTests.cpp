// Replays the fuzzer's seed corpus (fuzz/corpus) through the reader, so that the sanitizer build runs it
// on every test run. Files the runtime wrote ("mono-*") read and write back to their own stream's bytes;
// the others must at least fail cleanly.
#include "SourceDir.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"
#include "platform/storage/AtomicFile.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace Platform;

TEST(NrbfSeedCorpus, EverySeedReadsOrFailsCleanly) {
    std::filesystem::path corpus = std::filesystem::path(TOLVANE_SOURCE_DIR) / "fuzz" / "corpus";
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        auto bytes = AtomicFile::ReadAll(entry.path());
        ASSERT_TRUE(bytes.has_value());
        std::string name = entry.path().filename().string();
        ++seeds;
        try {
            Nrbf::Graph graph = Nrbf::Reader::Read(*bytes);
            auto written = Nrbf::Writer::Write(graph);
            if (name.rfind("mono-", 0) == 0) {
                std::vector<std::byte> stream(bytes->begin(),
                                              bytes->begin() + static_cast<long>(graph.streamLength));
                EXPECT_EQ(written, stream) << name;
            }
            EXPECT_EQ(Nrbf::Writer::Write(Nrbf::Reader::Read(written)), written) << name;
        } catch (const Nrbf::SaveFileError& error) {
            EXPECT_NE(name.rfind("mono-", 0), 0u) << name << ": " << error.what();
        }
    }
    EXPECT_GE(seeds, 5u);
}
