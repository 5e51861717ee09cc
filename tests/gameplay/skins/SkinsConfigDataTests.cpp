/*
 * Loads the default configs and checks the skin lists against rules that span several entries,
 * then against the shop list. SetUp must bring the config manager to completion before the skins
 * and the shop text can be fetched. Each test passes its list first through CheckCatalogue, which
 * walks the parent links, and then through CheckShopEntries, which follows a parent id to compare
 * prices.
 */
#include "core/config/ConfigManager.h"
#include "gameplay/skins/Skins.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

using namespace Platform;
using Core::Configs::ConfigManager;
using Gameplay::Skins::Skin;

namespace {

// The shipped config set, as the game reads it at start-up.
class ShippedSkinsTest : public Testing::EngineTest {
protected:
    ConfigManager configs{"Configs/DefaultConfig"};
    std::shared_ptr<Gameplay::Skins::Skins> skins;
    nlohmann::json shop;

    void SetUp() override {
        Task<> initialized = configs.Initialize();
        ASSERT_TRUE(engine->RunUntil([&] { return initialized.IsCompleted(); }, 1));
        initialized.Result();
        skins = configs.TryGetConfig<Gameplay::Skins::Skins>("Skins");
        ASSERT_NE(skins, nullptr);
        // The last two arguments make malformed text throw and let comments in the JSON pass.
        shop = nlohmann::json::parse(configs.GetConfig("ShopSkins"), nullptr, true, true);
        // Loading must be silent as well: a config that loads with a warning fails every test of
        // this fixture.
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Resources are cleared so that what this test loaded does not reach the next one.
        Resources::Clear();
    }

    // Ids are unique, every parent is 0 or a skin of the list, chains end at a root; returns each
    // skin's depth below its root.
    static std::map<int, int> CheckCatalogue(const std::vector<Skin>& list, const char* kind) {
        std::map<int, const Skin*> byId;
        for (const Skin& skin : list) {
            // A repeated id is reported, and the first entry with it stays in the map.
            EXPECT_TRUE(byId.emplace(skin.id, &skin).second) << kind << " id " << skin.id << " repeats";
        }
        std::map<int, int> depth;
        for (const Skin& skin : list) {
            const Skin* at = &skin;
            int steps = 0;
            // Climbs until the parent is not in the list. Without a loop a chain takes fewer steps
            // than the list has skins, so the bound is passed only in a loop: with 8 skins the
            // walk stops at 9 steps and the check below fails. For a chain 3 to 2 to 1 to 0, skin
            // 3 gets depth 2.
            while (byId.count(at->parentId) != 0 && steps <= int(list.size())) {
                at = byId[at->parentId];
                ++steps;
            }
            EXPECT_LE(steps, int(list.size())) << kind << " " << skin.id << " sits in a parent loop";
            EXPECT_EQ(at->parentId, 0) << kind << " " << at->id << " names a missing parent";
            depth[skin.id] = steps;
        }
        return depth;
    }

    // Each skin has one shop entry with a picture and a price that is not below its parent's.
    void CheckShopEntries(const std::vector<Skin>& list, const char* kind) {
        std::map<int, nlohmann::json> entries;
        std::set<std::string> sprites;
        for (const auto& entry : shop.at(kind)) {
            EXPECT_TRUE(entries.emplace(entry.at("id").get<int>(), entry).second) << kind << " repeats an id";
            std::string sprite = entry.at("sprite").get<std::string>();
            EXPECT_FALSE(sprite.empty()) << kind << " " << entry.dump();
            EXPECT_TRUE(sprites.insert(sprite).second) << kind << " picture " << sprite << " repeats";
        }
        // Equal sizes, together with the lookup of each skin below, rule out shop entries for
        // skins that do not exist.
        EXPECT_EQ(entries.size(), list.size()) << kind;
        for (const Skin& skin : list) {
            // Must be fatal, because the index operator below would insert an empty entry for a
            // missing id and reading its price would throw.
            ASSERT_EQ(entries.count(skin.id), 1u) << kind << " " << skin.id << " has no picture";
            int price = entries[skin.id].at("price").get<int>();
            if (skin.parentId == 0) {
                EXPECT_EQ(price, 0) << kind << " " << skin.id << ": skins without a parent are the free ones";
            } else {
                // A level pays about 100 coins: nothing is out of reach for long.
                EXPECT_GE(price, 100) << kind << " " << skin.id;
                EXPECT_LE(price, 3000) << kind << " " << skin.id;
                // Needs a shop entry for the parent too, so a skin further down a chain costs at
                // least as much as those above it.
                EXPECT_GE(price, entries[skin.parentId].at("price").get<int>()) << kind << " " << skin.id;
            }
        }
    }
};

TEST_F(ShippedSkinsTest, PlaneCatalogue) {
    ASSERT_GE(skins->planes.size(), 8u);
    // Ids 1 to 8 must each occur exactly once; further planes are allowed.
    for (int id = 1; id <= 8; ++id) {
        EXPECT_EQ(std::count_if(skins->planes.begin(), skins->planes.end(),
                                [&](const Skin& s) { return s.id == id; }),
                  1)
            << "plane " << id;
    }
    std::map<int, int> depth = CheckCatalogue(skins->planes, "planes");
    EXPECT_EQ(depth[1], 0);
    // At depth 2 the parent has a parent itself. A new player owns just skin 1, so such a plane's
    // parent still has to be bought.
    EXPECT_GE(std::count_if(depth.begin(), depth.end(), [](const auto& d) { return d.second >= 2; }), 2)
        << "some planes start locked behind others";

    // A multiset, so that two skins sharing one fold plane fail the comparison.
    std::multiset<int> foldPlanes;
    for (const Skin& skin : skins->planes) {
        if (skin.isFolding) {
            foldPlanes.insert(skin.planeId);
        }
    }
    EXPECT_EQ(foldPlanes, (std::multiset<int>{2, 3, 4}));
    EXPECT_EQ(skins->startPlaneId, 1);
    CheckShopEntries(skins->planes, "planes");
}

TEST_F(ShippedSkinsTest, BombCatalogue) {
    ASSERT_EQ(skins->bombs.size(), 6u);
    std::map<int, int> depth = CheckCatalogue(skins->bombs, "bombs");
    // Checked before the index below, which would insert a depth of 0 for a missing bomb 1 and
    // pass.
    EXPECT_EQ(depth.count(1), 1u);
    EXPECT_EQ(depth[1], 0);
    EXPECT_GE(std::count_if(depth.begin(), depth.end(), [](const auto& d) { return d.second >= 2; }), 1);
    for (const Skin& skin : skins->bombs) {
        EXPECT_FALSE(skin.isFolding) << "bomb " << skin.id;
    }
    EXPECT_EQ(skins->startBombId, 1);
    CheckShopEntries(skins->bombs, "bombs");
}

} // namespace
