#include "core/ui/WritingAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
using Core::UI::WritingAnimation;
using namespace Platform;

// Three dots resting at 0 and hopping to 10, 0.3 s each: a pass lasts 0.9 s, five passes 4.5 s.
class WritingAnimationTest : public Testing::EngineTest {
protected:
    WritingAnimation* animation = nullptr;
    std::vector<RectTransform*> dots;

    void SetUp() override {
        auto* label = GameObject::CreateWith(std::make_unique<RectTransform>(), "Label", nullptr);
        animation = label->AddComponent<WritingAnimation>();
        for (int i = 0; i < 3; ++i) {
            auto* dot = GameObject::CreateWith(std::make_unique<RectTransform>(), "Dot", &label->transform());
            dots.push_back(static_cast<RectTransform*>(&dot->transform()));
            animation->dots.emplace_back(dots.back());
        }
    }
    float Y(int dot) const { return dots[size_t(dot)]->anchoredPosition().y; }
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 100 + 0.5); ++i) {
            engine->Step(0.01);
        }
    }
};

TEST_F(WritingAnimationTest, DotsHopOneAfterAnotherForEveryPass) {
    auto sequence = animation->ShowAnimation();
    EXPECT_DOUBLE_EQ(sequence->FullDuration(), 4.5);
    // Each row: seconds to run further, then the three heights expected.
    struct Check {
        double run;
        float first, second, third;
    };
    const Check checks[] = {
        {0.15, 10, 0, 0},                                    // first dot at the top
        {0.15, 0, 0, 0},                                     // back down, the second not yet up
        {0.15, 0, 10, 0}, {0.30, 0, 0, 10}, {0.15, 0, 0, 0}, // end of the first pass
        {0.15, 10, 0, 0},                                    // the second pass starts over
    };
    for (const Check& check : checks) {
        Run(check.run);
        EXPECT_NEAR(Y(0), check.first, 1e-3f);
        EXPECT_NEAR(Y(1), check.second, 1e-3f);
        EXPECT_NEAR(Y(2), check.third, 1e-3f);
    }
    Run(4.5 - 1.05);
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_EQ(sequence->CompletedLoops(), 5);
    EXPECT_NEAR(Y(2), 0, 1e-3f);
}

TEST_F(WritingAnimationTest, NoDotsGiveAnEmptySequence) {
    animation->dots.clear();
    auto sequence = animation->ShowAnimation();
    EXPECT_EQ(sequence->StepCount(), 0u);
    EXPECT_EQ(sequence->Duration(), 0.0);
    Run(0.1);
    EXPECT_NEAR(Y(0), 0, 1e-6f);
}

} // namespace

namespace {

// The boot scene goes, label and dots with it, while the dots are still hopping.
TEST_F(WritingAnimationTest, ALabelDestroyedMidAnimationEndsItQuietly) {
    auto sequence = animation->ShowAnimation();
    Run(0.1);
    Object::Destroy(animation->gameObject());
    Run(1.0);
    EXPECT_FALSE(sequence->IsActive());
}

} // namespace
