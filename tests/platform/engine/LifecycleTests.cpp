/*
 * Pins down when the engine calls a component's methods and in which order. Recorder writes each
 * call into a shared journal as "label.Method"; a test creates objects, runs frames of a chosen
 * length and compares the whole journal, so an extra call fails it just as a missing one does.
 * Clearing the journal between steps limits each comparison to what happened since. Small local
 * components cover what a journal cannot show, such as the state seen from inside a callback.
 * Fixed steps are 0.02 s long, so the frame length decides how many of them run.
 */
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Testing::Journal;

namespace {

class Recorder : public Component {
public:
    explicit Recorder(Journal& journal, std::string label = "R")
        : _journal(journal), _label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { _journal.Add(_label + "." + what); }
    Journal& _journal;
    std::string _label;
};

using Entries = std::vector<std::string>;

class LifecycleTest : public Testing::EngineTest {
protected:
    Journal journal;
};

TEST_F(LifecycleTest, CallsRunInFrameOrder) {
    auto* object = GameObject::Create("Object");
    object->AddComponent<Recorder>(journal);
    EXPECT_EQ(journal.entries, (Entries{"R.Awake", "R.OnEnable"})); // inside AddComponent
    journal.Clear();

    Frame(0.02); // exactly one fixed step
    EXPECT_EQ(journal.entries, (Entries{"R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate"}));
    journal.Clear();

    Frame(0.01); // no fixed step in this frame
    EXPECT_EQ(journal.entries, (Entries{"R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsCatchUpWithFrameTime) {
    struct Counter : Component {
        int fixed = 0;
        float delta = 0;
        void FixedUpdate() override {
            ++fixed;
            delta = Time::deltaTime();
        }
    };
    auto* counter = GameObject::Create("Counter")->AddComponent<Counter>();
    // 0.1 s holds five steps of 0.02 s, and all of them run within this one frame.
    Frame(0.1);
    EXPECT_EQ(counter->fixed, 5);
    // Inside FixedUpdate the delta is the length of the fixed step, not the 0.1 s of the frame.
    EXPECT_FLOAT_EQ(counter->delta, 0.02f);
    for (int i = 0; i < 6; ++i) {
        Frame(0.005); // 0.03 s in all: one more step, 0.01 s left over
    }
    EXPECT_EQ(counter->fixed, 6);
    // The 0.01 s left over and this 0.01 s make one full step, which shows that the remainder is
    // carried from frame to frame.
    Frame(0.01);
    EXPECT_EQ(counter->fixed, 7);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    // Switched off before the component is added; otherwise AddComponent would call Awake at once,
    // as in the first test.
    parent->SetActive(false);
    child->AddComponent<Recorder>(journal);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(journal.entries, (Entries{"R.Awake", "R.OnEnable"}));
    journal.Clear();

    // Awake belongs to the first activation only, so going off and on again brings just OnDisable
    // and OnEnable.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(journal.entries, (Entries{"R.OnDisable", "R.OnEnable"}));
}

TEST_F(LifecycleTest, ActivationSkipsChildrenSwitchedOffThemselves) {
    auto* parent = GameObject::Create("Parent");
    auto* on = GameObject::Create("On", parent->transform());
    auto* off = GameObject::Create("Off", parent->transform());
    on->AddComponent<Recorder>(journal, "on");
    off->AddComponent<Recorder>(journal, "off");
    // This child is off by its own setting, so the parent coming back must not switch it on. The
    // calls made here are cleared from the journal before the parent is toggled.
    off->SetActive(false);
    journal.Clear();

    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(journal.entries, (Entries{"on.OnDisable", "on.OnEnable"}));
    EXPECT_FALSE(off->activeInHierarchy());
    EXPECT_TRUE(off->activeSelf() == false);
}

TEST_F(LifecycleTest, StartRunsOnceBeforeFirstUpdateEvenWhenEnabledMidFrame) {
    struct Spawner : Component {
        Journal* journal;
        bool spawned = false;
        void Update() override {
            // Spawns in the first frame only; a second "late" object would add its own entries to
            // the journal.
            if (!spawned) {
                spawned = true;
                GameObject::Create("Late")->AddComponent<Recorder>(*journal, "late");
            }
        }
    };
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
    // AddComponent has already returned, but the pointer is not used before the first Update, so
    // setting it ahead of the first frame is enough.
    spawner->journal = &journal;
    Frame(0.003); // frames this short run no fixed step
    // Created during Update: wakes at once, but neither starts nor updates until the next frame.
    EXPECT_EQ(journal.entries, (Entries{"late.Awake", "late.OnEnable"}));
    journal.Clear();
    Frame(0.003);
    EXPECT_EQ(journal.entries, (Entries{"late.Start", "late.Update", "late.LateUpdate"}));

    // A disabled component gets no updates and no second Start when it comes back.
    auto* late = GameObject::Find("Late")->GetComponent<Recorder>();
    // Disabled for one frame and enabled for the next: the first adds nothing to the journal, and
    // the second adds Update and LateUpdate without another Start.
    journal.Clear();
    late->SetEnabled(false);
    Frame(0.003);
    late->SetEnabled(true);
    Frame(0.003);
    EXPECT_EQ(journal.entries,
              (Entries{"late.OnDisable", "late.OnEnable", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    struct Destroyer : Component {
        // A handle that turns empty once its object is destroyed, where a raw pointer would be
        // left dangling.
        Ref<GameObject> victim;
        bool sawVictimAfterDestroy = false;
        void Update() override {
            if (GameObject* target = victim.Get()) {
                Object::Destroy(target);
                // Destroy only marks the object, so the handle still reaches it for the rest of
                // this frame.
                sawVictimAfterDestroy = victim.Get() != nullptr;
            }
        }
    };
    auto* victim = GameObject::Create("Victim");
    victim->AddComponent<Recorder>(journal, "parent");
    GameObject::Create("Child", victim->transform())->AddComponent<Recorder>(journal, "child");
    auto* destroyer = GameObject::Create("Destroyer")->AddComponent<Destroyer>();
    destroyer->victim = victim;
    Ref<GameObject> handle(victim);
    journal.Clear();

    Frame(0.01);
    EXPECT_TRUE(destroyer->sawVictimAfterDestroy);
    // After the frame the object is really gone: the handle tests false, and using it throws
    // instead of touching freed memory.
    EXPECT_FALSE(handle);
    EXPECT_THROW(handle->name(), NullReferenceException);
    // Both still updated in the frame of the call; then disabled and destroyed, parent first.
    EXPECT_EQ(journal.entries, (Entries{"parent.Start", "child.Start", "parent.Update", "child.Update",
                                        "parent.LateUpdate", "child.LateUpdate", "parent.OnDisable",
                                        "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    auto* object = GameObject::Create("Object");
    auto* recorder = object->AddComponent<Recorder>(journal);
    Ref<Recorder> handle(recorder);
    Object::Destroy(recorder);
    Object::Destroy(&object->transform()); // refused: an object always has its transform
    // Unlike a handle to a destroyed object, which stays valid until the frame ends, GetComponent
    // stops finding the component as soon as Destroy is called.
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    Frame(0.01);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(Ref<GameObject>(object));
    // The one component left is the transform; the attempt to destroy it only logged an error.
    EXPECT_EQ(object->components().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "Transform"), 1u);
}

TEST_F(LifecycleTest, EscapingExceptionIsLoggedAndOthersStillRun) {
    struct Faulty : Component {
        void Update() override { throw std::out_of_range("slot 7 of 5"); }
    };
    GameObject::Create("Faulty")->AddComponent<Faulty>();
    GameObject::Create("Fine")->AddComponent<Recorder>(journal);
    Frame(0.01);
    Frame(0.01);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "R.Update"), 2);
    // One error for each of the two frames: a component that throws stays enabled and is called
    // again. The type name is logged with a dot in place of the colons.
    EXPECT_EQ(log.Count(LogLevel::Error, "std.out_of_range: slot 7 of 5"), 2u);
    EXPECT_TRUE(log.Contains("Update on 'Faulty'"));
}

TEST_F(LifecycleTest, InstantiateWakesTheWholeCopyTogether) {
    struct Wing : Component {};
    struct Body : Component {
        bool sawWing = false;
        // Looks for the child from inside Awake. The template below adds Body before the wing
        // exists, so this is true only if waking waits until the whole tree is built.
        void Awake() override { sawWing = GetComponentInChildren<Wing>() != nullptr; }
    };
    Template plane("Plane", [](GameObject& root) {
        root.AddComponent<Body>();
        GameObject::Create("Wing", root.transform())->AddComponent<Wing>();
    });
    auto* holder = GameObject::Create("Holder");
    // Gives the parent an offset to inherit: the copy is placed at zero relative to the holder and
    // so ends up at height 10.
    holder->transform().SetPosition({0, 10, 0});

    auto* copy = Instantiate(plane, &holder->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Plane");
    EXPECT_TRUE(copy->GetComponent<Body>()->sawWing);
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    EXPECT_FLOAT_EQ(copy->transform().position().y, 10);

    // Each copy is a separate tree.
    auto* second = Instantiate<Body>(plane);
    EXPECT_NE(second, copy->GetComponent<Body>());
    EXPECT_EQ(second->transform().parent(), nullptr);
}

TEST_F(LifecycleTest, InstantiateUnderInactiveParentDefersWaking) {
    Template item("Item", [&](GameObject& root) { root.AddComponent<Recorder>(journal); });
    auto* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    // The copy is built but stays asleep, because an object under an inactive parent is not active
    // in the hierarchy. Its Awake waits for the holder.
    Instantiate(item, &holder->transform());
    EXPECT_TRUE(journal.entries.empty());
    holder->SetActive(true);
    EXPECT_EQ(journal.entries, (Entries{"R.Awake", "R.OnEnable"}));
}

TEST_F(LifecycleTest, FocusReachesLiveComponents) {
    struct Focus : Component {
        std::vector<bool> changes;
        void OnApplicationFocus(bool hasFocus) override { changes.push_back(hasFocus); }
    };
    auto* live = GameObject::Create("Live")->AddComponent<Focus>();
    auto* sleeping = GameObject::Create("Sleeping")->AddComponent<Focus>();
    // Only the object is switched off; the component still exists, yet it must hear of neither
    // focus change.
    sleeping->gameObject().SetActive(false);
    engine->SetApplicationFocus(false);
    engine->SetApplicationFocus(true);
    EXPECT_EQ(live->changes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(sleeping->changes.empty());
}

} // namespace
