/*
 * Checks ownership, selection, locks and catalogue lookups of the skins manager, and what it
 * leaves in the data saver. The manager finds the catalogue and the saver through the registry
 * when it is constructed, so each test prepares both first and creates its SkinsManager
 * afterwards. Purchases and selections go into maps held by the saver, and a change asks the
 * watcher for a save. WriteNow carries out that request, which lets a test see whether the next
 * call makes a new one.
 */
#include "core/registry/ManagersHolder.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/engine/GameObject.h"
#include "support/TempDataFolder.h"
#include "tests/core/config/ConfigFixture.h"

#include <utility>
#include <vector>

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::Skins::SkinsManager;
using SkinType = SkinsManager::SkinType;

namespace {

// Plane 2 needs 1, plane 3 needs 2; plane 4 folds into fold plane 3 and needs nothing (parent 0); the
// second entry with id 2 is shadowed by the first. Bomb 2 needs bomb 1.
constexpr const char* Catalogue = R"({
    "planes": [
        {"id": 1, "parentId": 0},
        {"id": 2, "parentId": 1},
        {"id": 3, "parentId": 2},
        {"id": 4, "parentId": 0, "isFolding": true, "planeId": 3},
        {"id": 2, "parentId": 9, "isFolding": true, "planeId": 7}
    ],
    "bombs": [{"id": 1}, {"id": 2, "parentId": 1}],
    "startPlaneId": 5,
    "startBombId": 5
})";

// A registry as the start-up leaves it by phase 10: config store, value store (in the save system),
// wallet and autosave driver.
class SkinsManagerTest : public Testing::ConfigTest {
protected:
    // Declared first and so destroyed last, after the members that work with files in it.
    Tests::TempDataFolder data;
    std::shared_ptr<Core::DataSaver> dataSaver = std::make_shared<Core::DataSaver>();
    std::shared_ptr<Core::DataStorage::DataSaveSystem> saveSystem;
    Core::DataStorage::DataSaveWatcher* watcher = nullptr;

    void SetUp() override {
        ManagersHolder::ClearForTests();
        UseCatalogue(Catalogue);
        saveSystem = std::make_shared<Core::DataStorage::DataSaveSystem>(data.File("data"));
        saveSystem->Load();
        // Puts the saver into the save system, so that its values are part of what gets written to
        // the file.
        saveSystem->AddSaveContainer(dataSaver);
        ManagersHolder::AddManager(saveSystem);
        ManagersHolder::AddManager(dataSaver);
        ManagersHolder::AddManager(std::make_shared<PlayerWallet>());
        watcher = GameObject::Create("DataSaveWatcher")->AddComponent<Core::DataStorage::DataSaveWatcher>();
        ManagersHolder::AddManager(*watcher);
    }
    void TearDown() override {
        // The managers stay registered until the base teardown is done.
        ConfigTest::TearDown();
        ManagersHolder::ClearForTests();
    }

    void UseCatalogue(const std::string& text) {
        // Drops the previous set before registering the new text, then loads and registers a new
        // config manager. A SkinsManager built earlier is not rebuilt, so call this before
        // constructing one.
        Resources::Clear();
        RegisterSet({{"Skins", text}});
        ManagersHolder::AddManager(std::shared_ptr<Core::Configs::ConfigManager>(LoadedManager()));
    }
    // Lets the watcher write what was asked for, so the next request shows afresh.
    void WriteNow() {
        Frame();
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_FALSE(watcher->saveRequired());
        engine->worker().WaitIdle();
        Frame(); // the write's completion arrives on the main thread
        ASSERT_FALSE(saveSystem->isWriting());
    }
    // Asks for the key itself, because the manager's answers look the same whether a default is in
    // use or a value was stored.
    bool Stored(const char* key) const { return dataSaver->data().ContainsKey(std::string_view(key)); }
};

TEST_F(SkinsManagerTest, AFreshInstallOwnsAndSelectsSkinOneOfEachKindAndStoresNothing) {
    SkinsManager skins;
    for (SkinType type : {SkinType::Plane, SkinType::Bomb}) {
        EXPECT_TRUE(skins.IsPurchased(type, 1));
        EXPECT_FALSE(skins.IsPurchased(type, 5)); // not the record's start ids
        EXPECT_TRUE(skins.IsSelected(type, 1));
        EXPECT_EQ(skins.SelectedSkin(type), 1);
    }
    // The defaults live in the manager alone: neither key is written and no save is asked for
    // until something changes.
    EXPECT_FALSE(Stored(SkinsManager::PurchasedSkinsKey));
    EXPECT_FALSE(Stored(SkinsManager::SelectedSkinsKey));
    EXPECT_FALSE(watcher->saveRequired());
}

TEST_F(SkinsManagerTest, StoredMapsAreUsedAndEmptyOnesAreRefilledInPlace) {
    auto purchased = std::make_shared<SkinsManager::PurchasedSkins>();
    // Neither skin 3 nor bomb 2 is owned, yet a stored selection is kept as it is and not set back
    // to 1.
    auto selected = SkinsManager::SelectedSkins::Make({{SkinType::Plane, 3}, {SkinType::Bomb, 2}});
    dataSaver->PutData(SkinsManager::PurchasedSkinsKey, purchased);
    dataSaver->PutData(SkinsManager::SelectedSkinsKey, selected);
    SkinsManager skins;
    // The empty map now has one list for each kind, both holding the starting skin 1.
    ASSERT_EQ(purchased->Count(), 2); // the stored object itself
    EXPECT_TRUE(skins.IsPurchased(SkinType::Plane, 1));
    EXPECT_TRUE(skins.IsPurchased(SkinType::Bomb, 1));
    EXPECT_EQ(skins.SelectedSkin(SkinType::Plane), 3);
    EXPECT_EQ(skins.SelectedSkin(SkinType::Bomb), 2);
    EXPECT_FALSE(skins.IsSelected(SkinType::Plane, 1));

    // Later purchases change the very map the store holds.
    skins.Purchase(SkinType::Plane, 2);
    // Compares pointers: the store still holds the same object, not an equal copy.
    EXPECT_EQ(dataSaver->GetData<std::shared_ptr<SkinsManager::PurchasedSkins>>(
                  SkinsManager::PurchasedSkinsKey, nullptr),
              purchased);
    EXPECT_TRUE(purchased->At(SkinType::Plane)->Contains(2));
}

TEST_F(SkinsManagerTest, PurchaseAddsOnceStoresAndRequestsASaveOnlyWhenNew) {
    SkinsManager skins;
    // This catalogue has no bomb 4, and the purchase is accepted all the same: ids are not checked
    // against it.
    skins.Purchase(SkinType::Bomb, 4);
    EXPECT_TRUE(watcher->saveRequired());
    auto stored = dataSaver->GetData<std::shared_ptr<SkinsManager::PurchasedSkins>>(
        SkinsManager::PurchasedSkinsKey, nullptr);
    ASSERT_NE(stored, nullptr);
    // The first purchase stores the whole map, so the starting skin 1 is written along with the
    // new id 4.
    EXPECT_EQ(std::vector<int32_t>(stored->At(SkinType::Bomb)->begin(), stored->At(SkinType::Bomb)->end()),
              (std::vector<int32_t>{1, 4}));
    // Clears the request made by the first purchase, so that one raised by the repeats below would
    // show.
    WriteNow();

    skins.Purchase(SkinType::Bomb, 4);
    // The starting skin counts as owned, so buying it is a repeat as well.
    skins.Purchase(SkinType::Bomb, 1);
    EXPECT_FALSE(watcher->saveRequired());
    EXPECT_EQ(stored->At(SkinType::Bomb)->Count(), 2);
    // Ids are per kind.
    EXPECT_TRUE(skins.IsPurchased(SkinType::Bomb, 4));
    EXPECT_FALSE(skins.IsPurchased(SkinType::Plane, 4));
    EXPECT_FALSE(Stored(SkinsManager::SelectedSkinsKey));
}

TEST_F(SkinsManagerTest, SelectAlwaysStoresRequestsASaveThenAnnounces) {
    SkinsManager skins;
    std::vector<std::pair<SkinType, int32_t>> announced;
    // The handler runs inside Select, so its checks see the state at the moment of the
    // announcement.
    skins.SelectedSkinUpdatedEvent.Add([&](SkinType type, int32_t id) {
        // Stored and saved before anyone hears of it.
        EXPECT_TRUE(Stored(SkinsManager::SelectedSkinsKey));
        EXPECT_TRUE(watcher->saveRequired());
        EXPECT_EQ(skins.SelectedSkin(type), id);
        announced.emplace_back(type, id);
    });
    int purchases = 0;
    // Counts purchase events; it stays at 0 to the end although plane 2 is bought below.
    skins.SkinPurchasedEvent.Add([&](SkinType, int32_t) { ++purchases; });

    skins.Select(SkinType::Plane, 7); // never bought: still selected
    EXPECT_TRUE(skins.IsSelected(SkinType::Plane, 7));
    EXPECT_FALSE(skins.IsPurchased(SkinType::Plane, 7));
    EXPECT_EQ(skins.SelectedSkin(SkinType::Bomb), 1);
    // Clears the first request, so the one seen after the second Select is its own.
    WriteNow();

    skins.Select(SkinType::Plane, 7); // already selected: the same again
    EXPECT_TRUE(watcher->saveRequired());
    skins.Purchase(SkinType::Plane, 2);
    // Both calls are announced, also the second one that changed nothing, so listeners have to
    // cope with repeats.
    EXPECT_EQ(announced,
              (std::vector<std::pair<SkinType, int32_t>>{{SkinType::Plane, 7}, {SkinType::Plane, 7}}));
    EXPECT_EQ(purchases, 0);
    auto stored = dataSaver->GetData<std::shared_ptr<SkinsManager::SelectedSkins>>(
        SkinsManager::SelectedSkinsKey, nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->At(SkinType::Plane), 7);
}

TEST_F(SkinsManagerTest, LocksFollowTheParentsPurchaseNotTheSkinsOwn) {
    SkinsManager skins;
    // Checks a list of plane ids with their expected lock state; the text names the step in the
    // failure message.
    auto expectLocks = [&](const std::vector<std::pair<int32_t, bool>>& planes, const char* after) {
        for (const auto& [id, locked] : planes) {
            EXPECT_EQ(skins.IsLocked(SkinType::Plane, id), locked) << "plane " << id << " after " << after;
        }
    };
    // 1 and 4 have parent 0 (no such skin); 2's parent 1 is owned; 99 is no catalogue skin.
    expectLocks({{1, false}, {2, false}, {3, true}, {4, false}, {99, true}}, "a fresh start");
    // Plane 3 stays locked although it is now owned, because its parent 2 is not. Plane 99 has no
    // entry and so no parent, and there its own purchase decides.
    skins.Purchase(SkinType::Plane, 3);
    skins.Purchase(SkinType::Plane, 99);
    expectLocks({{3, true}, {99, false}}, "buying 3 and 99");
    skins.Purchase(SkinType::Plane, 2);
    expectLocks({{3, false}}, "buying 2");

    // Kinds keep their own lists: bomb 2's parent is bomb 1, owned; bomb 3 is no bomb skin.
    EXPECT_FALSE(skins.IsLocked(SkinType::Bomb, 2));
    EXPECT_TRUE(skins.IsLocked(SkinType::Bomb, 3));
}

TEST_F(SkinsManagerTest, FoldingAndPlaneIdComeFromTheFirstEntryOfTheKind) {
    SkinsManager skins;
    struct Case {
        SkinType type;
        int32_t id;
        bool folding;
        int32_t planeId;
    };
    // An entry without a planeId gives 0, and an id with no entry gives -1. Bomb 4 gets -1
    // although plane 4 exists, since the lookup stays within the kind.
    const Case cases[] = {
        {SkinType::Plane, 4, true, 3},
        {SkinType::Plane, 2, false, 0}, // not the later entry with the same
                                        // id
        {SkinType::Plane, 99, false, -1},
        {SkinType::Bomb, 4, false, -1},
        {SkinType::Bomb, 2, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(skins.IsFolding(c.type, c.id), c.folding) << int(c.type) << "/" << c.id;
        EXPECT_EQ(skins.PlaneId(c.type, c.id), c.planeId) << int(c.type) << "/" << c.id;
    }
}

TEST_F(SkinsManagerTest, AnEmptyCatalogueTextLeavesOnlyThePurchases) {
    UseCatalogue("");
    SkinsManager skins;
    // Without entries, ownership alone decides: plane 1 is owned from the start and open, plane 2
    // is not and stays locked.
    EXPECT_FALSE(skins.IsLocked(SkinType::Plane, 1));
    EXPECT_TRUE(skins.IsLocked(SkinType::Plane, 2));
    EXPECT_FALSE(skins.IsFolding(SkinType::Plane, 4));
    EXPECT_EQ(skins.PlaneId(SkinType::Plane, 4), -1);
}

TEST_F(SkinsManagerTest, ConstructionNeedsTheCatalogueAndTheValueStore) {
    Resources::Clear();
    // The set is valid but has no "Skins" entry, so the failure comes from that one missing
    // config.
    RegisterSet({{"Shop", "{}"}});
    ManagersHolder::AddManager(std::shared_ptr<Core::Configs::ConfigManager>(LoadedManager()));
    EXPECT_THROW(SkinsManager{}, NotFoundException); // no "Skins" config

    // The catalogue is put back first, so the second failure can come only from the removed value
    // store.
    UseCatalogue(Catalogue);
    ManagersHolder::RemoveManager(*dataSaver);
    EXPECT_THROW(SkinsManager{}, NotFoundException);
}

TEST_F(SkinsManagerTest, PurchasesAndSelectionsSurviveTheSaveFile) {
    {
        SkinsManager skins;
        skins.Purchase(SkinType::Plane, 2);
        skins.Purchase(SkinType::Bomb, 2);
        skins.Select(SkinType::Plane, 2);
        // The write must be finished before the file is read again below.
        WriteNow();
    }
    Core::DataStorage::DataSaveSystem reread(data.File("data"));
    reread.Load();
    auto restored = reread.GetDataSaveContainer<Core::DataSaver>();
    ASSERT_NE(restored, nullptr);
    // Registered before the new SkinsManager is built, so that its constructor takes the maps from
    // the restored store.
    ManagersHolder::AddManager(restored);

    SkinsManager skins;
    EXPECT_TRUE(skins.IsPurchased(SkinType::Plane, 2));
    EXPECT_TRUE(skins.IsPurchased(SkinType::Bomb, 2));
    // Plane 3 was not bought and bomb 2 was bought but not selected, so these two checks show that
    // nothing extra came back.
    EXPECT_FALSE(skins.IsPurchased(SkinType::Plane, 3));
    EXPECT_EQ(skins.SelectedSkin(SkinType::Plane), 2);
    EXPECT_EQ(skins.SelectedSkin(SkinType::Bomb), 1);
}

} // namespace
