/*
 * Drives level files from JSON text to a flight through the built level. LevelFile turns text into
 * a LevelDescription or throws a LevelFileError that names a field, LevelLibrary builds path and
 * ring templates from descriptions, and the engine tests copy those templates and move a hand-made
 * plane through them one fixed step at a time. The manager registry is state shared between tests,
 * so the fixture empties it around each one, and a ring counter has to be registered before the
 * frame in which the rings join it. The last tests hold the shipped levels and shop prices to the
 * same rules.
 */
#include "content/flight/FlightLevels.h"
#include "content/flight/LevelFile.h"
#include "content/flight/LevelFileError.h"
#include "content/flight/LevelLibrary.h"
#include "content/flight/RingTemplates.h"
#include "core/registry/ManagersHolder.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/Destruction.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/Obstacles.h"
#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanePath.h"
#include "gameplay/flight/Ring.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"
#include "support/MathAssertions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>

using namespace Platform;
using namespace Content::Flight;
using Gameplay::Fly::BonusType;
using Gameplay::Fly::Ring;
using json = nlohmann::json;

namespace {

// A small level with one of each part the tests look at.
json Fixture() {
    // The tests below break this level by index, so positions in the lists matter: rings[0] is the
    // Add ring in the -7 lane, rings[1] the Divide ring in the 7 lane, and obstacles and
    // breakables hold one entry. Heights are left out except for rings[1], which leaves the
    // default height to be tested. The wall is 5 columns by 4 rows, 20 pieces in its single layer.
    return json::parse(R"({
        "reward": 35,
        "path": {"points": [{"x": 0}, {"x": 200, "z": 2}], "finish": {"x": 400}},
        "rings": [{"type": "Add", "value": 3, "x": 100, "z": -7},
                  {"type": "Divide", "value": 2, "x": 100, "z": 7, "y": 30}],
        "obstacles": [{"kind": "bomb", "x": 250, "z": 0}],
        "breakables": [{"x": 330, "z": 0, "columns": 5, "rows": 4}]
    })");
}

// Returns the text of the error Parse throws, or "accepted" if it throws none. The field is
// written only on an error, so a caller that presets it can tell an accepted file from an error
// with an empty field. An exception of another type passes through and fails the test.
std::string ErrorOf(const json& level, std::string* field = nullptr) {
    try {
        LevelFile::Parse("Level_Test.json", level.dump());
    } catch (const LevelFileError& error) {
        if (field != nullptr) {
            *field = error.field();
        }
        return error.what();
    }
    return "accepted";
}

// Each case makes one fault in a valid level, then checks it twice: Parse must throw with the
// right field, reason and file name, and Check must return that same message as its single
// problem.
TEST(LevelFile, RejectsABrokenFileNamingTheFieldAndTheReason) {
    // The field must match exactly, while the reason is only a part of the message, so the rest of
    // the wording can change without touching the table.
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* field;
        const char* reason;
    };
    const Case cases[] = {
        {"no reward", [](json& l) { l.erase("reward"); }, "reward", "missing"},
        {"reward as text", [](json& l) { l["reward"] = "many"; }, "reward",
         "expected an integer, found a string"},
        {"reward zero", [](json& l) { l["reward"] = 0; }, "reward", "out of range"},
        {"misspelt key", [](json& l) { l["ring"] = json::array(); }, "ring", "unknown field"},
        {"rings not a list", [](json& l) { l["rings"] = json::object(); }, "rings", "expected an array"},
        {"ring not an object", [](json& l) { l["rings"][0] = 5; }, "rings[0]", "expected an object"},
        {"divide by zero", [](json& l) { l["rings"][1]["value"] = 0; }, "rings[1].value", "Divide ring by 0"},
        {"fractional value", [](json& l) { l["rings"][0]["value"] = 2.5; }, "rings[0].value",
         "expected an integer"},
        {"huge add", [](json& l) { l["rings"][0]["value"] = 600; }, "rings[0].value", "out of range"},
        {"multiply past ten",
         [](json& l) {
             // Replaces the whole ring, so x and z are given again; without them the missing x
             // would be a second fault. The value 11 is one past the largest Multiply ring.
             l["rings"][0] = {{"type", "Multiply"}, {"value", 11}, {"x", 100}, {"z", -7}};
         },
         "rings[0].value", "out of range"},
        {"unknown ring type", [](json& l) { l["rings"][0]["type"] = "Power"; }, "rings[0].type",
         "unknown type"},
        {"ring without x", [](json& l) { l["rings"][0].erase("x"); }, "rings[0].x", "missing"},
        {"ring past finish", [](json& l) { l["rings"][0]["x"] = 450; }, "rings[0].x", "beyond the finish"},
        {"ring at the start", [](json& l) { l["rings"][0]["x"] = 10; }, "rings[0].x", "out of range"},
        {"ring off the lanes", [](json& l) { l["rings"][0]["z"] = 20; }, "rings[0].z", "out of range"},
        {"rings on each other",
         [](json& l) {
             // Brings the Divide ring within 3 of rings[0] across the lanes and 3 lower than
             // before. The later ring of the pair is the one reported.
             l["rings"][1]["z"] = -4;
             l["rings"][1]["y"] = 27;
         },
         "rings[1]", "overlaps rings[0]"},
        {"path backwards", [](json& l) { l["path"]["points"][1]["x"] = 0; }, "path.points[1].x",
         "not increasing"},
        {"path of one point", [](json& l) { l["path"]["points"].erase(1); }, "path.points", "at least 2"},
        {"finish before path", [](json& l) { l["path"]["finish"]["x"] = 150; }, "path.finish.x",
         "not beyond"},
        {"no finish", [](json& l) { l["path"].erase("finish"); }, "path.finish", "missing"},
        {"unknown obstacle", [](json& l) { l["obstacles"][0]["kind"] = "laser"; }, "obstacles[0].kind",
         "unknown kind \"laser\""},
        {"bomb setting of a car", [](json& l) { l["obstacles"][0]["lap"] = 3; }, "obstacles[0].lap",
         "unknown field"},
        {"car with one point",
         [](json& l) {
             // The fixture has one obstacle, so index 1 is one past the end; the json library
             // appends an element when a non-const array is indexed there. The bomb stays in
             // place, and the new obstacle is known as obstacles[1] in the message.
             l["obstacles"][1] = {{"kind", "car"}, {"x", 300}, {"z", 0}, {"route", {{0, 1}}}};
         },
         "obstacles[1].route", "at least 2 points"},
        {"car point of three numbers",
         [](json& l) {
             // The inner lists begin with numbers, not strings, so the json library reads these
             // braces as an array of arrays, while the outer pairs that begin with a string become
             // an object.
             l["obstacles"][1] = {{"kind", "car"}, {"x", 300}, {"z", 0}, {"route", {{0, 1}, {0, 1, 2}}}};
         },
         "obstacles[1].route[1]", "array of 2 numbers"},
        {"levitating without height",
         [](json& l) {
             l["obstacles"][1] = {{"kind", "levitating"}, {"x", 300}, {"z", 0}};
         },
         "obstacles[1].to", "missing"},
        {"levitating zero loops",
         [](json& l) {
             l["obstacles"][1] = {{"kind", "levitating"}, {"x", 300}, {"z", 0}, {"to", 30}, {"loops", 0}};
         },
         "obstacles[1].loops", "out of range"},
        {"bar that does not spin",
         [](json& l) {
             l["obstacles"][1] = {{"kind", "rotatingBar"}, {"x", 300}, {"z", 0}, {"spin", {0, 0, 0}}};
         },
         "obstacles[1].spin", "does not spin"},
        {"bar sweeping a ring",
         [](json& l) {
             // The bar stands 4 further along and 4 across from rings[0], about 5.7 away, and
             // turns about the vertical axis. The fault is reported on the ring, although the
             // obstacle is the part that was added.
             l["obstacles"][1] = {
                 {"kind", "rotatingBar"}, {"x", 104}, {"z", -3}, {"length", 8}, {"spin", {0, 90, 0}}};
         },
         "rings[0]", "within reach of obstacles[1]"},
        {"too few pieces", [](json& l) { l["breakables"][0]["columns"] = 2; }, "breakables[0]", "8 pieces"},
        {"too many pieces", [](json& l) { l["breakables"][0]["layers"] = 4; }, "breakables[0]", "80 pieces"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the faults from adding up, which the check for exactly
        // one problem depends on.
        json level = Fixture();
        c.breakIt(level);
        // A preset that no case expects: if the broken level were accepted, this would remain and
        // the field check would fail.
        std::string field = "(none)";
        std::string message = ErrorOf(level, &field);
        EXPECT_EQ(field, c.field) << c.what << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file name.
        EXPECT_EQ(message.rfind("Level_Test.json: ", 0), 0u) << c.what << ": " << message;
        // One fault is one problem: nothing else is reported because of it.
        auto problems = LevelFile::Check("Level_Test.json", level.dump());
        // The text after << is evaluated only when the assertion fails. The size is then 0 or at
        // least 2, so problems[1] exists whenever the list isn't empty, and it shows the
        // unexpected second problem.
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << (problems.empty() ? "" : problems[1].what());
        EXPECT_EQ(problems[0].what(), message) << c.what;
    }

    // Text cut off in the middle has no field to blame, so the error carries an empty one.
    // Starting from "(none)" also proves that the catch block ran: had Parse returned normally,
    // the last check would fail.
    std::string field = "(none)";
    try {
        LevelFile::Parse("Level_Cut.json", R"({"reward": 20, "path": )");
    } catch (const LevelFileError& error) {
        field = error.field();
        EXPECT_NE(std::string(error.what()).find("Level_Cut.json: not valid JSON"), std::string::npos);
    }
    EXPECT_EQ(field, "");
}

// The json type keeps object keys sorted, so dump() writes breakables first and lap before route.
// The order expected here, from reward through path, rings and obstacles to breakables, therefore
// comes from the reader's own order of fields and not from the order in the text.
TEST(LevelFile, CheckListsEveryProblemInDocumentOrder) {
    json level = Fixture();
    level["reward"] = 0;
    level["path"]["points"][1]["x"] = -5;
    level["rings"][0]["type"] = "Power";
    level["rings"][0]["x"] = 5;
    level["rings"][1]["value"] = 0;
    // This ring is valid by itself and shares its place with rings[0], yet no overlap is expected:
    // rings[0] has faults of its own, and parts that could not be read are not compared with
    // others.
    level["rings"].push_back({{"type", "Add"}, {"value", 3}, {"x", 100}, {"z", -6}}); // on rings[0]'s spot
    level["obstacles"][0]["kind"] = "laser";
    // Two faults in one obstacle, a route point with one number and a lap of 0, must both be
    // listed: reading goes on after the first fault within a part.
    level["obstacles"].push_back(
        {{"kind", "car"}, {"x", 300}, {"z", 0}, {"route", {{0, 1}, {0}}}, {"lap", 0}});
    level["breakables"][0]["colour"] = "red";
    std::vector<std::string> expected = {
        "Level_Test.json: reward: out of range (1 to 100000): 0",
        "Level_Test.json: path.points[1].x: out of range (0 to 1000000): -5",
        "Level_Test.json: rings[0].type: unknown type \"Power\" (Add, Subtract, Multiply or Divide)",
        "Level_Test.json: rings[0].x: out of range (30 to 1000000): 5",
        "Level_Test.json: rings[1].value: a Divide ring by 0",
        "Level_Test.json: obstacles[0].kind: unknown kind \"laser\" (bomb, drone, rotatingBar, levitating or "
        "car)",
        "Level_Test.json: obstacles[1].route[1]: expected an array of 2 numbers, found an array of 1",
        "Level_Test.json: obstacles[1].lap: out of range (0.5 to 60): 0",
        "Level_Test.json: breakables[0].colour: unknown field",
    };
    std::vector<std::string> found;
    for (const auto& problem : LevelFile::Check("Level_Test.json", level.dump())) {
        found.push_back(problem.what());
    }
    EXPECT_EQ(found, expected);
    // Parse stops with the first problem that Check lists, so the two must agree on the order.
    EXPECT_EQ(ErrorOf(level), expected[0]);

    // Faults between parts that read are all named too.
    json crowded = Fixture();
    // Each added ring is valid alone and clashes with one other part: this one is 1 along and 1
    // across from rings[0], and the next is 1 across from the bomb at x 250.
    crowded["rings"][1] = {{"type", "Add"}, {"value", 1}, {"x", 101}, {"z", -6}};
    crowded["rings"].push_back({{"type", "Add"}, {"value", 1}, {"x", 250}, {"z", 1}});
    found.clear();
    for (const auto& problem : LevelFile::Check("Level_Test.json", crowded.dump())) {
        found.push_back(problem.what());
    }
    EXPECT_EQ(found, (std::vector<std::string>{"Level_Test.json: rings[1]: overlaps rings[0]",
                                               "Level_Test.json: rings[2]: within reach of obstacles[0]"}));
    // The unbroken fixture has no problems, so what the cases above report comes from their own
    // changes.
    EXPECT_TRUE(LevelFile::Check("Level_Test.json", Fixture().dump()).empty());
}

// Runs template tests in an engine with an empty manager registry. A test that needs a ring
// counter registers its own, and the plane helpers stand in for the group that would otherwise fly
// the planes.
class LevelTemplateTest : public Testing::EngineTest {
protected:
    void SetUp() override { Core::ManagersSystem::ManagersHolder::ClearForTests(); }
    // The engine is torn down first, while the registry still holds its managers, and the registry
    // is emptied after that, so no counter reaches the next test.
    void TearDown() override {
        EngineTest::TearDown();
        Core::ManagersSystem::ManagersHolder::ClearForTests();
    }
    // A plane as the group flies it: tagged, kinematic, dying on obstacles.
    Gameplay::Fly::PlaneController* Plane(Vector3 at) {
        Engine::BuildScope scene(*engine);
        auto* object = GameObject::Create("Plane");
        object->SetTag("Plane");
        object->transform().SetPosition(at);
        object->AddComponent<SphereCollider>()->SetRadius(0.5f);
        auto* body = object->AddComponent<Rigidbody>();
        // With a kinematic body and no gravity, physics neither pulls the plane down nor pushes it
        // aside on contact, so it stays exactly where a test places it.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* plane = object->AddComponent<Gameplay::Fly::PlaneController>();
        plane->rigidBody = body;
        plane->scaleOnStart = false;
        return plane;
    }
    // Moves the plane in a straight line and runs one fixed step at each point, so that contacts
    // on the way are noticed. From x 90 to 110 in 20 steps it moves 1 unit a step; strides that
    // are long against the colliders could jump over a ring. With zero steps it does not move.
    void FlyTo(Gameplay::Fly::PlaneController& plane, Vector3 to, int steps) {
        Vector3 from = plane.transform().position();
        for (int i = 1; i <= steps; ++i) {
            // Each point is worked out from the start and not from the point before, so rounding
            // does not build up over the steps.
            plane.transform().SetPosition(from + (to - from) * (float(i) / float(steps)));
            Frame(Engine::FixedDeltaTime);
        }
    }
};

TEST_F(LevelTemplateTest, AValidFileBuildsItsPathAndRings) {
    LevelDescription level = LevelFile::Parse("Level_Test.json", Fixture().dump());
    LevelLibrary library({level});
    ASSERT_EQ(library.levels().size(), 1u);
    EXPECT_EQ(library.levels()[0].levelReward, 35);

    auto* path = Instantiate<Gameplay::Fly::PlanePath>(*library.levels()[0].path);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->Points().size(), 2u);
    // The fixture gives no height for the path or its finish, so they take FlightHeight. A missing
    // z is 0, also for the finish, even though the last path point has z 2.
    EXPECT_TRUE(Testing::Near(path->Points()[0]->position(), Vector3(0, LevelFile::FlightHeight, 0)));
    EXPECT_TRUE(Testing::Near(path->Points()[1]->position(), Vector3(200, LevelFile::FlightHeight, 2)));
    EXPECT_TRUE(Testing::Near(path->Finish()->position(), Vector3(400, LevelFile::FlightHeight, 0)));

    // The rings template holds the whole contents of the level: the bomb and the wall are found in
    // this same copy further down.
    GameObject* group = Instantiate(*library.levels()[0].rings);
    auto rings = group->GetComponentsInChildren<Ring>();
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0]->bonusType, BonusType::Add);
    EXPECT_EQ(rings[0]->bonus, 3);
    EXPECT_EQ(rings[0]->bonusLabel->text(), "+3");
    EXPECT_TRUE(Testing::Near(rings[0]->transform().position(), Vector3(100, LevelFile::FlightHeight, -7)));
    EXPECT_EQ(rings[1]->bonusType, BonusType::Divide);
    EXPECT_EQ(rings[1]->bonusLabel->text(), "\u00F72");
    EXPECT_TRUE(Testing::Near(rings[1]->transform().position(), Vector3(100, 30, 7)));
    EXPECT_NE(rings[0]->background->color(), rings[1]->background->color());

    auto* bomb = group->GetComponentInChildren<Gameplay::Fly::Bomb>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bomb->gameObject().CompareTag("Obstacle"));
    EXPECT_EQ(bomb->balloons.size(), 2u);
    auto* wall = group->GetComponentInChildren<ObjectDestruction::Destruction>();
    ASSERT_NE(wall, nullptr);
    Frame();
    EXPECT_EQ(wall->rigids.size(), 21u); // 20 crates and the wall's own body
    EXPECT_FALSE(wall->exploder->gameObject().activeSelf());
}

// Flies one plane through the Add ring and then into the bomb, to show that copies made from a
// template still react to contact and reach the registered counter.
TEST_F(LevelTemplateTest, ARingCopyCountsItsPlaneAndABombCopyKillsIt) {
    LevelLibrary library({LevelFile::Parse("Level_Test.json", Fixture().dump())});
    // The counter must be in the registry before the frame below, in which the rings join it. The
    // test keeps a share of it to read the count.
    auto counter = std::make_shared<Gameplay::Fly::BonusManager>();
    Core::ManagersSystem::ManagersHolder::AddManager(counter);
    Instantiate(*library.levels()[0].rings);
    Frame(); // the rings join the counter

    auto* plane = Plane({90, LevelFile::FlightHeight, -7});
    FlyTo(*plane, {110, LevelFile::FlightHeight, -7}, 20);
    EXPECT_EQ(counter->PlanesCount(), 4); // 1 + 3
    EXPECT_FALSE(plane->died());

    // The plane is placed in the bomb's lane, 10 before the bomb, instead of being flown across.
    // The single step lets physics take in the new position before the flight goes on.
    plane->transform().SetPosition({240, LevelFile::FlightHeight, 0});
    Frame(Engine::FixedDeltaTime);
    FlyTo(*plane, {260, LevelFile::FlightHeight, 0}, 20);
    EXPECT_TRUE(plane->died());
    // Dividing by 2 would have left 2. The plane's death does not lower the count here either, as
    // no group is present to report it.
    EXPECT_EQ(counter->PlanesCount(), 4); // the Divide ring in the other lane never fired
}

TEST(LevelFolder, ReadsInFileNameOrderAndNamesABrokenFile) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("tolvane-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before ReadFolder opens it.
    auto write = [&](const char* name, const json& level) { std::ofstream(folder / name) << level.dump(); };
    EXPECT_THROW(LevelLibrary::ReadFolder(folder), LevelFileError); // no level files
    json second = Fixture();
    second["reward"] = 2;
    // Level_02 is written before Level_01, so an order by creation would show up as a failure. The
    // reward of 2 tells the two levels apart.
    write("Level_02.json", second);
    write("Level_01.json", Fixture());
    std::ofstream(folder / "notes.txt") << "not a level";
    auto levels = LevelLibrary::ReadFolder(folder);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].name, "Level_01");
    EXPECT_EQ(levels[1].reward, 2);

    // Two readable levels stay in the folder, yet the one broken file makes the whole read throw
    // instead of returning the others.
    second["rings"][0]["value"] = -1;
    write("Level_03.json", second);
    try {
        LevelLibrary::ReadFolder(folder);
        ADD_FAILURE() << "a broken file was read";
    } catch (const LevelFileError& error) {
        EXPECT_EQ(error.file(), "Level_03.json");
        EXPECT_EQ(error.field(), "rings[0].value");
    }
    std::filesystem::remove_all(folder);
}

// Adds nothing to the fixture; it gives the tests of shipped levels a suite name of their own, by
// which they can be run separately.
class AuthoredLevelsTest : public LevelTemplateTest {};

// Every shipped level loads and builds; together they teach the four ring types and every hazard.
TEST_F(AuthoredLevelsTest, EveryLevelLoadsAndBuilds) {
    const auto& levels = Content::Flight::Levels();
    // Reads the descriptions of the shipped levels again, to compare what was built with what the
    // files say. Both lists are matched by index, so their sizes are checked before the loop.
    auto descriptions = LevelLibrary::ReadFolder(Resources::AssetsFolder() / "Levels");
    ASSERT_EQ(levels.size(), 20u); // the ladder; the game counts the files
    ASSERT_EQ(descriptions.size(), levels.size());

    // Obstacle kinds are gathered over all levels, since no single level has to show all five; the
    // ring types below are gathered afresh for each level.
    std::set<int> obstacleKinds;
    size_t previousLength = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelDescription& level = descriptions[i];
        SCOPED_TRACE(level.name);
        auto* path = Instantiate<Gameplay::Fly::PlanePath>(*levels[i].path);
        ASSERT_NE(path, nullptr);
        EXPECT_NEAR(path->Finish()->position().x, level.finish.x, 1e-3f);
        GameObject* group = Instantiate(*levels[i].rings);
        EXPECT_EQ(group->GetComponentsInChildren<Ring>().size(), level.rings.size());
        EXPECT_EQ(group->GetComponentsInChildren<ObjectDestruction::Destruction>().size(),
                  level.breakables.size());

        std::set<BonusType> types;
        for (const auto& ring : level.rings) {
            types.insert(ring.type);
        }
        for (const auto& obstacle : level.obstacles) {
            obstacleKinds.insert(int(obstacle.kind));
        }
        if (i < 2) { // the first levels teach the gains alone
            EXPECT_FALSE(types.contains(BonusType::Subtract) || types.contains(BonusType::Divide));
        }
        // With 20 levels these are indices 16 to 19.
        if (i >= levels.size() - 4) { // the last ones mix every type
            EXPECT_EQ(types.size(), 4u);
        }
        EXPECT_FALSE(level.obstacles.empty());                // each level can be lost
        // The length is stored cut to a whole number and compared with one unit of slack: after a
        // finish at 400.6, kept as 400, one at 399 still passes.
        EXPECT_GE(level.finish.x + 1, float(previousLength)); // and none is shorter than the one before
        previousLength = size_t(level.finish.x);
        Object::Destroy(path->gameObject());
        Object::Destroy(group);
        Frame();
    }
    EXPECT_EQ(obstacleKinds.size(), 5u);
}

// The shop keeps in step with the ladder: the cheapest skin is bought after about five levels of good
// play (a level pays its base plus one per cent per plane, up to 55 planes), and no price is beyond what
// twenty levels pay at their base alone.
TEST(AuthoredEconomy, TheFirstSkinAfterAboutFiveLevelsAndEveryPriceWithinTwenty) {
    auto descriptions = LevelLibrary::ReadFolder(Resources::AssetsFolder() / "Levels");
    ASSERT_GE(descriptions.size(), 20u);
    // The most coins the first levels can pay. The bonus is rounded down per level and multiplied
    // before it is divided: a reward of 35 gives 1925 / 100 = 19 more, 54 in all, whereas 55 / 100
    // taken first would be 0.
    auto best = [&](size_t levels) {
        int coins = 0;
        for (size_t i = 0; i < levels; ++i) {
            coins += descriptions[i].reward + descriptions[i].reward * 55 / 100;
        }
        return coins;
    };
    int twenty = 0;
    for (size_t i = 0; i < 20; ++i) {
        twenty += descriptions[i].reward;
    }
    std::ifstream file(Resources::AssetsFolder() / "Configs" / "DefaultConfig" / "ShopSkins.json");
    // The arguments after the file mean no callback, exceptions on bad input, and comments in the
    // file ignored.
    json shop = json::parse(file, nullptr, true, true);
    int cheapest = INT32_MAX, dearest = 0;
    for (const char* kind : {"planes", "bombs"}) {
        for (const auto& entry : shop.at(kind)) {
            int price = entry.at("price").get<int>();
            // Free entries are skipped, or the cheapest price would be 0. If nothing had a price,
            // cheapest would stay at INT32_MAX and fail the upper bound below.
            if (price > 0) {
                cheapest = std::min(cheapest, price);
                dearest = std::max(dearest, price);
            }
        }
    }
    // The cheapest skin costs more than three levels can pay at best and no more than five can.
    EXPECT_GT(cheapest, best(3));
    EXPECT_LE(cheapest, best(5));
    EXPECT_LE(dearest, twenty);
}

// Renderers of one mesh draw in one call, so alike things must share their mesh: in every shipped level
// the path, the obstacles and the breakables draw with a handful of meshes however many things they
// place (the rings' labels are one mesh per text, and not counted here).
TEST_F(AuthoredLevelsTest, AlikeThingsShareOneMeshPerLevel) {
    const auto& levels = Content::Flight::Levels();
    for (const auto& level : levels) {
        auto* path = Instantiate<Gameplay::Fly::PlanePath>(*level.path);
        GameObject* group = Instantiate(*level.rings);
        // The set compares addresses, so two meshes of equal shape count as two. It starts empty
        // for each level, so sharing between levels is not checked.
        std::set<const Mesh*> meshes;
        size_t renderers = 0;
        for (GameObject* root : {&path->gameObject(), group}) {
            for (auto* renderer : root->GetComponentsInChildren<MeshRenderer>()) {
                if (renderer->mesh->name() != "Label") {
                    meshes.insert(renderer->mesh.get());
                    ++renderers;
                }
            }
        }
        EXPECT_LE(meshes.size(), 20u) << renderers << " renderers";
        Object::Destroy(path->gameObject());
        Object::Destroy(group);
        Frame();
    }
}

// One plane flown straight down each lane of every level at the carrier's speed: it takes exactly the
// rings its path runs through (those of its lane, and in a row of four rings without gaps the two it
// passes between), in order, until a hazard in that lane kills it, and never one further off.
TEST_F(AuthoredLevelsTest, AStraightLaneTakesOnlyItsOwnRings) {
    auto descriptions = LevelLibrary::ReadFolder(Resources::AssetsFolder() / "Levels");
    LevelLibrary library(descriptions);
    int survived = 0, died = 0;
    for (size_t i = 0; i < descriptions.size(); ++i) {
        const LevelDescription& level = descriptions[i];
        for (float lane : {-8.0f, 0.0f, 8.0f}) {
            SCOPED_TRACE(level.name + " lane " + std::to_string(int(lane)));
            Core::ManagersSystem::ManagersHolder::ClearForTests();
            Core::ManagersSystem::ManagersHolder::AddManager(std::make_shared<Gameplay::Fly::BonusManager>());
            GameObject* group = Instantiate(*library.levels()[i].rings);
            std::vector<float> fired;
            // The plane's sphere (0.5 across its centre) within a ring's square trigger.
            static constexpr float Reach = RingTemplates::Radius + 0.5f;
            for (Ring* ring : group->GetComponentsInChildren<Ring>()) {
                const Vector3 at = ring->transform().position();
                // The position is captured by value because the loop variable is gone when the
                // event fires. The list is captured by reference and outlives the flight, which
                // ends within the same pass of the lane loop.
                ring->TriggeredEvent.Add([&fired, at, lane](BonusType, int) {
                    EXPECT_LT(std::abs(at.z - lane), Reach) << "a ring off the lane at x " << at.x;
                    fired.push_back(at.x);
                });
            }
            Frame(); // the rings join the counter
            auto* plane = Plane({0, LevelFile::FlightHeight, lane});
            float x = 0;
            while (x < level.finish.x && !plane->died()) {
                // Moves as far as the carrier does in one fixed step. After the loop x is where
                // the plane died or the first step at or past the finish, which decides the rings
                // expected below.
                x += Gameplay::Fly::MovementController::ForwardSpeed * float(Engine::FixedDeltaTime);
                plane->transform().SetPosition({x, LevelFile::FlightHeight, lane});
                Frame(Engine::FixedDeltaTime);
            }
            std::vector<float> expected;
            for (const auto& ring : level.rings) {
                // Expects the rings within reach of the lane that lie more than RingDepth behind
                // the end of the flight, so a ring beyond the place of death is left out.
                if (std::abs(ring.position.z - lane) < Reach &&
                    ring.position.x < x - RingTemplates::RingDepth) {
                    expected.push_back(ring.position.x);
                }
            }
            // Compares order and number too, so a ring that fired twice would fail. The expected
            // list follows the file while the fired one follows the flight, so the rings of a lane
            // have to be listed by rising x.
            EXPECT_EQ(fired, expected);
            (plane->died() ? died : survived) += 1;
            Object::Destroy(group);
            Object::Destroy(plane->gameObject());
            Frame();
        }
    }
    // Hazards sit in the lanes: some straight flights end early, and some reach the finish.
    EXPECT_GT(died, 0);
    // Both counts must be above zero, or the comparison would have covered only flights cut short
    // or only flights without a hazard.
    EXPECT_GT(survived, 0);
}

} // namespace
