/*
 * Follows a fold plane from JSON text to a game object, and checks how polygons are cut into
 * triangles. The rule tests edit the good plane from SoundPlane, dump it to text and send it
 * through FoldPlaneReader into FoldPlaneValidator, which answers with the reasons for rejecting
 * it. The folder tests start from files instead: the shipped planes are registered in
 * FoldPlanesPool and instantiated, while a temporary folder shows a rejected plane being logged
 * and left out. The resource cache outlives a single test, so the folder fixture clears it after
 * the base teardown.
 */
#include "content/folding/FoldPlaneBuilder.h"
#include "content/folding/FoldPlaneReader.h"
#include "content/folding/FoldPlaneValidator.h"
#include "content/folding/FoldPlanesContent.h"
#include "content/folding/PolygonTriangles.h"
#include "gameplay/folding/FoldPlane.h"
#include "gameplay/folding/FoldPlanesPool.h"
#include "gameplay/folding/Step.h"
#include "platform/engine/Exceptions.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

using namespace Platform;
using namespace Content;
using Json = nlohmann::json;

namespace {

// Steps 1 (all: A) → 2 (any: B → 3, C → 4) → 3 (rotate: D, marks 5) → 4 (all: E) → 5 (rotate: F).
// Through B the folding ends on reaching 5, marked by then; through C, step 5 turns F itself. Four
// steps either way.
Json SoundPlane() {
    // A triangle one unit wide with its lower edge as the hinge; the flaps stand two units apart.
    // Duration and children are left out, as the plane passes without them, and tests add bad
    // values.
    auto flap = [](const std::string& name, float x) {
        return Json{
            {"name", name}, {"polygon", {{x, 0}, {x + 1, 0}, {x + 1, 1}}}, {"hinge", {{x, 0}, {x + 1, 0}}}};
    };
    return Json{
        {"planeId", 7},
        {"stepsCount", 4},
        {"sheet", Json::array()},
        {"flaps", {flap("A", 0), flap("B", 2), flap("C", 4), flap("D", 6), flap("E", 8), flap("F", 10)}},
        {"steps",
         {{{"id", 1}, {"type", "allFolded"}, {"flaps", {"A"}}, {"next", 2}},
          {{"id", 2}, {"type", "anyFolded"}, {"flaps", {"B", "C"}}, {"next", {3, 4}}},
          {{"id", 3}, {"type", "rotate"}, {"flaps", {"D"}}, {"next", 4}, {"dependency", 5}},
          {{"id", 4}, {"type", "allFolded"}, {"flaps", {"E"}}, {"next", 5}},
          {{"id", 5}, {"type", "rotate"}, {"flaps", {"F"}}, {"next", 0}, {"dependency", 5}}}}};
}

// Goes through text so that the reader is exercised as well. Gives an empty string for a sound
// plane; malformed input makes the reader throw instead.
std::string Reason(const Json& plane) {
    return FoldPlaneValidator::Check(FoldPlaneReader::Read(plane.dump(), "test.json"));
}

TEST(FoldPlaneValidatorTest, ASoundPlanePasses) {
    EXPECT_EQ(Reason(SoundPlane()), "");
}

TEST(FoldPlaneValidatorTest, PlanesThatBreakARuleAreRejectedWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* reason;
    };
    // The edits use array positions, one below the step ids: steps[3] is step 4. In the second
    // case the way through C runs 1, 2, 4 and meets 1 again, which makes 3 steps, while the way
    // through B still has 4.
    const Case cases[] = {
        {"a branch that ends early",
         [](Json& p) {
             p["steps"][1]["next"] = {3, 0};
         },
         "the way 1 → 2 (C) ends after 2 steps, not stepsCount 4"},
        {"a way back to a step already done", [](Json& p) { p["steps"][3]["next"] = 1; },
         "(C) → 4 ends after 3 steps"},
        {"the wrong count", [](Json& p) { p["stepsCount"] = 5; }, "not stepsCount 5"},
        {"a next id per flap", [](Json& p) { p["steps"][1]["next"] = {3}; }, "has 1 next ids for 2 flaps"},
        {"a dependency that is no step", [](Json& p) { p["steps"][2]["dependency"] = 42; },
         "dependency 42 of rotate step 3 is no step"},
        {"a flap in two steps",
         [](Json& p) {
             p["steps"][3]["flaps"] = {"E", "A"};
         },
         "flap \"A\" is in steps 1 and 4"},
        {"a step over no flap", [](Json& p) { p["steps"][0]["flaps"] = {"Z"}; }, "\"Z\", which is no flap"},
        {"repeated step ids", [](Json& p) { p["steps"][3]["id"] = 1; }, "two steps have the id 1"},
        {"a first step with nothing to fold", [](Json& p) { p["steps"][0]["flaps"] = Json::array(); },
         "step 1 can never complete"},
        {"a flap carrying itself",
         [](Json& p) {
             p["flaps"][0]["children"] = {"B"};
             p["flaps"][1]["children"] = {"A"};
         },
         "ends up carrying itself"},
        {"no duration", [](Json& p) { p["flaps"][0]["duration"] = 0; }, "positive duration"},
    };
    for (const auto& c : cases) {
        Json plane = SoundPlane();
        c.change(plane);
        EXPECT_NE(Reason(plane).find(c.reason), std::string::npos) << c.what << ": " << Reason(plane);
    }
}

TEST(FoldPlaneValidatorTest, EveryProblemIsListedAndTheFirstIsTheGamesReason) {
    Json plane = SoundPlane();
    // Two problems in flaps and two in steps, expected in that order. Step 2 now lacks a next id
    // for C, yet no message about the length of a way may follow: the comparison is exact, so an
    // extra entry fails it.
    plane["flaps"][1]["duration"] = 0;
    plane["flaps"][2]["children"] = {"Nowhere"};
    plane["steps"][1]["next"] = {3};
    plane["steps"][2]["dependency"] = 42;
    auto problems = FoldPlaneValidator::CheckAll(FoldPlaneReader::Read(plane.dump(), "test.json"));
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "flap \"B\" folds in 0 seconds; it needs a positive duration",
                            "flap \"C\" carries \"Nowhere\", which is no flap",
                            "step 2 has 1 next ids for 2 flaps",
                            "the dependency 42 of rotate step 3 is no step",
                        }));
    EXPECT_EQ(Reason(plane), problems[0]);

    // A flap that carries one of a ring of flaps is not named as carrying itself.
    Json ring = SoundPlane();
    // A leads into B → C → B. A search that stopped only on meeting its starting flap again would
    // run forever from A, so this case must also come to an end.
    ring["flaps"][0]["children"] = {"B"};
    ring["flaps"][1]["children"] = {"C"};
    ring["flaps"][2]["children"] = {"B"};
    EXPECT_EQ(FoldPlaneValidator::CheckAll(FoldPlaneReader::Read(ring.dump(), "test.json")),
              (std::vector<std::string>{"flap \"B\" ends up carrying itself",
                                        "flap \"C\" ends up carrying itself"}));
}

TEST(FoldPlaneReaderTest, MalformedFilesNameTheFileAndTheMember) {
    EXPECT_THROW(FoldPlaneReader::Read("{", "broken.json"), FormatException);
    Json plane = SoundPlane();
    plane["steps"][0]["type"] = "twist";
    try {
        FoldPlaneReader::Read(plane.dump(), "twist.json");
        FAIL();
    } catch (const FormatException& error) {
        EXPECT_NE(std::string(error.what()).find("twist.json: step 1"), std::string::npos) << error.what();
    }
    // Back to a good plane; otherwise the leftover "twist" would throw by itself and the missing
    // hinge would go untested.
    plane = SoundPlane();
    plane["flaps"][2].erase("hinge");
    EXPECT_THROW(FoldPlaneReader::Read(plane.dump(), "hinge.json"), FormatException);
}

class FoldPlanesFolderTest : public Testing::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Resources::Clear();
    }
};

// The shipped planes: ids 1 to 4, each sound; between them a branching step and a rotate step whose
// dependency is another step.
TEST_F(FoldPlanesFolderTest, TheShippedPlanesAllLoad) {
    FoldPlanesContent::RegisterTemplates();
    auto& pool = FoldPlanesPool::Instance();
    ASSERT_EQ(pool.foldPlanes.size(), 4u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    bool branching = false, rotateWithDependency = false;
    for (int id = 1; id <= 4; ++id) {
        const auto* plane = pool.Find(id);
        ASSERT_NE(plane, nullptr) << id;
        std::ifstream file(Resources::AssetsFolder() / "FoldPlanes" / (plane->name() + ".json"));
        ASSERT_TRUE(file.good()) << plane->name();
        Json json = Json::parse(file);
        EXPECT_GE(json["stepsCount"].get<int>(), 5) << id;
        for (const auto& step : json["steps"]) {
            // A single next id is a plain number, whose size is 1, so branching starts at two ids.
            // The type is tested first in both conditions because step is const, and its
            // operator[] must not be given an absent key.
            branching = branching || (step["type"] == "anyFolded" && step["next"].size() > 1);
            rotateWithDependency =
                rotateWithDependency || (step["type"] == "rotate" && step["dependency"] != step["id"]);
        }
        auto* root = Instantiate(*plane);
        auto* foldPlane = root->GetComponent<Gameplay::Folding::FoldPlane>();
        ASSERT_NE(foldPlane, nullptr);
        EXPECT_EQ(foldPlane->PlaneId(), id);
        ASSERT_NE(foldPlane->GetFoldingController(), nullptr);
        EXPECT_EQ(foldPlane->GetFoldingController()->steps.size(), json["steps"].size());
    }
    EXPECT_TRUE(branching);
    EXPECT_TRUE(rotateWithDependency);
}

TEST_F(FoldPlanesFolderTest, ARejectedFileIsLeftOutWithItsReason) {
    auto folder = std::filesystem::temp_directory_path() / "tolvane-fold-planes-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Json sound = SoundPlane();
    Json shortWay = SoundPlane();
    // An id of its own, so the refusal comes from the count: both ways have 4 steps, not 9.
    shortWay["planeId"] = 8;
    shortWay["stepsCount"] = 9;
    Json sameId = SoundPlane();
    // Each stream is a temporary, closed at the end of its statement, so the files are complete
    // before LoadFolder reads them.
    std::ofstream(folder / "a.json") << sound.dump();
    std::ofstream(folder / "b.json") << shortWay.dump();
    // Takes the id of a.json. The log is expected to blame c.json, so a.json has to be loaded
    // first.
    std::ofstream(folder / "c.json") << sameId.dump();
    std::ofstream(folder / "notes.txt") << "not a plane";
    auto planes = FoldPlaneBuilder::LoadFolder(folder);
    // Removed before the assertions, because a failed ASSERT leaves the test at once and would
    // leave the folder behind.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(planes.size(), 1u);
    EXPECT_EQ(planes[0]->PlaneId(), 7);
    EXPECT_EQ(log.Count(LogLevel::Error, "Fold plane rejected: b.json: the way"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "c.json: the plane id 7 is taken"), 1u);
}

} // namespace

namespace {

// Half the cross product of the two edges from a. Counterclockwise points give a positive area,
// clockwise ones a negative: (0,0), (1,0), (1,1) gives 0.5, the reverse order -0.5.
float SignedArea(const Vector2& a, const Vector2& b, const Vector2& c) {
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

} // namespace

// A flap's paper fills its polygon and nothing beyond: every triangle is wound as the polygon is (a
// triangle turned over lies outside it) and together they cover its area once.
TEST(PolygonTrianglesTest, TrianglesFillTheirPolygonAloneConvexOrNot) {
    const std::vector<std::pair<const char*, std::vector<Vector2>>> cases = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"notched half", {{-1, -3}, {0, -3}, {0, 3}, {-2, 1}, {-1, 1}}},
        {"notched wing", {{0.5f, -3}, {1, -3}, {1, 1}, {2, 1}, {0.5f, 2.5f}}},
        {"notched half, clockwise", {{-1, 1}, {-2, 1}, {0, 3}, {0, -3}, {-1, -3}}},
        {"comb", {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
    };
    for (const auto& [name, polygon] : cases) {
        float area = 0;
        for (size_t i = 0; i < polygon.size(); ++i) {
            // Adds the signed triangles between the origin and each edge. For the unit square they
            // are 0, 0.5, 0.5 and 0, which makes 1; the clockwise half comes out as -6.
            area += SignedArea({0, 0}, polygon[i], polygon[(i + 1) % polygon.size()]);
        }
        const std::vector<uint32_t> triangles = PolygonTriangles(polygon);
        // A polygon of n corners takes n - 2 triangles, so the comb's 8 corners need 18 indices.
        // The loop below reads three at a time, so a wrong size must stop the test here.
        ASSERT_EQ(triangles.size(), (polygon.size() - 2) * 3) << name;
        float covered = 0;
        for (size_t i = 0; i < triangles.size(); i += 3) {
            const float part =
                SignedArea(polygon[triangles[i]], polygon[triangles[i + 1]], polygon[triangles[i + 2]]);
            // Positive only when both signs agree, so a flat triangle fails too. A plain fan from
            // the comb's first corner would fail here: (0,0), (2,2), (2,1) has the area -1 in a
            // polygon of area 5.
            EXPECT_GT(part * area, 0) << name << ": triangle " << i / 3 << " is turned over";
            covered += std::abs(part);
        }
        EXPECT_NEAR(covered, std::abs(area), 1e-4f) << name;
    }
    EXPECT_TRUE(PolygonTriangles({{0, 0}, {1, 0}}).empty());
}
