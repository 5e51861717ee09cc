/*
 * Checks how the bonus skin manager draws a current skin, fills its bar in steps of 20 and records
 * each win, with stored values and save requests checked alongside. The fixture builds the
 * registry the manager works against, and one data saver is the shared state: the manager writes
 * its keys there, the tests read them back or plant values before the manager starts. A launch is
 * imitated by UseSaveFile followed by MakeManager, in that order, since Initialize takes up what
 * the store holds. Gone ends a manager before the next is made.
 */
#include "core/registry/ManagersHolder.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/skins/BonusSkinsManager.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/net/Boxed.h"
#include "support/TempDataFolder.h"
#include "tests/core/config/ConfigFixture.h"

#include <optional>
#include <set>
#include <vector>

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::BonusSkinsManager;
using Gameplay::Skins::SkinsManager;
using SkinType = SkinsManager::SkinType;
using BonusSkin = BonusSkinsManager::BonusSkin;

namespace {

// Bonus entries 1 to 3 win bomb skins 4 to 6.
const std::vector<BonusSkin> ThreeSkins = {
    {SkinType::Bomb, 1, 4},
    {SkinType::Bomb, 2, 5},
    {SkinType::Bomb, 3, 6},
};

// A registry as the start-up leaves it by phase 11: value store in the save system, wallet, autosave
// driver and skins manager.
class BonusSkinsManagerTest : public Testing::ConfigTest {
protected:
    // Declared first and so destroyed last: the folder outlives the members below that work with
    // files in it.
    Tests::TempDataFolder data;
    std::shared_ptr<Core::DataSaver> dataSaver = std::make_shared<Core::DataSaver>();
    std::shared_ptr<Core::DataStorage::DataSaveSystem> saveSystem;
    std::shared_ptr<SkinsManager> skinsManager;
    // Not owned here: the component belongs to its game object, and UseSaveFile swaps it on every
    // launch.
    Core::DataStorage::DataSaveWatcher* watcher = nullptr;

    void SetUp() override {
        ManagersHolder::ClearForTests();
        // A fixed seed makes the draw of the first skin repeatable; tests that care about the draw
        // set their own seed afterwards.
        Random::InitState(11);
        RegisterSet({{"Skins", R"({"planes": [{"id": 1}], "bombs": [{"id": 1}, {"id": 4}]})"}});
        // The config manager has to be registered before UseSaveFile, because constructing a
        // SkinsManager looks up the "Skins" config.
        ManagersHolder::AddManager(std::shared_ptr<Core::Configs::ConfigManager>(LoadedManager()));
        ManagersHolder::AddManager(std::make_shared<PlayerWallet>());
        UseSaveFile();
    }
    void TearDown() override {
        // The registry is cleared after the base teardown, so the managers are still registered
        // while that runs.
        ConfigTest::TearDown();
        ManagersHolder::ClearForTests();
    }

    // Reads the save file afresh, as a new launch does: the value store it holds (or an empty one), a new
    // skins manager and a new autosave driver.
    void UseSaveFile(const std::string& name = "data") {
        saveSystem = std::make_shared<Core::DataStorage::DataSaveSystem>(data.File(name));
        saveSystem->Load();
        dataSaver = saveSystem->GetDataSaveContainer<Core::DataSaver>();
        // No container came out of the file, as on a first launch, so this launch starts with an
        // empty store.
        if (dataSaver == nullptr) {
            dataSaver = std::make_shared<Core::DataSaver>();
        }
        saveSystem->AddSaveContainer(dataSaver);
        ManagersHolder::AddManager(saveSystem);
        // The data saver must be registered before the SkinsManager below is constructed, since
        // its constructor throws NotFoundException without one.
        ManagersHolder::AddManager(dataSaver);
        skinsManager = std::make_shared<SkinsManager>();
        ManagersHolder::AddManager(skinsManager);
        // Null on the call from SetUp. On later calls the previous driver goes first, so two of
        // them do not run side by side.
        if (watcher != nullptr) {
            Gone(*watcher);
        }
        watcher = GameObject::Create("DataSaveWatcher")->AddComponent<Core::DataStorage::DataSaveWatcher>();
        ManagersHolder::AddManager(*watcher);
    }
    // Destroys the component's object and lets any write it caused finish.
    void Gone(Component& component) {
        Object::Destroy(&component.gameObject());
        Frame();
        // The write runs on the worker, so the wait comes after the frame that can start it; the
        // second frame then lets its completion arrive on the main thread.
        engine->worker().WaitIdle();
        Frame();
    }
    // The skin list has to be set before Initialize, which restores or draws the current skin from
    // it. The returned pointer is owned by the game object and is dangling once Gone has run.
    BonusSkinsManager* MakeManager(const std::vector<BonusSkin>& skins = ThreeSkins) {
        auto* manager = GameObject::Create("BonusSkinsManager")->AddComponent<BonusSkinsManager>();
        manager->skins = skins;
        manager->Initialize();
        return manager;
    }
    // Lets the watcher write what was asked for.
    void WriteNow() {
        Frame();
        ASSERT_FALSE(watcher->saveRequired());
        engine->worker().WaitIdle();
        Frame();
        ASSERT_FALSE(saveSystem->isWriting());
    }
    // The default of -1 tells a missing key apart from a stored progress of 0.
    int32_t StoredInt(const char* key) const { return dataSaver->GetData<int32_t>(key, -1); }
    // A list that was not stored and a stored empty one both come back as an empty vector.
    std::vector<int32_t> StoredProgression() const {
        auto list = dataSaver->GetData<std::shared_ptr<Net::List<int32_t>>>(
            BonusSkinsManager::BonusSkinProgressionKey, nullptr);
        return list == nullptr ? std::vector<int32_t>{} : std::vector<int32_t>(list->begin(), list->end());
    }
    static std::vector<int32_t> Progression(const BonusSkinsManager& manager) {
        return {manager.skinsProgression().begin(), manager.skinsProgression().end()};
    }
};

TEST_F(BonusSkinsManagerTest, AFreshInstallDrawsACurrentSkinAtZeroStoresItAndRegisters) {
    std::set<int32_t> drawn;
    // Both keys are removed each round because the previous manager stored its pick, and the next
    // one would take that up instead of drawing.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        dataSaver->RemoveData(BonusSkinsManager::CurrentSkinKey);
        dataSaver->RemoveData(BonusSkinsManager::CurrentSkinProgressKey);
        Random::InitState(seed);
        BonusSkinsManager* manager = MakeManager();
        ASSERT_NE(manager->GetCurrentSkin(), nullptr);
        drawn.insert(manager->GetCurrentSkin()->id);
        EXPECT_EQ(manager->CurrentSkinProgress(), 0);
        EXPECT_EQ(StoredInt(BonusSkinsManager::CurrentSkinKey), manager->currentSkinId());
        EXPECT_EQ(StoredInt(BonusSkinsManager::CurrentSkinProgressKey), 0);
        EXPECT_FALSE(manager->AllCompleted());
        EXPECT_EQ(&ManagersHolder::GetManager<BonusSkinsManager>(), manager);
        // The frames run by Gone let the watcher serve the request of the round before, so this
        // one comes from the present manager's draw.
        EXPECT_TRUE(watcher->saveRequired());
        Gone(*manager);
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{1, 2, 3})); // every skin can come first
}

TEST_F(BonusSkinsManagerTest, FiveStepsWinTheCurrentSkinAndStartTheNextAtZero) {
    BonusSkinsManager* manager = MakeManager();
    const int32_t first = manager->currentSkinId();
    // Clears the request that the first draw made, so that the check at level 1 shows TryMoveNext
    // asking for a save itself.
    WriteNow();
    std::vector<bool> won;
    for (int level = 1; level <= 5; ++level) {
        won.push_back(manager->TryMoveNext());
        EXPECT_TRUE(watcher->saveRequired()) << "level " << level;
        // The bar reads 20, 40, 60 and 80 after the first four steps. The fifth wins the skin and
        // starts the next one at 0, which is checked after the loop.
        if (level < 5) {
            EXPECT_EQ(manager->CurrentSkinProgress(), 20 * level);
            EXPECT_EQ(StoredInt(BonusSkinsManager::CurrentSkinProgressKey), 20 * level);
        }
    }
    EXPECT_EQ(won, (std::vector<bool>{false, false, false, false, true}));
    // The recorded value is the entry id (1 to 3), not the id of the bomb skin it wins (4 to 6).
    EXPECT_EQ(Progression(*manager), std::vector<int32_t>{first});
    EXPECT_EQ(StoredProgression(), std::vector<int32_t>{first});
    EXPECT_NE(manager->currentSkinId(), first);
    EXPECT_EQ(manager->CurrentSkinProgress(), 0);
    EXPECT_EQ(StoredInt(BonusSkinsManager::CurrentSkinKey), manager->currentSkinId());
    EXPECT_EQ(StoredInt(BonusSkinsManager::CurrentSkinProgressKey), 0);
    EXPECT_FALSE(manager->AllCompleted());
}

TEST_F(BonusSkinsManagerTest, WinningTheLastSkinCompletesAndKeepsItAtTheMaximum) {
    BonusSkinsManager* manager = MakeManager();
    std::vector<int32_t> order;
    for (int skin = 0; skin < 3; ++skin) {
        // Read before the steps, because the fifth one replaces the current skin with the next
        // draw.
        order.push_back(manager->currentSkinId());
        for (int level = 0; level < 4; ++level) {
            ASSERT_FALSE(manager->TryMoveNext());
        }
        ASSERT_TRUE(manager->TryMoveNext());
    }
    // Three wins giving three different ids show that a won skin is not drawn again; the next
    // check shows they are recorded in the order won.
    EXPECT_EQ(std::set<int32_t>(order.begin(), order.end()), (std::set<int32_t>{1, 2, 3}));
    EXPECT_EQ(Progression(*manager), order);
    EXPECT_TRUE(manager->AllCompleted());
    // With no skin left to draw, the last one stays current with a full bar instead of being reset
    // to 0.
    EXPECT_EQ(manager->currentSkinId(), order.back());
    EXPECT_EQ(manager->CurrentSkinProgress(), 100);
    EXPECT_EQ(StoredInt(BonusSkinsManager::CurrentSkinProgressKey), 100);

    manager->SetNextSkin(); // nothing left to choose
    EXPECT_EQ(manager->currentSkinId(), order.back());
    EXPECT_EQ(manager->CurrentSkinProgress(), 100);
}

TEST_F(BonusSkinsManagerTest, StartsCompletedWhenAsManyAreWonAsThereAreSkins) {
    struct Case {
        std::vector<BonusSkin> skins;
        std::vector<int32_t> won;
        bool completed;
    };
    // Completion compares the number of wins with the number of skins: 3 of 3 is complete although
    // only entry 2 was ever won, 2 of 3 is not, and 0 of 0 is.
    const Case cases[] = {
        {ThreeSkins, {2, 2, 2}, true}, // counts, not ids
        {ThreeSkins, {1, 2}, false},
        {{}, {}, true},
    };
    for (const Case& c : cases) {
        auto stored = std::make_shared<Net::List<int32_t>>();
        for (int32_t id : c.won) {
            stored->Add(id);
        }
        // Replaces the list of the case before, and must happen before MakeManager, which reads it
        // while starting.
        dataSaver->PutData(BonusSkinsManager::BonusSkinProgressionKey, stored);
        BonusSkinsManager* manager = MakeManager(c.skins);
        EXPECT_EQ(manager->AllCompleted(), c.completed) << c.won.size() << " won of " << c.skins.size();
        if (c.skins.empty()) {
            // With no entries there is nothing to draw, so callers have to expect a null current
            // skin.
            EXPECT_EQ(manager->GetCurrentSkin(), nullptr);
        }
        Gone(*manager);
    }
}

// A new launch: the save file read afresh, a new skins manager and a new bonus component.
// Progress towards the current skin survives a restart, before the first win as after it.
TEST_F(BonusSkinsManagerTest, TheCurrentSkinAndItsProgressSurviveARestart) {
    for (bool oneWon : {false, true}) {
        const std::string file = oneWon ? "one won" : "none won";
        // Each round has a file of its own, so the win of one does not show up in the other.
        UseSaveFile(file);
        int32_t current = 0;
        {
            BonusSkinsManager* manager = MakeManager();
            if (oneWon) {
                // Five steps win the first skin; the three steps that follow then bring the second
                // one to 3 x 20 = 60.
                for (int level = 0; level < 5; ++level) {
                    manager->TryMoveNext();
                }
            }
            for (int level = 0; level < 3; ++level) {
                ASSERT_FALSE(manager->TryMoveNext());
            }
            current = manager->currentSkinId();
            ASSERT_EQ(manager->CurrentSkinProgress(), 60);
            // The write has to finish before the next launch, since UseSaveFile reads the state
            // back from disk.
            WriteNow();
            Gone(*manager);
        }
        // A fresh draw would vary with the seed, so the same id under five seeds shows that the
        // skin is restored, not drawn. The seed is set just before MakeManager, where a draw would
        // take place.
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            UseSaveFile(file);
            Random::InitState(seed);
            BonusSkinsManager* manager = MakeManager();
            EXPECT_EQ(manager->currentSkinId(), current) << file;
            EXPECT_EQ(manager->CurrentSkinProgress(), 60) << file;
            EXPECT_EQ(Progression(*manager).size(), oneWon ? 1u : 0u);
            Gone(*manager);
        }
    }
}

// A stored current skin that is missing, names no bonus skin or names one already won is drawn afresh.
TEST_F(BonusSkinsManagerTest, AStoredSkinThatCannotBeFilledForIsDrawnAfresh) {
    struct Case {
        const char* name;
        // An empty optional leaves the key out of the store altogether.
        std::optional<int32_t> stored;
        std::vector<int32_t> won;
    };
    const Case cases[] = {
        {"no key", std::nullopt, {}},
        {"unknown id", 99, {}},
        {"already won", 2, {2}},
    };
    for (const Case& c : cases) {
        // The case name doubles as the file name, so nothing stored for an earlier case carries
        // over.
        UseSaveFile(c.name);
        if (c.stored) {
            dataSaver->PutData(BonusSkinsManager::CurrentSkinKey, Net::Box(*c.stored));
        }
        // Progress left over from the unusable skin. It is planted as 60 so that a reading of 0
        // later proves a reset; without it, 0 would also be the plain starting value.
        dataSaver->PutData(BonusSkinsManager::CurrentSkinProgressKey, Net::Box(int32_t(60)));
        if (!c.won.empty()) {
            auto list = std::make_shared<Net::List<int32_t>>();
            for (int32_t id : c.won) {
                list->Add(id);
            }
            dataSaver->PutData(BonusSkinsManager::BonusSkinProgressionKey, list);
        }
        BonusSkinsManager* manager = MakeManager();
        EXPECT_NE(manager->GetCurrentSkin(), nullptr) << c.name;
        EXPECT_EQ(manager->CurrentSkinProgress(), 0) << c.name;
        // With entry 2 already won, the draw has to come from entries 1 and 3.
        for (int32_t id : c.won) {
            EXPECT_NE(manager->currentSkinId(), id) << c.name;
        }
        EXPECT_EQ(StoredInt(BonusSkinsManager::CurrentSkinKey), manager->currentSkinId()) << c.name;
        EXPECT_EQ(StoredInt(BonusSkinsManager::CurrentSkinProgressKey), 0) << c.name;
        Gone(*manager);
    }
}

TEST_F(BonusSkinsManagerTest, BuyingABonusBombRecordsItsEntryAndPurchasesAloneDoNot) {
    BonusSkinsManager* manager = MakeManager();
    // The skins manager announces no purchase: collecting a won skin must not record it again.
    skinsManager->Purchase(SkinType::Bomb, 5);
    EXPECT_TRUE(Progression(*manager).empty());

    // The event is raised by hand because Purchase does not raise it. Id 4 is the bomb of entry 1,
    // so only the skin type keeps this plane from matching.
    skinsManager->SkinPurchasedEvent.Invoke(SkinType::Plane, 4); // planes are no bonus skins
    skinsManager->SkinPurchasedEvent.Invoke(SkinType::Bomb, 9);  // no entry wins bomb 9
    EXPECT_TRUE(Progression(*manager).empty());

    // Bomb 6 is entry 3; when it is the current skin at full progress, the next one is drawn.
    const int32_t current = manager->currentSkinId();
    // Picks an entry that is not current: 1 when 3 is current, otherwise 3. Ids run from 1 in list
    // order, so id - 1 is the index; entry 3 sits at index 2 and gives bomb 6.
    const int32_t other = current == 3 ? 1 : 3;
    const int32_t otherSkin = ThreeSkins[size_t(other - 1)].skinId;
    skinsManager->SkinPurchasedEvent.Invoke(SkinType::Bomb, otherSkin);
    EXPECT_EQ(Progression(*manager), std::vector<int32_t>{other});
    EXPECT_EQ(StoredProgression(), std::vector<int32_t>{other});
    // Recording another entry leaves the current skin alone.
    EXPECT_EQ(manager->currentSkinId(), current);

    for (int level = 0; level < 4; ++level) {
        manager->TryMoveNext();
    }
    manager->TryMoveNext(); // wins `current`; the last one left becomes current
    // The three ids add up to 6, so taking two away leaves the third: with 1 current and 3 bought,
    // 6 - 1 - 3 = 2.
    const int32_t last = 6 - current - other;
    EXPECT_EQ(manager->currentSkinId(), last);
    EXPECT_EQ(manager->CurrentSkinProgress(), 0);
    // Buying the current skin midway records it but keeps the bar (not at its maximum).
    manager->TryMoveNext();
    skinsManager->SkinPurchasedEvent.Invoke(SkinType::Bomb, ThreeSkins[size_t(last - 1)].skinId);
    EXPECT_EQ(Progression(*manager), (std::vector<int32_t>{other, current, last}));
    EXPECT_EQ(manager->CurrentSkinProgress(), 20);
    // All three entries are recorded by now, yet the running manager is not completed, as its
    // current skin stands at 20 and not at the maximum.
    EXPECT_FALSE(manager->AllCompleted());

    // Gone with its object: it no longer listens.
    Gone(*manager);
    skinsManager->SkinPurchasedEvent.Invoke(SkinType::Bomb, 4);
    EXPECT_EQ(StoredProgression(), (std::vector<int32_t>{other, current, last}));
}

} // namespace
