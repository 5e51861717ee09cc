/*
 * Checks the three kinds of folding step and the controller that chains them. Activating an
 * all-folded or any-folded step opens its flaps to taps and shows their fold lines, while a rotate
 * step folds its flaps itself. When the folds end the step raises its completed event, and the
 * controller looks up the next id and activates that step. The chain ends when no step has that id
 * or the step found is already complete. Taps are sent straight to the flaps' triggers, and engine
 * time must pass for a fold to finish.
 */
#include "gameplay/folding/FoldingController.h"
#include "gameplay/folding/Step.h"
#include "tests/gameplay/folding/FoldFixture.h"

#include <vector>

using namespace Platform;
using namespace Gameplay::Folding;

namespace {

// A sheet of flaps "A", "B", "C"... in a row, and steps over them; a step's fold line per flap is an
// object of its own, apart from the flap's tap marker.
class FoldStepsTest : public Testing::FoldTest {
protected:
    // Steps name their flaps by index into this list, so a builder must call AddFlaps before
    // AddStep.
    std::vector<FoldableItem*> flaps;
    GameObject* root = nullptr;

    template <class T>
    T* AddStep(GameObject& sheet, int id, std::vector<int> itemIndexes) {
        auto* object = GameObject::Create("Step" + std::to_string(id), sheet.transform());
        auto* step = object->AddComponent<T>();
        step->id = id;
        for (int index : itemIndexes) {
            step->items.emplace_back(flaps[size_t(index)]);
            // Rotate steps get no fold lines, as they need no tap. The compile-time test leaves
            // this branch out of the code made for StepRotate. For the other kinds dashedLines
            // runs parallel to items, one line per flap.
            if constexpr (!std::is_same_v<T, StepRotate>) {
                auto* line = GameObject::Create("FoldLine", object->transform());
                line->SetActive(false);
                step->dashedLines.emplace_back(line);
            }
        }
        return step;
    }
    void AddFlaps(GameObject& sheet, int count) {
        for (int i = 0; i < count; ++i) {
            std::string name(1, char('A' + i));
            // Flap i lies at x = 2i and folds one unit along z, so the third one, "C", goes from
            // (4, 0, 0) to (4, 0.1, 1). Tap areas are one unit wide and so do not overlap.
            flaps.push_back(AddFlap(sheet, name, {float(2 * i), 0, 0}, {float(2 * i), 0.1f, 1}, 0.5f));
        }
    }
    // Folds the flap with a tap and lets its animation end.
    void FoldByTap(int index) {
        Tap(*flaps[size_t(index)]);
        // A fold lasts 0.5 s and a tap during another fold is ignored, so the wait must outlast it
        // before the next flap is tapped.
        engine->RunFor(0.55);
    }
};

TEST_F(FoldStepsTest, AllFoldedCompletesOnceOnTheLastFlapWhateverTheOrder) {
    for (std::vector<int> order : {std::vector<int>{0, 1, 2}, {2, 0, 1}}) {
        // Each round builds a new sheet. Without this, indexes 0 to 2 in the second round would
        // still mean the folded flaps of the first.
        flaps.clear();
        StepAllFolded* step = nullptr;
        Build([&](GameObject& sheet) {
            AddFlaps(sheet, 3);
            step = AddStep<StepAllFolded>(sheet, 1, {0, 1, 2});
        });
        int completed = 0;
        step->CompletedEvent.Add([&] { ++completed; });
        step->Activate();
        for (size_t i = 0; i < flaps.size(); ++i) {
            EXPECT_TRUE(MarkerShown(*flaps[i]) && Tappable(*flaps[i]));
            EXPECT_TRUE(step->dashedLines[i]->activeSelf());
        }
        for (size_t i = 0; i < order.size(); ++i) {
            FoldByTap(order[i]);
            EXPECT_FALSE(step->dashedLines[size_t(order[i])]->activeSelf());
            // For the order 2, 0, 1 the count stays 0 after C and A and becomes 1 with B.
            EXPECT_EQ(completed, i + 1 == order.size() ? 1 : 0);
        }
        EXPECT_TRUE(step->Completed());
        step->Deactivate();
        for (size_t i = 0; i < flaps.size(); ++i) {
            EXPECT_FALSE(MarkerShown(*flaps[i]));
            EXPECT_FALSE(step->dashedLines[i]->activeSelf());
        }
    }
}

TEST_F(FoldStepsTest, DeactivatingAnUnfinishedAllFoldedStepLeavesItsRemainingMarkers) {
    StepAllFolded* step = nullptr;
    Build([&](GameObject& sheet) {
        AddFlaps(sheet, 2);
        step = AddStep<StepAllFolded>(sheet, 1, {0, 1});
    });
    step->Activate();
    FoldByTap(0);
    // Deactivating stops the taps on the flap that is still open but does not hide its fold line.
    // The line of the folded flap was hidden by its own fold.
    step->Deactivate();
    EXPECT_FALSE(step->dashedLines[0]->activeSelf());
    EXPECT_TRUE(step->dashedLines[1]->activeSelf());
    EXPECT_FALSE(Tappable(*flaps[1]));
    Tap(*flaps[1]);
    EXPECT_FALSE(flaps[1]->Folded());
}

TEST_F(FoldStepsTest, AnyFoldedBranchesOnTheFlapThatWasFolded) {
    StepAnyFolded* step = nullptr;
    StepAnyFolded* empty = nullptr;
    Build([&](GameObject& sheet) {
        AddFlaps(sheet, 2);
        step = AddStep<StepAnyFolded>(sheet, 1, {0, 1});
        // nextIds runs parallel to items: folding A would lead to 5, folding B leads to 9.
        step->nextIds = {5, 9};
        empty = AddStep<StepAnyFolded>(sheet, 2, {});
    });
    int completed = 0;
    step->CompletedEvent.Add([&] { ++completed; });
    step->Activate();
    FoldByTap(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(step->GetNextId(), 9);
    // One fold settles the step, so the flap that was not chosen is closed to taps and loses its
    // marker and line.
    EXPECT_FALSE(Tappable(*flaps[0]));
    EXPECT_FALSE(MarkerShown(*flaps[0]));
    EXPECT_FALSE(step->dashedLines[0]->activeSelf());
    EXPECT_FALSE(step->dashedLines[1]->activeSelf());
    Tap(*flaps[0]);
    EXPECT_FALSE(flaps[0]->Folded());

    EXPECT_FALSE(empty->Completed());
}

TEST_F(FoldStepsTest, RotateFoldsItsFlapsByItselfThenMarksItsDependency) {
    StepRotate *rotate = nullptr, *otherRotate = nullptr;
    StepAllFolded* allFolded = nullptr;
    Build([&](GameObject& sheet) {
        AddFlaps(sheet, 3);
        rotate = AddStep<StepRotate>(sheet, 1, {0, 1});
        otherRotate = AddStep<StepRotate>(sheet, 7, {2});
        allFolded = AddStep<StepAllFolded>(sheet, 8, {2});
        rotate->dependency = otherRotate;
    });
    std::vector<std::string> journal;
    rotate->CompletedEvent.Add(
        [&] { journal.push_back(otherRotate->Completed() ? "completed, dependency marked" : "completed"); });
    rotate->Activate();
    EXPECT_TRUE(flaps[0]->Folded() && flaps[1]->Folded()); // both at once, no tap
    EXPECT_FALSE(MarkerShown(*flaps[0]));
    // At 0.3 s the 0.5 s folds are still running; the next frame takes them to 0.6 s and past
    // their end.
    Frame(0.3);
    EXPECT_TRUE(journal.empty());
    Frame(0.3);
    // The handler runs before the dependency is marked, as the entry lacks "dependency marked". A
    // listener cannot count on that mark yet, though it is set by the time the frame is over.
    EXPECT_EQ(journal, std::vector<std::string>{"completed"});
    EXPECT_TRUE(otherRotate->Completed());
    EXPECT_FALSE(flaps[2]->Folded());

    // The mark counts only for rotate steps.
    allFolded->Complete();
    EXPECT_FALSE(allFolded->Completed());
}

TEST_F(FoldStepsTest, StepsWithoutFlaps) {
    StepAllFolded* allFolded = nullptr;
    StepAnyFolded* anyFolded = nullptr;
    StepRotate* rotate = nullptr;
    Build([&](GameObject& sheet) {
        allFolded = AddStep<StepAllFolded>(sheet, 1, {});
        anyFolded = AddStep<StepAnyFolded>(sheet, 2, {});
        rotate = AddStep<StepRotate>(sheet, 3, {});
    });
    // With no flaps, "all folded" holds at once, while "any folded" can never be met. An empty
    // rotate step counts as complete, like the all-folded one.
    EXPECT_TRUE(allFolded->Completed());
    EXPECT_FALSE(anyFolded->Completed());
    EXPECT_TRUE(rotate->Completed());
}

// The controller over steps 1 (all folded: A) → 2 (any folded: B → 3, C → 6, which no step has) →
// 3 (rotate: D, marks 5) → 4 (all folded: E) → 5 (rotate: F), complete by then.
class FoldingControllerTest : public FoldStepsTest {
protected:
    FoldingController* controller = nullptr;
    StepAllFolded *first = nullptr, *fourth = nullptr;
    StepAnyFolded* branch = nullptr;
    StepRotate *rotate = nullptr, *marked = nullptr;
    int stepEvents = 0, wins = 0;

    void SetUp() override {
        FoldStepsTest::SetUp();
        Build([&](GameObject& sheet) {
            AddFlaps(sheet, 6);
            first = AddStep<StepAllFolded>(sheet, 1, {0});
            first->nextId = 2;
            branch = AddStep<StepAnyFolded>(sheet, 2, {1, 2});
            branch->nextIds = {3, 6};
            rotate = AddStep<StepRotate>(sheet, 3, {3});
            rotate->nextId = 4;
            fourth = AddStep<StepAllFolded>(sheet, 4, {4});
            fourth->nextId = 5;
            marked = AddStep<StepRotate>(sheet, 5, {5});
            rotate->dependency = marked;
            // The two rotate steps name each other, so completing step 3 marks step 5 although no
            // flap of step 5 has moved.
            marked->dependency = rotate;
            controller = sheet.AddComponent<FoldingController>();
            controller->steps = {first, branch, rotate, fourth, marked};
            controller->stepsCount = 4;
        });
        controller->OnStepCompleteEvent.Add([&] { ++stepEvents; });
        controller->OnAllStepsCompleted.Add([&] { ++wins; });
        // The handlers are added before this frame, so they are in place when the controller
        // activates its first step.
        Frame(); // the controller starts
    }
};

TEST_F(FoldingControllerTest, ANextIdWithoutAStepEndsTheFolding) {
    EXPECT_EQ(controller->CurrentStep(), first);
    EXPECT_TRUE(Tappable(*flaps[0]));
    FoldByTap(0);
    EXPECT_EQ(controller->CurrentStep(), branch);
    EXPECT_TRUE(log.Contains("CurrentStep = 2"));
    EXPECT_EQ(stepEvents, 1);
    FoldByTap(2); // C: next id 6, no such step
    EXPECT_EQ(stepEvents, 2);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Completeed = "), 1u);
    bool exact = false;
    // The count above would also accept a line with more text after the equals sign, such as
    // "Completeed = True". This loop looks for the bare line, which is logged when the next id
    // finds no step.
    for (const auto& line : log.Lines()) {
        exact = exact || line.text == "Completeed = ";
    }
    EXPECT_TRUE(exact);
    EXPECT_TRUE(controller->IsWin());
}

TEST_F(FoldingControllerTest, ANextIdAtARotateStepMarkedCompleteEndsTheFolding) {
    FoldByTap(0);
    FoldByTap(1); // B: on to the rotate step, which folds D by itself
    EXPECT_TRUE(log.Contains("CurrentStep = 3"));
    EXPECT_TRUE(flaps[3]->Folded());
    // This outlasts the 0.5 s fold of D, after which the controller moves on by itself, without a
    // tap.
    engine->RunFor(0.6);
    EXPECT_EQ(controller->CurrentStep(), fourth);
    EXPECT_TRUE(marked->Completed());
    // Three events for A, B and the rotate step; marking step 5 raised none.
    EXPECT_EQ(stepEvents, 3);
    EXPECT_EQ(wins, 0);
    // Step 4 leads to step 5, which is found but already marked complete, so the folding ends here
    // and F stays flat.
    FoldByTap(4);
    EXPECT_EQ(stepEvents, 4);
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(log.Contains("Completeed = True"));
    EXPECT_FALSE(flaps[5]->Folded()); // the marked step never ran
}

} // namespace
