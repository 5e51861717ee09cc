/*
 * Checks a seeded random pick from a list and an object that outlives a scene load. The picks are
 * tallied per value, while the survival check loads the same scene twice and then looks at what
 * remains.
 */
#include "core/utils/DontDestroyOnLoad.h"
#include "core/utils/ListExtensions.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

#include <map>

using Core::Utils::ListExtensions;

namespace {

TEST(ListExtensions, PicksEveryElementAndRefusesAnEmptyList) {
    Platform::Random::InitState(3);
    const std::vector<std::string> reminders{"a", "b", "c"};
    std::map<std::string, int> picks;
    for (int i = 0; i < 300; ++i) {
        ++picks[ListExtensions::Random(reminders)];
    }
    EXPECT_EQ(picks.size(), 3u);
    for (const auto& [value, count] : picks) {
        // An even spread gives about 100 picks each, so 60 leaves wide room, and the fixed seed
        // keeps the tally repeatable.
        EXPECT_GT(count, 60) << value;
    }
    EXPECT_THROW(ListExtensions::Random(std::vector<int>{}), Platform::ArgumentOutOfRangeException);
}

class DontDestroyOnLoadTest : public Testing::EngineTest {};

TEST_F(DontDestroyOnLoadTest, ObjectSurvivesTheNextLoad) {
    engine->scenes().Register("Level",
                              [](Platform::SceneContent&) { Platform::GameObject::Create("Scenery"); });
    engine->StartScene("Level");
    auto* audio = Platform::GameObject::Create("AudioManager");
    audio->AddComponent<Core::Utils::DontDestroyOnLoad>();
    engine->scenes().LoadScene("Level");
    Frame();
    EXPECT_NE(Platform::GameObject::Find("AudioManager"), nullptr);
    // The one root is the fresh Scenery, so the surviving object is not counted in the active
    // scene.
    EXPECT_EQ(engine->scenes().active().roots().size(), 1u);
}

} // namespace
