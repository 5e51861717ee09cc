/*
 * Checks the registry that hands out managers by their exact type, and the references that look a
 * manager up on first use and then hold on to it. The tests follow three kinds of lifetime: shared
 * managers, components that die with their game object, and shared managers tied to an owner in
 * the scene. The registry is shared by all tests, so the fixtures clear it before and after each
 * one.
 */
#include "core/registry/ManagerReference.h"
#include "core/registry/ManagersHolder.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

using namespace Core::ManagersSystem;
using Platform::NotFoundException;

namespace Fixtures {

// The id tells instances of the same type apart.
class CurrencyStore : public IManager {
public:
    explicit CurrencyStore(int value = 0) : id(value) {}
    int id;
};
// Differs from its base only in type, to show that lookup does not follow inheritance.
class PlayerStore final : public CurrencyStore {
public:
    using CurrencyStore::CurrencyStore;
};
class Unregistered : public IManager {};
// Both a component and a manager, so its game object decides how long it lives.
class WindowsHost : public Platform::Component, public IManager {};

} // namespace Fixtures

namespace {
using namespace Fixtures;

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ManagersHolder::ClearForTests(); }
    void TearDown() override { ManagersHolder::ClearForTests(); }
};

TEST_F(RegistryTest, LastRegistrationWinsButResolvedReferencesKeepTheFirst) {
    ManagersHolder::AddManager(std::make_shared<CurrencyStore>(1));
    // Creating a reference looks nothing up; the first use does. That is why early must be used
    // before the second manager is added.
    ManagerReference<CurrencyStore> early;
    EXPECT_EQ(early.Value().id, 1);

    ManagersHolder::AddManager(std::make_shared<CurrencyStore>(2));
    // Resolved after the replacement, so it gets the second manager.
    ManagerReference<CurrencyStore> late;
    EXPECT_EQ(ManagersHolder::GetManager<CurrencyStore>().id, 2);
    EXPECT_EQ(late.Value().id, 2);
    EXPECT_EQ(early.Value().id, 1); // the registry keeps the first alive for it
}

TEST_F(RegistryTest, ReferenceRaisesUntilRegisteredThenKeepsTheObject) {
    ManagerReference<CurrencyStore> reference;
    EXPECT_THROW(reference.Value(), NotFoundException);
    EXPECT_THROW(reference.Value(), NotFoundException); // tries again, still nothing
    // A failed lookup is not remembered, so the same reference works once a manager has been
    // added.
    EXPECT_FALSE(reference.HasResolved());
    ManagersHolder::AddManager(std::make_shared<CurrencyStore>(7));
    EXPECT_EQ(reference->id, 7);
}

TEST_F(RegistryTest, LookupIsByExactTypeAndNamesTheMissingType) {
    ManagersHolder::AddManager(std::make_shared<PlayerStore>(3));
    EXPECT_EQ(ManagersHolder::GetManager<PlayerStore>().id, 3);
    EXPECT_THROW(ManagersHolder::GetManager<CurrencyStore>(), NotFoundException); // base class
    EXPECT_THROW(ManagersHolder::GetManager<IManager>(), NotFoundException);      // interface
    try {
        ManagersHolder::GetManager<Unregistered>();
        FAIL();
    } catch (const NotFoundException& error) {
        // The expected text holds the type's namespace and name joined by a dot, so renaming the
        // fixture type means changing this too.
        EXPECT_STREQ(error.what(),
                     "The given key 'Fixtures.Unregistered' was not present in the dictionary.");
    }
}

TEST_F(RegistryTest, RemoveIsByTypeWhateverObjectItHolds) {
    ManagersHolder::AddManager(std::make_shared<CurrencyStore>(1));
    // Never registered: RemoveManager uses it for its type only, and the manager with id 1 goes.
    CurrencyStore other(2);
    ManagersHolder::RemoveManager(other);
    EXPECT_FALSE(ManagersHolder::Contains<CurrencyStore>());
    EXPECT_NO_THROW(ManagersHolder::RemoveManager(other)); // nothing left: nothing happens
    // An empty pointer names no object whose type could serve as the key, so it is refused.
    EXPECT_THROW(ManagersHolder::AddManager(std::shared_ptr<IManager>()), Platform::ArgumentNullException);
}

class ComponentRegistryTest : public Testing::EngineTest {
protected:
    void SetUp() override { ManagersHolder::ClearForTests(); }
    void TearDown() override {
        // The scene goes first, while its managers can still be found in the registry.
        EngineTest::TearDown();
        ManagersHolder::ClearForTests();
    }
};

TEST_F(ComponentRegistryTest, DestroyedComponentManagerIsNeverHandedOut) {
    auto* first = Platform::GameObject::Create("Windows")->AddComponent<WindowsHost>();
    // Passed by reference, as the scene owns the component and the registry does not keep it
    // alive.
    ManagersHolder::AddManager(*first);
    ManagerReference<WindowsHost> reference;
    EXPECT_EQ(&reference.Value(), first);

    Platform::Object::Destroy(&first->gameObject());
    // Destruction takes effect with the frame, after which neither the registry nor the resolved
    // reference may return the dead component.
    Frame();
    EXPECT_THROW(ManagersHolder::GetManager<WindowsHost>(), NotFoundException);
    EXPECT_THROW(reference.Value(), NotFoundException);

    auto* second = Platform::GameObject::Create("Windows")->AddComponent<WindowsHost>();
    ManagersHolder::AddManager(*second);
    // Unlike a reference to a shared manager, this one has lost its object, so it looks the type
    // up again and finds the replacement.
    EXPECT_EQ(&reference.Value(), second);
}

// A plain manager made for a scene goes with the object that made it; a reference that resolved it keeps
// that instance, and a replaced one is freed once nothing uses it.
TEST_F(ComponentRegistryTest, SceneOwnedManagerLeavesWithItsOwnerAndLivesInItsReferences) {
    auto* owner = Platform::GameObject::Create("Planes")->AddComponent<WindowsHost>();
    auto store = std::make_shared<CurrencyStore>(1);
    // Watches the store without keeping it alive.
    std::weak_ptr<CurrencyStore> watched = store;
    // The pointer is moved, not copied: a copy left in the test would hold the store, and the last
    // check could not succeed.
    ManagersHolder::AddManager(std::move(store), *owner);
    ManagerReference<CurrencyStore> resolved;
    EXPECT_EQ(resolved->id, 1);
    // Compared with the count after the owner has gone, so the test does not depend on what else
    // is registered.
    const size_t withStore = ManagersHolder::Count();

    Platform::Object::Destroy(&owner->gameObject());
    Frame();
    EXPECT_FALSE(ManagersHolder::Contains<CurrencyStore>());
    EXPECT_EQ(ManagersHolder::Count(), withStore - 1);
    EXPECT_EQ(resolved->id, 1); // resolved once: keeps its instance
    ManagersHolder::AddManager(std::make_shared<CurrencyStore>(2));
    EXPECT_EQ(resolved->id, 1);
    // A new, unresolved reference takes the place of the old one and drops the last hold on the
    // first store, which is freed at once.
    resolved = ManagerReference<CurrencyStore>();
    EXPECT_TRUE(watched.expired());
}

} // namespace
