/*
 * Checks how configs are looked up by name and turned into records, and which error each kind of
 * failure gives. The tests register a set in memory, load a manager from it and then query it.
 * GetConfig returns the raw text, while TryGetConfig parses that text into a new record at each
 * call. The errors are kept apart: no set loaded, no config of that name, and text that does not
 * fit.
 */
#include "core/config/ConfigManager.h"
#include "platform/engine/Exceptions.h"
#include "tests/core/config/ConfigFixture.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace Platform;
using Core::Configs::ConfigManager;

namespace {

// The defaults differ from what an empty record would hold, so a field that was left alone can be
// recognised.
struct Sample {
    int32_t count = 5;
    std::string title = "untitled";
    std::vector<int32_t> ids;
};
// The WITH_DEFAULT form keeps a field's default when its key is absent; the plain form would throw
// instead. It must stand in the same namespace as Sample for the library to find it.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Sample, count, title, ids)

class ConfigManagerTest : public Testing::ConfigTest {};

TEST_F(ConfigManagerTest, LookupTakesTheFirstExactlyNamedConfig) {
    RegisterSet({{"Skins", "first"}, {"Other", "other"}, {"Skins", "second"}});
    auto manager = LoadedManager();
    EXPECT_EQ(manager->GetConfig("Skins"), "first");
    EXPECT_EQ(manager->GetConfig("Other"), "other");
    // Case, a trailing blank and an empty name all count: none of these may match "Skins".
    for (const char* name : {"skins", "SKINS", "Skins ", "", "Missing"}) {
        EXPECT_THROW(manager->GetConfig(name), NotFoundException) << '"' << name << '"';
        // Not turned into a null record.
        EXPECT_THROW(manager->TryGetConfig<Sample>(name), NotFoundException) << '"' << name << '"';
    }
}

TEST_F(ConfigManagerTest, RecordsAreFilledByFieldNameAndNeverShared) {
    RegisterSet(
        {{"Sample", R"({"count": 3, "ids": [4, 2], "unknown": {"deep": [1]}, "Title": "case counts"})"},
         {"Empty", ""}});
    auto manager = LoadedManager();

    auto first = manager->TryGetConfig<Sample>("Sample");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->count, 3);
    EXPECT_EQ(first->title, "untitled"); // absent ("Title" is another name): the default stays
    EXPECT_EQ(first->ids, (std::vector<int32_t>{4, 2}));

    auto second = manager->TryGetConfig<Sample>("Sample");
    ASSERT_NE(second, nullptr);
    // The two records are separate objects, so the changes made to the first below must not show
    // in the second.
    EXPECT_NE(first.get(), second.get());
    first->ids.push_back(9);
    first->count = 0;
    EXPECT_EQ(second->count, 3);
    EXPECT_EQ(second->ids, (std::vector<int32_t>{4, 2}));

    // An empty text is a config that exists but holds no record, hence null, whereas a missing
    // name raises.
    EXPECT_EQ(manager->TryGetConfig<Sample>("Empty"), nullptr);
    EXPECT_EQ(manager->GetConfig("Empty"), "");
}

TEST_F(ConfigManagerTest, BadTextIsAFormatErrorNamingTheConfigAndWhere) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // In the first text the third line is "  oops", so the fault is at its third column. The
    // second text has 11 characters and ends too early, so the position is column 12, one past the
    // end.
    const Case cases[] = {
        {"{\n  \"count\": 3,\n  oops\n}", "line 3, column 3"}, // not JSON
        {"{\"count\": 3", "line 1, column 12"},                // cut short
        {R"({"count": "three"})", "Sample"},                   // JSON that does not fit the record
        {"[1, 2]", "Sample"},
    };
    for (const Case& c : cases) {
        // Registers the same path again for each row, and a new manager then loads the new text.
        RegisterSet({{"Broken", c.text}});
        auto manager = LoadedManager();
        try {
            manager->TryGetConfig<Sample>("Broken");
            // Reached only when nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const FormatException& error) {
            std::string message = error.what();
            EXPECT_NE(message.find("\"Broken\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
        EXPECT_EQ(manager->GetConfig("Broken"), c.text); // the text itself is still there
    }
}

TEST_F(ConfigManagerTest, AMissingSetWarnsOnceAndEveryLookupIsANullReference) {
    auto manager = std::make_unique<ConfigManager>("Configs/Nothing");
    Task<> initialized = manager->Initialize();
    engine->RunFrames(2);
    ASSERT_TRUE(initialized.IsCompleted());
    // A missing set is no failure of the task: it completes normally, and only IsLoaded and the
    // warning tell of it.
    EXPECT_FALSE(initialized.IsFaulted());
    EXPECT_FALSE(manager->IsLoaded());
    // The text is matched exactly, including its two blanks before "cant".
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Asset of type Core.Configs.DefaultConfig  cant load by path Configs/Nothing!"),
              1u);
    // A different error from an unknown name, so callers can tell "no set" from "no such config".
    EXPECT_THROW(manager->GetConfig("Skins"), NullReferenceException);
    EXPECT_THROW(manager->TryGetConfig<Sample>("Skins"), NullReferenceException);
}

TEST_F(ConfigManagerTest, NothingIsLoadedBeforeInitializeFinishes) {
    RegisterSet({{"Sample", "{}"}});
    ConfigManager manager(SetPath);
    EXPECT_THROW(manager.GetConfig("Sample"), NullReferenceException);
    Task<> initialized = manager.Initialize();
    // The first 5 ms fall short of the loader's poll at 10 ms; the second 5 ms reach it. In
    // between, a lookup must still fail as if nothing had been started.
    Frame(0.005);
    EXPECT_FALSE(initialized.IsCompleted());
    EXPECT_THROW(manager.GetConfig("Sample"), NullReferenceException);
    Frame(0.005);
    ASSERT_TRUE(initialized.IsCompleted());
    EXPECT_EQ(manager.GetConfig("Sample"), "{}");
}

} // namespace
