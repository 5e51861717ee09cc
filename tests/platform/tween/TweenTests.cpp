#include "TweenTesting.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenSystem.h"

#include <stdexcept>

using namespace Platform;
using Testing::TweenTest;

namespace {

TEST_F(TweenTest, StartsOnTheNextUpdateAndEndsExactlyOnTheStepThatReachesItsDuration) {
    float value = 0;
    int completions = 0;
    auto tween = FloatTo(value, 1, 0.3)->OnComplete([&] {
        ++completions;
        EXPECT_DOUBLE_EQ(Time::time(), 0.3);
    });
    EXPECT_TRUE(tween->IsActive());
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_EQ(value, 0);

    engine->Step(0.1);
    EXPECT_FLOAT_EQ(value, 1.0f / 3);
    engine->Step(0.1);
    EXPECT_FLOAT_EQ(value, 2.0f / 3);
    EXPECT_TRUE(tween->IsActive());
    engine->Step(0.1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(tween->IsActive());

    Steps(3, 0.1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, FrameRateStepsEndOnTheFirstFrameAtOrPastTheDuration) {
    // 1/60 s frames are 16667 microseconds: 30 of them reach 0.5 s, 29 do not.
    float value = 0;
    auto tween = FloatTo(value, 1, 0.5);
    int frames = 0;
    while (tween->IsActive() && frames < 100) {
        engine->Step(1.0 / 60);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdate) {
    float value = 0;
    auto tween = FloatTo(value, 5, 0)->OnComplete(Note("complete"));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(journal.empty());
    engine->Step(1.0 / 60);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete"}));
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, ATweenBuiltInATweenCallbackStartsOnTheNextFrame) {
    float first = 0;
    float second = 0;
    TweenPtr<Tween> follower;
    FloatTo(first, 1, 0.1)->OnComplete([&] { follower = FloatTo(second, 1, 0.2); });
    engine->Step(0.1);
    ASSERT_TRUE(follower);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(follower->Elapsed(), 0);
    engine->Step(0.1);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

class StartsTweenInUpdate final : public Component {
public:
    explicit StartsTweenInUpdate(float& value) : _value(value) {}
    void Update() override {
        if (!tween) {
            tween = Tweens::To([this] { return _value; }, [this](float v) { _value = v; }, 1.0f, 0.4)
                        ->SetLink(this);
        }
    }
    TweenPtr<Tween> tween;

private:
    float& _value;
};

TEST_F(TweenTest, ATweenBuiltInUpdatePlaysInThatFramesTweenPhase) {
    float value = 0;
    auto* starter = GameObject::Create("Starter")->AddComponent<StartsTweenInUpdate>(value);
    engine->Step(0.1);
    ASSERT_TRUE(starter->tween);
    EXPECT_DOUBLE_EQ(starter->tween->Elapsed(), 0.1);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheReadingOfTheStartValue) {
    float value = 0;
    auto tween = FloatTo(value, 1, 0.2)->SetDelay(0.2)->OnStart(Note("start"));
    engine->Step(0.1);
    EXPECT_TRUE(journal.empty());
    value = 3; // changed during the delay: the tween starts from here
    engine->Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    EXPECT_EQ(value, 3);
    engine->Step(0.1);
    EXPECT_FLOAT_EQ(value, 2);
    engine->Step(0.1);
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_DOUBLE_EQ(tween->FullDuration(), 0.4);
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> values; // after each 0.25 s step of a one-second tween from 0 to 1
    int completesAfter;        // steps; 0: never
};

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    const LoopCase cases[] = {
        {"restart twice", 2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1}, 8},
        {"back and forth twice", 2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}, 8},
        {"back and forth three times",
         3,
         LoopType::Yoyo,
         {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1},
         12},
        {"endless restart", -1, LoopType::Restart, {0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1, 0.25f}, 0},
        {"endless back and forth",
         -1,
         LoopType::Yoyo,
         {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f},
         0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0;
        int stepCompletions = 0;
        int step = 0;
        int completedAt = 0;
        auto tween = FloatTo(value, 1, 1)
                         ->SetLoops(c.loops, c.type)
                         ->OnStepComplete([&] { ++stepCompletions; })
                         ->OnComplete([&] { completedAt = step; });
        for (float expected : c.values) {
            ++step;
            engine->Step(0.25);
            EXPECT_FLOAT_EQ(value, expected) << "step " << step;
        }
        EXPECT_EQ(stepCompletions, step / 4);
        EXPECT_EQ(completedAt, c.completesAfter);
        EXPECT_EQ(tween->IsActive(), c.completesAfter == 0);
        tween->Kill();
    }
}

TEST_F(TweenTest, OneLargeStepRunsEveryLoopBoundaryInOrder) {
    float value = 0;
    auto tween = FloatTo(value, 1, 0.1)
                     ->SetLoops(3, LoopType::Yoyo)
                     ->OnStart(Note("start"))
                     ->OnUpdate(Note("update"))
                     ->OnStepComplete(Note("step"))
                     ->OnComplete(Note("complete"))
                     ->OnKill(Note("kill"));
    engine->Step(0.25);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "update", "step", "update", "step", "update"}));
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(tween->CompletedLoops(), 2);
    journal.clear();
    engine->Step(10);
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "step", "complete", "kill"}));
    EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, KillWithoutCompletingDropsTheLaterCallbacks) {
    float value = 0;
    auto tween = FloatTo(value, 1, 1)
                     ->SetLoops(2)
                     ->OnStepComplete(Note("step"))
                     ->OnComplete(Note("complete"))
                     ->OnKill(Note("kill"));
    engine->Step(0.5);
    tween->Kill();
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tween->IsPlaying());
    tween->Kill();
    Steps(4, 0.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"kill"}));
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(tween->IsComplete());
}

TEST_F(TweenTest, KillFromACallbackStopsTheRestOfALargeStep) {
    float value = 0;
    TweenPtr<Tween> tween;
    tween = FloatTo(value, 1, 0.1)
                ->SetLoops(5)
                ->OnStepComplete([&] {
                    journal.push_back("step");
                    tween->Kill();
                })
                ->OnComplete(Note("complete"))
                ->OnKill(Note("kill"));
    engine->Step(10);
    EXPECT_EQ(journal, (std::vector<std::string>{"step", "kill"}));
    EXPECT_EQ(tween->CompletedLoops(), 1);
}

TEST_F(TweenTest, CompleteAndKillWithCompletePlayTheRestAtOnce) {
    float value = 0;
    auto notes = [&](TweenPtr<Tweener<float>> tween) {
        return tween->OnStart(Note("start"))
            ->OnStepComplete(Note("step"))
            ->OnComplete(Note("complete"))
            ->OnKill(Note("kill"));
    };
    TweenPtr<Tween> unstarted = notes(FloatTo(value, 4, 1)->SetLoops(2));
    unstarted->Complete();
    EXPECT_EQ(value, 4);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
    EXPECT_TRUE(unstarted->IsComplete());

    journal.clear();
    TweenPtr<Tween> running = notes(FloatTo(value, 0, 1));
    engine->Step(0.5);
    running->Kill(true);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "step", "complete", "kill"}));

    // Endless loops cannot be completed; Kill(true) then just kills.
    journal.clear();
    TweenPtr<Tween> endless = FloatTo(value, 1, 1)->SetLoops(-1)->OnComplete(Note("complete"));
    engine->Step(0.5);
    endless->Complete();
    EXPECT_TRUE(endless->IsActive());
    endless->Kill(true);
    EXPECT_FALSE(endless->IsActive());
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenTest, CompleteFromItsOwnCallbackFinishesTheTimelineInOrder) {
    float value = 0;
    TweenPtr<Tween> tween;
    tween = FloatTo(value, 1, 0.1)
                ->SetLoops(3)
                ->OnStepComplete([&] {
                    journal.push_back("step");
                    tween->Complete();
                })
                ->OnComplete(Note("complete"));
    engine->Step(0.15);
    EXPECT_EQ(journal, (std::vector<std::string>{"step", "step", "step", "complete"}));
    EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayGoesOnFromThere) {
    float value = 0;
    auto tween = FloatTo(value, 1, 0.4);
    engine->Step(0.1);
    tween->Pause();
    EXPECT_TRUE(tween->IsActive());
    EXPECT_FALSE(tween->IsPlaying());
    Steps(5, 0.1);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween->Play();
    engine->Step(0.1);
    EXPECT_FLOAT_EQ(value, 0.5f);

    // Paused before its first update, a tween does not start until it plays.
    float other = 0;
    auto waiting = FloatTo(other, 1, 0.4)->OnStart(Note("start"));
    waiting->Pause();
    Steps(3, 0.1);
    EXPECT_TRUE(journal.empty());
    waiting->Play();
    engine->Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    EXPECT_FLOAT_EQ(other, 0.25f);
}

TEST_F(TweenTest, ADestroyedTargetEndsTheTweenQuietly) {
    auto* object = GameObject::Create("Mover");
    auto tween = Tweens::LocalMove(object->transform(), {10, 0, 0}, 1)
                     ->OnUpdate(Note("update"))
                     ->OnComplete(Note("complete"))
                     ->OnKill(Note("kill"));
    engine->Step(0.5);
    journal.clear();
    Object::Destroy(object);
    engine->Step(0.1); // the object goes at the end of this frame; the tween still plays in it
    journal.clear();
    Steps(10, 0.1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tween->IsComplete());

    // The same while waiting out a delay.
    auto* waiting = GameObject::Create("Waiting");
    auto delayed = Tweens::Scale(waiting->transform(), 2.0f, 1)->SetDelay(1)->OnStart(Note("start"));
    engine->Step(0.25);
    Object::Destroy(waiting);
    Steps(10, 0.5);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(delayed->IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TweenTest, ALinkedTweenDiesWithItsOwner) {
    auto* owner = GameObject::Create("Owner");
    float value = 0;
    auto tween = FloatTo(value, 1, 1)->SetLink(owner)->OnComplete(Note("complete"))->OnKill(Note("kill"));
    engine->Step(0.5);
    Object::Destroy(owner);
    Steps(10, 0.1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FLOAT_EQ(value, 0.6f); // the frame of the destroy still played
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheTimelineGoesOn) {
    float value = 0;
    FloatTo(value, 1, 0.1)
        ->SetLoops(2)
        ->OnStepComplete([&] {
            journal.push_back("step");
            throw std::runtime_error("step went wrong");
        })
        ->OnComplete(Note("complete"));
    engine->Step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"step", "step", "complete"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "step went wrong"), 2u);
    EXPECT_TRUE(log.Contains("OnStepComplete"));
}

TEST_F(TweenTest, ASetterThatThrowsEndsOnlyItsOwnTween) {
    float value = 0;
    auto broken =
        Tweens::To([] { return 0.0f; }, [](float) { throw std::logic_error("no setter"); }, 1.0f, 1);
    auto healthy = FloatTo(value, 1, 1);
    engine->Step(0.5);
    EXPECT_FALSE(broken->IsActive());
    EXPECT_TRUE(healthy->IsActive());
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Error, "no setter"), 1u);
}

TEST_F(TweenTest, HandlesStaySafeAfterTheirTweenAndTheEngineAreGone) {
    float value = 0;
    auto tween = FloatTo(value, 1, 0.1);
    engine->Step(0.1);
    ASSERT_FALSE(tween->IsActive());
    // Everything is harmless on a finished tween.
    tween->SetEase(Ease::InBack)->SetLink(nullptr)->OnComplete(Note("complete"));
    tween->Kill(true);
    tween->Complete();
    tween->Pause();
    tween->Play();
    engine->Step(0.1);
    EXPECT_TRUE(journal.empty());

    auto running = FloatTo(value, 0, 10);
    engine->Step(0.1);
    engine.reset();
    EXPECT_TRUE(running->IsActive());
    running->Kill();
    EXPECT_FALSE(running->IsActive());

    TweenPtr<Tween> empty;
    EXPECT_THROW(empty->Kill(), NullReferenceException);
}

TEST_F(TweenTest, TimingIsFixedOnceATweenHasStarted) {
    float value = 0;
    auto tween = FloatTo(value, 1, 1);
    EXPECT_THROW(tween->SetDelay(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(FloatTo(value, 1, -0.5), ArgumentOutOfRangeException);
    engine->Step(0.1);
    EXPECT_THROW(tween->SetLoops(2), InvalidOperationException);
    EXPECT_THROW(tween->SetDelay(1), InvalidOperationException);
    // Loops of 0 mean one cycle; any negative count is endless.
    auto once = FloatTo(value, 1, 1)->SetLoops(0);
    EXPECT_DOUBLE_EQ(once->FullDuration(), 1);
    auto endless = FloatTo(value, 1, 1)->SetLoops(-3);
    EXPECT_EQ(endless->Loops(), -1);
    EXPECT_EQ(endless->FullDuration(), std::numeric_limits<double>::infinity());
}

TEST_F(TweenTest, IntegersRoundAndSnappingRoundsFloats) {
    int count = 0;
    float snapped = 0;
    Tweens::To([&] { return count; }, [&](int v) { count = v; }, 10, 1);
    FloatTo(snapped, 10, 1)->SetSnapping();
    engine->Step(0.25);
    EXPECT_EQ(count, 3); // 2.5 rounds away from zero
    EXPECT_EQ(snapped, 3);
    engine->Step(0.08);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(snapped, 3);
    engine->Step(0.67);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(snapped, 10);
}

TEST_F(TweenTest, TheGetterDecidesTheKindOfValue) {
    // A whole-number end does not turn a float into a count.
    float alpha = 1;
    Vector3 offset{0, 0, 0};
    Color tint = Color::White();
    Tweens::To([&] { return alpha; }, [&](float value) { alpha = value; }, 0, 1);
    Tweens::To([&] { return offset; }, [&](const Vector3& value) { offset = value; }, {2, 4, 6}, 1);
    Tweens::To([&] { return tint; }, [&](Color value) { tint = value; }, Color::Clear(), 1);
    engine->Step(0.5);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    EXPECT_EQ(offset, Vector3(1, 2, 3));
    EXPECT_EQ(tint, Color(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(TweenTest, EasesShapeTheValueAndTheDefaultEaseIsProjectWide) {
    float eased = 0;
    float byDefault = 0;
    FloatTo(eased, 1, 1)->SetEase(Ease::InQuad);
    Easing::SetDefault(Ease::OutQuad);
    auto tween = FloatTo(byDefault, 1, 1);
    EXPECT_EQ(tween->ease(), Ease::OutQuad);
    engine->Step(0.5);
    EXPECT_FLOAT_EQ(eased, 0.25f);
    EXPECT_FLOAT_EQ(byDefault, 0.75f);
}

TEST_F(TweenTest, TweensFollowScaledGameTime) {
    float value = 0;
    FloatTo(value, 1, 1);
    Time::SetTimeScale(0.5f);
    engine->Step(0.5);
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, TheSystemComesByItselfAndLetsFinishedTweensGo) {
    EXPECT_EQ(engine->GetSystem<TweenSystem>(), nullptr);
    float value = 0;
    FloatTo(value, 1, 0.1);
    auto held = FloatTo(value, 1, 0.2);
    ASSERT_NE(engine->GetSystem<TweenSystem>(), nullptr);
    EXPECT_EQ(TweenSystem::Get().activeCount(), 2u);
    engine->Step(0.1);
    EXPECT_EQ(TweenSystem::Get().activeCount(), 1u);
    engine->Step(0.1);
    EXPECT_EQ(TweenSystem::Get().activeCount(), 0u);
}

} // namespace
