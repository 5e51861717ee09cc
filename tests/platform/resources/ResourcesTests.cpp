/*
 * Checks how assets are found by path, cached, kept inside their folder and loaded asynchronously.
 * Each test gets a folder of its own on disk and points the static Resources at it, then puts the
 * earlier folder back. Text comes from files, while templates come from builders registered under
 * a path.
 */
#include "platform/engine/Template.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Platform;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public Testing::EngineTest {
protected:
    // The process id and the test's name keep test processes running side by side out of each
    // other's files.
    fs::path root =
        fs::temp_directory_path() / ("tolvane-assets-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Read when the fixture is constructed, before SetUp changes the folder.
    fs::path previous = Resources::AssetsFolder();

    void SetUp() override {
        fs::create_directories(root / "Configs");
        std::ofstream(root / "Configs" / "DefaultConfig.json") << R"({"configs": []})";
        std::ofstream(root / "secret.txt") << "outside";
        // Names the root by a detour, so loading must also work when the folder's own path
        // contains \"..\".
        Resources::SetAssetsFolder(root / "Configs" / "..");
    }
    void TearDown() override {
        // The engine goes first, then the cached assets, and the files are deleted last.
        EngineTest::TearDown();
        Resources::Clear();
        Resources::SetAssetsFolder(previous);
        fs::remove_all(root);
    }
};

TEST_F(ResourcesTest, LoadsTextByPathWithoutExtension) {
    auto* text = Resources::Load<TextAsset>("Configs/DefaultConfig");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->name(), "DefaultConfig");
    EXPECT_EQ(text->text(), R"({"configs": []})");
    EXPECT_EQ(Resources::Load<TextAsset>("Configs/DefaultConfig"), text); // cached
    EXPECT_EQ(Resources::Load<TextAsset>("Configs/Missing"), nullptr);
    EXPECT_EQ(Resources::Load<Template>("Configs/DefaultConfig"), nullptr); // no loader for that type
}

TEST_F(ResourcesTest, PathsNeverLeaveTheAssetsFolder) {
    // With the folder moved down to Configs, \"../secret\" names the secret.txt that SetUp wrote.
    // A null result therefore means the path was refused, not that the file was absent.
    Resources::SetAssetsFolder(root / "Configs");
    for (const char* path : {"../secret", "/etc/passwd", "Configs/../../secret", ""}) {
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr) << path;
    }
}

TEST_F(ResourcesTest, RegisteredTemplatesAndAsyncLoads) {
    int built = 0;
    Resources::Register("Windows/PrivacyPolicyWindow", [&] {
        ++built;
        return std::make_unique<Template>("PrivacyPolicyWindow", [](GameObject&) {});
    });
    ResourceRequest request = Resources::LoadAsync<Template>("Windows/PrivacyPolicyWindow");
    EXPECT_FALSE(request.isDone()); // never inside the call
    Frame();
    ASSERT_TRUE(request.isDone());
    ASSERT_NE(request.As<Template>(), nullptr);
    EXPECT_EQ(request.As<Template>()->name(), "PrivacyPolicyWindow");
    // The plain load returns the very object the request delivered, so the builder has run once
    // for both.
    EXPECT_EQ(Resources::Load<Template>("Windows/PrivacyPolicyWindow"), request.asset());
    EXPECT_EQ(built, 1);

    ResourceRequest missing = Resources::LoadAsync<Template>("Windows/Nothing");
    Frame();
    // A failed load completes as well, with a null asset, so waiting on isDone() ends either way.
    EXPECT_TRUE(missing.isDone());
    EXPECT_EQ(missing.asset(), nullptr);
}

} // namespace
