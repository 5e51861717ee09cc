/*
 * Checks how the fold manager keeps its map of plane ids to completed flags, and how the
 * collection manager uses it to open the folding scene. The map comes from the value store under
 * "FoldPlanes" if one is there, otherwise from the pool with every plane not completed. Completing
 * a plane for the first time stores the map and asks the watcher for a save, which the next frame
 * carries out. The collection manager completes and selects the plane and loads the scene, or
 * returns true and loads nothing when the plane is already completed.
 */
#include "core/registry/ManagersHolder.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/folding/CollectionManager.h"
#include "gameplay/folding/FoldManager.h"
#include "gameplay/folding/FoldPlane.h"
#include "gameplay/folding/FoldPlanesPool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <vector>

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::Folding::FoldPlaneTemplate;

namespace {

// The registry as the start-up leaves it by phase 7 (value store, wallet and autosave), a folding scene that
// counts its loads, and a pool of the given plane ids.
class FoldStateTest : public Testing::EngineTest {
protected:
    // Members are built in the order they are declared, so the temporary folder exists before the
    // data saver is made and outlasts this fixture's own hold on it.
    Tests::TempDataFolder data;
    std::shared_ptr<Core::DataSaver> dataSaver = std::make_shared<Core::DataSaver>();
    Core::DataStorage::DataSaveWatcher* watcher = nullptr;
    int foldSceneLoads = 0;

    void SetUp() override {
        ManagersHolder::ClearForTests();
        ManagersHolder::AddManager(dataSaver);
        ManagersHolder::AddManager(std::make_shared<PlayerWallet>());
        auto* watcherObject = GameObject::Create("DataSaveWatcher");
        DontDestroyOnLoad(*watcherObject); // as the start-up places it: it outlives the scene loads
        watcher = watcherObject->AddComponent<Core::DataStorage::DataSaveWatcher>();
        ManagersHolder::AddManager(*watcher);
        engine->scenes().Register(FoldManager::foldSceneName, [this](SceneContent&) { ++foldSceneLoads; });
        UsePool({1, 2, 3});
    }
    void TearDown() override {
        EngineTest::TearDown();
        ManagersHolder::ClearForTests();
        Resources::Clear();
    }

    static void UsePool(std::vector<int> planeIds) {
        // SetUp has already registered a pool, so a test that wants other planes must drop that
        // one first. The factory takes the ids by value because it runs after this call has
        // returned.
        Resources::Clear();
        Resources::Register(FoldPlanesPool::ResourcePath, [planeIds] {
            auto pool = std::make_unique<FoldPlanesPool>();
            for (int id : planeIds) {
                pool->foldPlanes.push_back(std::make_shared<FoldPlaneTemplate>(
                    id, "Plane" + std::to_string(id), [](GameObject&) {}));
            }
            return pool;
        });
    }
    std::shared_ptr<FoldManager> MakeFoldManager() {
        // The constructor reads the stored map or the pool, so a test has to call UsePool or
        // PutData before it calls this.
        auto manager = std::make_shared<FoldManager>();
        ManagersHolder::AddManager(manager);
        return manager;
    }
    // Runs the frame in which the autosave would write; reports whether a save was asked for.
    bool SaveWasRequested() { return watcher->saveRequired(); }
};

TEST_F(FoldStateTest, ANewMapHoldsEveryPlaneOfThePoolAsNotHad) {
    auto fold = MakeFoldManager();
    ASSERT_EQ(fold->foldPlanes().Count(), 3);
    for (int id : {1, 2, 3}) {
        EXPECT_FALSE(fold->IsPlaneCompleted(id)) << id;
    }
    EXPECT_FALSE(fold->IsPlaneCompleted(99));
    EXPECT_EQ(fold->PlaneId(), 0);
    EXPECT_FALSE(fold->IsAnimation());
    EXPECT_TRUE(log.Contains(data.path().string()));
    // Nothing is stored until a plane is completed.
    EXPECT_FALSE(dataSaver->data().ContainsKey("FoldPlanes"));
}

TEST_F(FoldStateTest, ARepeatedPlaneIdInThePoolFailsConstruction) {
    UsePool({1, 2, 1});
    // The map holds one entry per id, so the second 1 makes the constructor itself throw; no
    // manager with a shortened map comes into being.
    EXPECT_THROW(FoldManager(), ArgumentException);
}

TEST_F(FoldStateTest, PlaneIdTakesOnlyIdsOfTheMap) {
    auto fold = MakeFoldManager();
    fold->SetPlaneId(2);
    EXPECT_EQ(fold->PlaneId(), 2);
    // An unknown id is refused with an error in the log, and the earlier choice of 2 stays.
    fold->SetPlaneId(7);
    EXPECT_EQ(fold->PlaneId(), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, " Dictionary doesn`t contain 7 key"), 1u);
}

TEST_F(FoldStateTest, CompletingAPlaneStoresTheMapAndSavesOnlyTheFirstTime) {
    auto fold = MakeFoldManager();
    fold->CompleteFoldPlane(2);
    EXPECT_TRUE(fold->IsPlaneCompleted(2));
    auto stored = dataSaver->GetData<std::shared_ptr<FoldManager::FoldPlanes>>("FoldPlanes", nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->operator[](2));
    EXPECT_FALSE(stored->operator[](1));
    EXPECT_TRUE(SaveWasRequested());

    Frame(); // the autosave writes and clears its request
    ASSERT_FALSE(SaveWasRequested());
    fold->CompleteFoldPlane(2);
    EXPECT_FALSE(SaveWasRequested());
}

// A stored map is not merged with the pool: a plane the pool gained later is unknown until completed.
TEST_F(FoldStateTest, AStoredMapIsUsedAsItIs) {
    dataSaver->PutData("FoldPlanes", FoldManager::FoldPlanes::Make({{1, true}}));
    auto fold = MakeFoldManager();
    EXPECT_TRUE(fold->IsPlaneCompleted(1));
    EXPECT_EQ(fold->foldPlanes().Count(), 1);
    // Plane 3 is in the pool but not in the stored map, so selecting it is refused and the id
    // stays 0. Completing it adds the entry, after which the same call succeeds.
    fold->SetPlaneId(3);
    EXPECT_EQ(fold->PlaneId(), 0);
    fold->CompleteFoldPlane(3);
    EXPECT_TRUE(fold->IsPlaneCompleted(3));
    fold->SetPlaneId(3);
    EXPECT_EQ(fold->PlaneId(), 3);
}

TEST_F(FoldStateTest, TheFirstFoldingIsRecordedBeforeTheFoldingSceneOpens) {
    auto fold = MakeFoldManager();
    Gameplay::CollectionManager collection;
    EXPECT_FALSE(collection.FirstPlaneFolded());
    EXPECT_EQ(fold->PlaneId(), Gameplay::CollectionManager::StartId);
    EXPECT_TRUE(fold->IsPlaneCompleted(1));
    // This has to be read before the next frame, which writes the save and clears the request. The
    // same frame also carries out the scene load.
    EXPECT_TRUE(SaveWasRequested());
    Frame();
    EXPECT_EQ(foldSceneLoads, 1);
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "MainScreen");

    // The next start finds plane 1 the player's and goes straight to flight.
    EXPECT_TRUE(collection.FirstPlaneFolded());
    Frame();
    EXPECT_EQ(foldSceneLoads, 1);
}

// A save from before the pool gained plane 3: folding it still shows plane 3.
TEST_F(FoldStateTest, APlaneTheStoredMapLacksIsTheOneFolded) {
    dataSaver->PutData("FoldPlanes", FoldManager::FoldPlanes::Make({{1, true}}));
    auto fold = MakeFoldManager();
    Gameplay::CollectionManager collection;
    EXPECT_FALSE(collection.FoldPlane(3));
    EXPECT_EQ(fold->PlaneId(), 3);
    EXPECT_TRUE(fold->IsPlaneCompleted(3));
    // No error shows that the plane is completed before it is selected. In the other order
    // SetPlaneId(3) would find no key 3, log an error and leave the id at 0.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(FoldStateTest, ABoughtPlaneIsFoldedOnlyOnce) {
    auto fold = MakeFoldManager();
    Gameplay::CollectionManager collection;
    EXPECT_FALSE(collection.FoldPlane(3));
    Frame();
    EXPECT_EQ(fold->PlaneId(), 3);
    EXPECT_EQ(foldSceneLoads, 1);
    // The frame above has cleared the first request, so a request seen after the second call could
    // come from that call alone.
    ASSERT_FALSE(SaveWasRequested());
    EXPECT_TRUE(collection.FoldPlane(3));
    Frame();
    EXPECT_EQ(foldSceneLoads, 1);
    EXPECT_FALSE(SaveWasRequested());
}

TEST_F(FoldStateTest, ThePoolIsLoadedOnceAndFindsPlanesById) {
    FoldPlanesPool& pool = FoldPlanesPool::Instance();
    EXPECT_EQ(&FoldPlanesPool::Instance(), &pool);
    ASSERT_NE(pool.Find(2), nullptr);
    EXPECT_EQ(pool.Find(2)->PlaneId(), 2);
    EXPECT_EQ(pool.Find(9), nullptr);
    // With the registration gone, Instance throws instead of handing out the pool it returned
    // before.
    Resources::Clear();
    EXPECT_THROW(FoldPlanesPool::Instance(), NotFoundException);
}

} // namespace
