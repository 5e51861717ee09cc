/*
 * Reads config sets from real files and checks which entries survive and what is logged for the
 * rest. Each test writes its files into a scratch folder that serves as the assets folder, then
 * loads the set by its path without the extension. SetUp points the resources there and registers
 * the loader; TearDown undoes both and deletes the files.
 */
#include "core/config/DefaultConfig.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Platform;
using Core::Configs::DefaultConfig;
namespace fs = std::filesystem;

namespace {

// The set's file format, read from a scratch assets folder.
class DefaultConfigFileTest : public Testing::EngineTest {
protected:
    // The process id and the test's name keep runs side by side from sharing a folder.
    fs::path root =
        fs::temp_directory_path() / ("tolvane-configs-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Read while the fixture is being built, before SetUp changes the folder, so that TearDown can
    // restore it.
    fs::path previous = Resources::AssetsFolder();

    void SetUp() override {
        Resources::SetAssetsFolder(root);
        DefaultConfig::RegisterLoader();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Resources::Clear();
        Resources::SetAssetsFolder(previous);
        fs::remove_all(root);
    }
    void Write(const fs::path& relative, const std::string& text) {
        // An output stream creates no folders, so they have to exist first.
        fs::create_directories((root / relative).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a load reads it.
        std::ofstream(root / relative) << text;
    }
};

TEST_F(DefaultConfigFileTest, TextsComeInListedOrderNamedAfterTheirFiles) {
    Write("Configs/Set/Skins.json", R"({"planes": []})");
    Write("Configs/Set/Shop.json", "shop");
    Write("Configs/Other/Skins.json", "second skins");
    Write("Configs/Set.json", R"({
        // designers may comment
        "configs": ["Configs/Set/Skins", "Configs/Set/Missing", "Configs/Other/Skins", 7, "Configs/Set/Shop"]
    })");

    const DefaultConfig* set = Resources::Load<DefaultConfig>("Configs/Set");
    ASSERT_NE(set, nullptr);
    // Of the five entries, the missing file and the number 7 are skipped with an error each. The
    // other three close up in order, and the two named "Skins" both stay.
    ASSERT_EQ(set->configs.size(), 3u);
    EXPECT_EQ(set->configs[0]->name(), "Skins");
    EXPECT_EQ(set->configs[0]->text(), R"({"planes": []})");
    EXPECT_EQ(set->configs[1]->name(), "Skins");
    EXPECT_EQ(set->configs[1]->text(), "second skins");
    EXPECT_EQ(set->configs[2]->name(), "Shop");
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Configs/Set/Missing\""), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "7"), 1u);
}

TEST_F(DefaultConfigFileTest, AFileThatIsNoConfigListLoadsNothing) {
    // In turn: no JSON, a string where the list belongs, a list at the top level, and an empty
    // file.
    for (const char* text : {"not json", R"({"configs": "Configs/A"})", "[]", ""}) {
        // Starts each row afresh at the same path. Clearing also calls for the loader to be
        // registered again, and the log is emptied so that the count is this row's own.
        Resources::Clear();
        DefaultConfig::RegisterLoader();
        Write("Configs/Bad.json", text);
        log.Clear();
        EXPECT_EQ(Resources::Load<DefaultConfig>("Configs/Bad"), nullptr) << text;
        EXPECT_EQ(log.Count(LogLevel::Error, "\"Configs/Bad\""), 1u) << text;
    }
}

} // namespace
