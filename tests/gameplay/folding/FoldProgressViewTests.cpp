/*
 * Drives a row of step markers and checks which of them show as done. The row makes one marker per
 * step from the marker template, and each marker animates the opacity and scale of its picture
 * when its state is set. The tests therefore let engine time pass before they read the picture,
 * while the done flag and the list of markers can be read at once.
 */
#include "gameplay/folding/AllStepsView.h"
#include "gameplay/folding/StageStatusView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
using namespace Gameplay::Folding;
using namespace Platform;

// A marker's picture shows a done step at full opacity and size (0.2 s), an open one faded to 0.25 at
// half size (0.1 s).
void BuildMarker(GameObject& root) {
    auto* view = root.AddComponent<StageStatusView>();
    auto* picture = GameObject::CreateWith(std::make_unique<RectTransform>(), "Complete", &root.transform());
    view->completeView = picture->AddComponent<Image>();
    view->fadeInValue = 1;
    view->fadeInDuration = 0.2f;
    view->fadeOutValue = 0.25f;
    view->fadeOutDuration = 0.1f;
    view->scaleEndValue = 1;
    view->scaleEndDuration = 0.2f;
    view->scaleStartValue = 0.5f;
    view->scaleStartDuration = 0.1f;
}

class FoldProgressViewTest : public Testing::EngineTest {
protected:
    // The third argument makes the marker's root with a RectTransform in place of a plain
    // transform, as the row it is placed under has.
    Template marker{"StageStatus", BuildMarker, [] { return std::make_unique<RectTransform>(); }};
    AllStepsView* row = nullptr;

    void SetUp() override {
        auto* object = GameObject::CreateWith(std::make_unique<RectTransform>(), "Steps", nullptr);
        row = object->AddComponent<AllStepsView>();
        row->stageStatusPrefab = &marker;
    }
    static Image& Picture(const StageStatusView& view) { return *view.completeView; }
    void Run(double seconds) { engine->RunFor(seconds); }
};

TEST_F(FoldProgressViewTest, StepsFillInOrderAndAnExtraStepChangesNothing) {
    row->InitializeSteps(4);
    ASSERT_EQ(row->stages().size(), 4u);
    Run(0.3); // every marker shows its open state once it starts
    for (const auto& stage : row->stages()) {
        EXPECT_EQ(&stage->transform().parent()->gameObject(), &row->gameObject());
        EXPECT_NEAR(Picture(*stage).opacity(), 0.25f, 1e-5f);
        EXPECT_NEAR(Picture(*stage).transform().localScale().x, 0.5f, 1e-5f);
    }
    // The fifth call comes when all four markers are done and must leave them as they are. With
    // done = 2, markers 0 and 1 are expected at full opacity, 2 and 3 at 0.25.
    for (int done = 1; done <= 5; ++done) {
        row->CompleteStep();
        Run(0.3);
        for (size_t i = 0; i < 4; ++i) {
            const bool expected = int(i) < done;
            EXPECT_EQ(row->stages()[i]->IsComplete(), expected) << done << " " << i;
            EXPECT_NEAR(Picture(*row->stages()[i]).opacity(), expected ? 1.0f : 0.25f, 1e-5f)
                << done << " " << i;
        }
    }
}

TEST_F(FoldProgressViewTest, ANewListStartsEmptyAndNoCountMakesNoMarkers) {
    row->InitializeSteps(2);
    row->CompleteStep();
    // A zero count still removes the two markers made before, one of them done, so nothing carries
    // over into a later list.
    row->InitializeSteps(0);
    EXPECT_TRUE(row->stages().empty());
    row->InitializeSteps(-3);
    EXPECT_TRUE(row->stages().empty());
    row->CompleteStep(); // nothing to mark, no error
    row->InitializeSteps(3);
    ASSERT_EQ(row->stages().size(), 3u);
    row->CompleteStep();
    EXPECT_TRUE(row->stages()[0]->IsComplete());
    EXPECT_FALSE(row->stages()[1]->IsComplete());
}

TEST_F(FoldProgressViewTest, SettingDoneTwicePlaysTheDoneAnimationTwice) {
    row->InitializeSteps(1);
    StageStatusView& stage = *row->stages()[0];
    stage.SetIsComplete(true);
    Run(0.3);
    Image& picture = Picture(stage);
    ASSERT_NEAR(picture.opacity(), 1.0f, 1e-5f);
    // Wiping the picture by hand makes a replay visible: the flag is already true, so if the
    // second call did nothing, the opacity would stay at 0.
    picture.SetOpacity(0);
    picture.transform().SetLocalScale({0.1f, 0.1f, 0.1f});
    stage.SetIsComplete(true);
    Run(0.1); // half way through the 0.2 s animation
    EXPECT_GT(picture.opacity(), 0.1f);
    EXPECT_LT(picture.opacity(), 1.0f);
    Run(0.2);
    EXPECT_NEAR(picture.opacity(), 1.0f, 1e-5f);
    EXPECT_NEAR(picture.transform().localScale().y, 1.0f, 1e-5f);
}

} // namespace
