/*
 * Checks scene loading, search by tag and component lookup on a running engine. The fixture
 * registers two scenes, each building one root object whose component writes to a journal when
 * destroyed, so the journal tells what a load removed. StartScene takes effect at once, whereas
 * LoadScene and LoadSceneAsync record a request that a later Frame carries out. Tests therefore
 * ask for a load, check that the old state still holds, run a frame and check the new state.
 */
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// Keeps a reference to the journal, so the vector must still exist when the object is destroyed.
class Marker : public Component {
public:
    explicit Marker(std::vector<std::string>& journal) : _journal(journal) {}
    void OnDestroy() override { _journal.push_back(name() + ".OnDestroy"); }

private:
    std::vector<std::string>& _journal;
};

class SceneTest : public Testing::EngineTest {
protected:
    std::vector<std::string> journal;

    void SetUp() override {
        for (const char* name : {"First", "Second"}) {
            // This builder runs again on each load, so it captures name by value: the pointer
            // refers to a string literal and stays valid after the loop has ended.
            engine->scenes().Register(name, [this, name](SceneContent&) {
                GameObject::Create(std::string(name) + "Root")->AddComponent<Marker>(journal);
            });
        }
    }
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    engine->StartScene("First");
    auto* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Marker>(journal);
    // Must be a root object; the request is refused for a child, as OnlyRootObjectsCanBePersistent
    // shows.
    DontDestroyOnLoad(*keeper);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, when a
    // plain pointer would dangle.
    Ref<GameObject> firstRoot(GameObject::Find("FirstRoot"));

    std::vector<std::pair<std::string, std::string>> changes;
    std::vector<std::string> loaded;
    engine->scenes().activeSceneChanged.Add(
        [&](Scene previous, Scene next) { changes.emplace_back(previous.name, next.name); });
    engine->scenes().sceneLoaded.Add([&](Scene scene) { loaded.push_back(scene.name); });

    // Records the request only: the old root and the old active scene stay until the frame below.
    engine->scenes().LoadScene("Second");
    EXPECT_TRUE(firstRoot);
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "First");
    Frame();

    EXPECT_FALSE(firstRoot);
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Second");
    EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    // Keeper carries a Marker too, so its absence here shows that it was not destroyed and
    // rebuilt.
    EXPECT_EQ(journal, (std::vector<std::string>{"FirstRoot.OnDestroy"}));
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"First", "Second"}}));
    // First is missing because it was started before the handlers were added.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Second"}));
}

TEST_F(SceneTest, OnlyRootObjectsCanBePersistent) {
    engine->StartScene("First");
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    DontDestroyOnLoad(*child);
    EXPECT_EQ(log.Count(LogLevel::Warning, "DontDestroyOnLoad"), 1u);
    // Refusal leaves the child in the active scene along with its parent.
    EXPECT_EQ(child->scene(), &engine->scenes().active());
}

TEST_F(SceneTest, UnknownSceneIsAnErrorNamingIt) {
    try {
        engine->scenes().LoadScene("Level_99");
        FAIL() << "expected a not-found error";
    } catch (const NotFoundException& error) {
        EXPECT_NE(std::string(error.what()).find("'Level_99'"), std::string::npos);
    }
    // The throw comes before anything is recorded, so the next frame has no load to carry out.
    EXPECT_FALSE(engine->scenes().loadPending());
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrame) {
    struct Loader : Component {
        Task<> load;
        void Update() override {
            // A valid task means the load was already asked for; without this check each Update
            // would ask again.
            if (!load.IsValid()) {
                load = Engine::Current().scenes().LoadSceneAsync("Second");
            }
        }
    };
    engine->StartScene("First");
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    // Without this the load would destroy the loader, and the task read at the end with it.
    DontDestroyOnLoad(loader->gameObject());
    Frame(); // asks during this frame's Update
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "First");
    EXPECT_FALSE(loader->load.IsCompleted());
    // The request made inside the previous frame's Update is carried out in this one.
    Frame();
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Second");
    EXPECT_TRUE(loader->load.IsCompleted());
}

TEST_F(SceneTest, LastLoadOfAFrameWins) {
    engine->StartScene("First");
    engine->scenes().LoadScene("Second");
    engine->scenes().LoadScene("First");
    Frame();
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "First");
    // One root: the old one was removed, and neither Second nor a second copy of First was built
    // beside the new one.
    EXPECT_EQ(engine->scenes().active().roots().size(), 1u);
}

TEST_F(SceneTest, ReloadingTheActiveSceneBuildsAFreshCopy) {
    engine->StartScene("First");
    Ref<GameObject> before(GameObject::Find("FirstRoot"));
    engine->scenes().LoadScene(engine->scenes().GetActiveScene().name);
    Frame();
    // The name is the same but the object is not: the old one is destroyed even though its scene
    // is loaded again.
    EXPECT_FALSE(before);
    EXPECT_NE(GameObject::Find("FirstRoot"), nullptr);
}

// Counts the fixed steps of each frame since its scene was loaded.
class StepCounter : public Component {
public:
    explicit StepCounter(std::vector<int>& steps) : _steps(steps) {}
    // Adds to the last entry, which must exist: the test pushes a zero before each frame it
    // counts.
    void FixedUpdate() override { ++_steps.back(); }

private:
    std::vector<int>& _steps;
};

TEST_F(SceneTest, EachLoadStartsItsPhysicsStepsAfresh) {
    std::vector<int> steps;
    engine->scenes().Register(
        "Level", [&](SceneContent&) { GameObject::Create("Level")->AddComponent<StepCounter>(steps); });
    engine->StartScene("First");
    // Loaded twice, at different points of the cycle of 1/60 s frames and 0.02 s steps (after 8 frames,
    // then after 47), the level gets its steps on the same frames.
    std::vector<std::vector<int>> runs;
    // The second load comes after 8 + 30 + 1 + 8 = 47 frames. In steps of 0.02 s, 8 frames are
    // about 6.67 steps and 47 about 39.17, so the two loads fall at different points between
    // steps.
    for (int run = 0; run < 2; ++run) {
        for (int i = 0; i < 7; ++i) {
            Frame();
        }
        engine->scenes().LoadScene("Level");
        Frame();
        steps.clear();
        for (int i = 0; i < 30; ++i) {
            steps.push_back(0);
            Frame();
        }
        // Copied before the next Frame, since the level is still loaded and may yet add to the
        // last entry.
        runs.push_back(steps);
        engine->scenes().LoadScene("First");
        Frame();
    }
    EXPECT_EQ(runs[0], runs[1]);
    int total = 0;
    for (int count : runs[0]) {
        total += count;
    }
    EXPECT_EQ(total, 25); // 30 frames of 1/60 s: 0.5 s of 0.02 s steps
}

// The search by tag gives what a walk of the loaded scenes gives, in its order: active objects only, the
// active scene before the persistent one, parents before children, siblings in order, whatever the order
// the tags were given in.
TEST_F(SceneTest, ObjectsWithATagComeInTreeOrder) {
    engine->StartScene("First");
    auto* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(*keeper);
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* a1 = GameObject::Create("A1", a->transform());
    auto* a2 = GameObject::Create("A2", a->transform());
    auto* a2x = GameObject::Create("A2x", a2->transform());
    auto* hidden = GameObject::Create("Hidden", b->transform());
    auto* under = GameObject::Create("UnderHidden", hidden->transform());
    // Hides UnderHidden as well, although its own active flag is untouched.
    hidden->SetActive(false);
    // Tags are given out of tree order on purpose, so a search that returned them in tagging order
    // would fail. A gets none.
    for (GameObject* object : {under, keeper, a2x, b, a2, hidden, a1}) {
        object->SetTag("Mark");
    }
    auto names = [](const std::vector<GameObject*>& objects) {
        std::vector<std::string> out;
        for (const GameObject* object : objects) {
            out.push_back(object->name());
        }
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(GameObject::FindGameObjectsWithTag("Mark")), (Names{"A1", "A2", "A2x", "B", "Keeper"}));
    // The single search returns the first object of the same order.
    EXPECT_EQ(GameObject::FindWithTag("Mark"), a1);

    // Each change must show in the next search without a frame between: A1 loses the tag, A2 moves
    // ahead of it, and Hidden brings UnderHidden back. B is marked for destruction but is found
    // until the frame ends.
    a1->SetTag("Other");
    a2->transform().SetAsFirstSibling();
    hidden->SetActive(true);
    GameObject::Destroy(b);
    EXPECT_EQ(names(GameObject::FindGameObjectsWithTag("Mark")),
              (Names{"A2", "A2x", "B", "Hidden", "UnderHidden", "Keeper"}));
    Frame();
    // B has gone and taken its children Hidden and UnderHidden with it.
    EXPECT_EQ(names(GameObject::FindGameObjectsWithTag("Mark")), (Names{"A2", "A2x", "Keeper"}));
    EXPECT_EQ(names(GameObject::FindGameObjectsWithTag("Other")), (Names{"A1"}));
    // An unknown tag gives an empty list, not an error.
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Nobody").empty());
    // Plain objects carry the default tag: those are found by the walk itself.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u); // the scene's root and "A"
}

class Shape : public Component {};
class Round : public Shape {};
class Plain : public Component {};
// Not a Component, so a lookup for it has to cast across to another base of the same object.
struct Clickable {
    virtual ~Clickable() = default;
};
class Knob final : public Round, public Clickable {};

// Lookups by type answer for each kind of component as dynamic_cast does, the second time as the first.
TEST_F(SceneTest, ComponentLookupsMatchBaseClassesAndInterfaces) {
    engine->StartScene("First");
    auto* shape = GameObject::Create("Shape");
    auto* round = GameObject::Create("Round");
    auto* knob = GameObject::Create("Knob");
    Shape* plainShape = shape->AddComponent<Shape>();
    shape->AddComponent<Plain>();
    Round* justRound = round->AddComponent<Round>();
    Knob* theKnob = knob->AddComponent<Knob>();
    // The second pass repeats the same questions, so an answer remembered from the first, a null
    // one included, must still be right.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(shape->GetComponent<Shape>(), plainShape);
        // A base class object does not answer for a class derived from it; the other way round it
        // does, as with round below.
        EXPECT_EQ(shape->GetComponent<Round>(), nullptr);
        EXPECT_NE(shape->GetComponent<Plain>(), nullptr);
        EXPECT_EQ(round->GetComponent<Shape>(), justRound);
        EXPECT_EQ(round->GetComponent<Knob>(), nullptr);
        EXPECT_EQ(round->GetComponent<Clickable>(), nullptr);
        EXPECT_EQ(knob->GetComponent<Shape>(), theKnob);
        EXPECT_EQ(knob->GetComponent<Knob>(), theKnob);
        // Clickable is a second base and lies at a different address within Knob than the
        // component part, so the lookup has to return the adjusted pointer.
        EXPECT_EQ(knob->GetComponent<Clickable>(), static_cast<Clickable*>(theKnob));
        EXPECT_EQ(knob->GetComponent<Plain>(), nullptr);
        EXPECT_EQ(shape->GetComponents<Component>().size(), 3u); // the transform too
    }
}

} // namespace
