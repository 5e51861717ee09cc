/*
 * Checks when an asynchronous load completes and how it ends: with the asset, with null and a
 * warning, or with a failed task. The loads advance only as the tests run frames.
 */
#include "core/config/DefaultConfig.h"
#include "core/config/ResourceLoader.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Core::Utils::ResourceLoader;

namespace {

class ResourceLoaderTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        // Registered in memory, so no file is read; the tests differ in the path and type they ask
        // for.
        Resources::Register("Tests/Note", [] { return std::make_unique<TextAsset>("Note", "hello"); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        Resources::Clear();
    }
};

TEST_F(ResourceLoaderTest, AnEarlyFinishIsTakenOnlyAtTheFirstPollTenMillisecondsIn) {
    Task<TextAsset*> load = ResourceLoader::Load<TextAsset>("Tests/Note");
    Frame(0.001); // the engine's request is done from here on
    // One frame of 1 ms has passed, and these eight bring the total to 9 ms. The frame after the
    // loop makes 10 ms, the first moment at which the loader looks.
    for (int frame = 2; frame <= 9; ++frame) {
        Frame(0.001);
        ASSERT_FALSE(load.IsCompleted()) << "at " << frame << " ms";
    }
    Frame(0.001);
    ASSERT_TRUE(load.IsCompleted());
    ASSERT_NE(load.Result(), nullptr);
    EXPECT_EQ(load.Result()->text(), "hello");
    // The same object as a direct load gives, not a copy.
    EXPECT_EQ(load.Result(), Resources::Load<TextAsset>("Tests/Note"));
}

TEST_F(ResourceLoaderTest, AMissingAssetWarnsWithTheFullTypeNameAndGivesNull) {
    Task<Core::Configs::DefaultConfig*> load =
        ResourceLoader::Load<Core::Configs::DefaultConfig>("Tests/None");
    engine->RunFrames(2);
    ASSERT_TRUE(load.IsCompleted());
    // A missing asset still completes the task, so callers must check the result for null.
    EXPECT_EQ(load.Result(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Asset of type Core.Configs.DefaultConfig  cant load by path Tests/None!"),
              1u);
}

TEST_F(ResourceLoaderTest, AnAssetOfAnotherTypeFailsTheTask) {
    // The path exists but holds a TextAsset, so the request fails on the type and not on the path.
    Task<Core::Configs::DefaultConfig*> load =
        ResourceLoader::Load<Core::Configs::DefaultConfig>("Tests/Note");
    engine->RunFrames(2);
    ASSERT_TRUE(load.IsFaulted());
    // The failure is kept in the task and raised when its result is asked for.
    EXPECT_THROW(load.Result(), InvalidCastException);
    // The asset was found, so the warning for a missing one must not appear.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

} // namespace
