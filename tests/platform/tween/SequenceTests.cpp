/*
 * Plays sequences of tweens, intervals and callbacks and checks what happens when, mostly through
 * a journal of notes written by callbacks. A table of timelines runs first under several frame
 * lengths, to show that event times and order do not depend on the frames. The tests after it
 * cover loops, killing, completing, destroyed targets and ownership of placed steps. A sequence is
 * put together first and plays as the engine steps; from then on it drives its steps, and adding
 * to it throws.
 */
#include "TweenTesting.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"

#include <map>

using namespace Platform;
using Testing::TweenTest;

namespace {

// Builds one timeline: named float steps note their start and end, callbacks note themselves, every
// note stamped with the sequence's own time.
class Timeline {
public:
    Timeline(std::function<std::function<void()>(std::string, std::function<double()>)> note,
             std::function<TweenPtr<Tweener<float>>(float&, float, double)> floatTo)
        : root(Sequence::Create()), _note(std::move(note)), _floatTo(std::move(floatTo)) {}

    // A name not used before starts at 0 in _values. The tween works on a reference to that float,
    // and std::map leaves its elements in place when others are added, so steps made earlier stay
    // valid.
    TweenPtr<Tweener<float>> Step(const std::string& name, double seconds) {
        return _floatTo(_values[name], 1, seconds)
            ->OnStart(Note(name + " start"))
            ->OnComplete(Note(name + " end"));
    }
    std::function<void()> Note(const std::string& name) {
        // Stamps come from the root even for steps in a nested sequence, so b in an inner sequence
        // placed at 0.1 notes 0.100 and not 0. The raw pointer is enough while root holds the
        // sequence, and a callback stored in the sequence then needs no handle to it.
        Sequence* clock = root.Get();
        return _note(name, [clock] { return clock->Elapsed(); });
    }

    TweenPtr<Sequence> root;

private:
    std::function<std::function<void()>(std::string, std::function<double()>)> _note;
    std::function<TweenPtr<Tweener<float>>(float&, float, double)> _floatTo;
    std::map<std::string, float> _values;
};

struct TimelineCase {
    const char* name;
    std::function<void(Timeline&)> build;
    std::vector<std::string> expected; // ends with "done <seconds>"
};

// In a tie the notes follow playing order: at 0.3 the first case expects the end of a before the
// start of d. The root's clock includes its own delay, so the delayed sequence notes its first
// start at 0.200.
const TimelineCase TimelineCases[] = {
    {"four steps inserted at i x 0.1 s, 0.3 s each, end with the last",
     [](Timeline& t) {
         const char* names[] = {"a", "b", "c", "d"};
         for (int i = 0; i < 4; ++i) {
             t.root->Insert(i * 0.1, t.Step(names[i], 0.3));
         }
     },
     {"a start 0.000", "b start 0.100", "c start 0.200", "a end 0.300", "d start 0.300", "b end 0.400",
      "c end 0.500", "d end 0.600", "done 0.600"}},
    {"append places after everything",
     [](Timeline& t) { t.root->Append(t.Step("a", 0.2))->Append(t.Step("b", 0.3)); },
     {"a start 0.000", "a end 0.200", "b start 0.200", "b end 0.500", "done 0.500"}},
    {"join starts with the step placed last",
     [](Timeline& t) { t.root->Append(t.Step("a", 0.2))->Append(t.Step("b", 0.3))->Join(t.Step("c", 0.1)); },
     {"a start 0.000", "a end 0.200", "b start 0.200", "c start 0.200", "c end 0.300", "b end 0.500",
      "done 0.500"}},
    {"an interval, then a callback",
     [](Timeline& t) {
         t.root->Append(t.Step("a", 0.2))
             ->AppendInterval(0.1)
             ->AppendCallback(t.Note("x"))
             ->Append(t.Step("b", 0.1));
     },
     {"a start 0.000", "a end 0.200", "x 0.300", "b start 0.300", "b end 0.400", "done 0.400"}},
    {"join after a callback starts with the callback",
     [](Timeline& t) {
         // The callback at 0.5 counts as the last placed item, so Join puts a at 0.5. The next
         // append goes to the end of everything, 0.5 + 0.3 = 0.8.
         t.root->AppendInterval(0.5)
             ->AppendCallback(t.Note("x"))
             ->Join(t.Step("a", 0.3))
             ->AppendCallback(t.Note("y"));
     },
     {"x 0.500", "a start 0.500", "a end 0.800", "y 0.800", "done 0.800"}},
    {"prepend goes before everything",
     [](Timeline& t) {
         // Prepending b pushes a to 0.3. The callback goes in front afterwards and takes no time,
         // so x and b share 0, with x noted first.
         t.root->Append(t.Step("a", 0.2))->Prepend(t.Step("b", 0.3))->PrependCallback(t.Note("x"));
     },
     {"x 0.000", "b start 0.000", "b end 0.300", "a start 0.300", "a end 0.500", "done 0.500"}},
    {"a prepended interval moves everything later",
     [](Timeline& t) {
         // The insert comes after the shift by 0.15, so its 0.1 is a time on the shifted timeline,
         // ahead of a.
         t.root->Append(t.Step("a", 0.2))->PrependInterval(0.15)->InsertCallback(0.1, t.Note("x"));
     },
     {"x 0.100", "a start 0.150", "a end 0.350", "done 0.350"}},
    {"a callback inside a step",
     [](Timeline& t) { t.root->Append(t.Step("a", 0.4))->InsertCallback(0.25, t.Note("x")); },
     {"a start 0.000", "x 0.250", "a end 0.400", "done 0.400"}},
    {"a nested sequence plays in its place",
     [](Timeline& t) {
         auto inner = Sequence::Create();
         inner->Append(t.Step("b", 0.2))->AppendCallback(t.Note("y"))->Append(t.Step("c", 0.1));
         t.root->Append(t.Step("a", 0.1))->Append(inner)->AppendCallback(t.Note("z"));
     },
     {"a start 0.000", "a end 0.100", "b start 0.100", "b end 0.300", "y 0.300", "c start 0.300",
      "c end 0.400", "z 0.400", "done 0.400"}},
    {"a delayed step",
     [](Timeline& t) { t.root->Append(t.Step("a", 0.2)->SetDelay(0.1))->Append(t.Step("b", 0.1)); },
     {"a start 0.100", "a end 0.300", "b start 0.300", "b end 0.400", "done 0.400"}},
    {"a looping step lasts all its loops",
     [](Timeline& t) {
         // Two loops of 0.1 occupy 0.2 of the sequence. OnStepComplete reports each loop, while
         // the start and the end of a are noted once.
         t.root->Append(t.Step("a", 0.1)->SetLoops(2, LoopType::Yoyo)->OnStepComplete(t.Note("a loop")))
             ->Append(t.Step("b", 0.1));
     },
     {"a start 0.000", "a loop 0.100", "a loop 0.200", "a end 0.200", "b start 0.200", "b end 0.300",
      "done 0.300"}},
    {"a looping nested sequence interleaves with its neighbours",
     [](Timeline& t) {
         auto inner = Sequence::Create();
         // Each pass plays b again and notes its end, but its start is noted in the first pass
         // only. x at 0.15 falls inside the second pass, between the two ends.
         inner->Append(t.Step("b", 0.1))->AppendCallback(t.Note("y"))->SetLoops(2);
         t.root->Append(inner)->InsertCallback(0.15, t.Note("x"));
     },
     {"b start 0.000", "b end 0.100", "y 0.100", "x 0.150", "b end 0.200", "y 0.200", "done 0.200"}},
    {"a delayed sequence",
     [](Timeline& t) { t.root->Append(t.Step("a", 0.1))->SetDelay(0.2); },
     {"a start 0.200", "a end 0.300", "done 0.300"}},
    {"an empty sequence completes at once", [](Timeline&) {}, {"done 0.000"}},
    {"callbacks only",
     [](Timeline& t) { t.root->AppendCallback(t.Note("x"))->AppendCallback(t.Note("y")); },
     {"x 0.000", "y 0.000", "done 0.000"}},
    {"a zero-length step",
     [](Timeline& t) { t.root->Append(t.Step("a", 0))->Append(t.Step("b", 0.1)); },
     {"a start 0.000", "a end 0.000", "b start 0.000", "b end 0.100", "done 0.100"}},
};

TEST_F(TweenTest, SequenceTimelinesPlaceTheirStepsAndEndWithTheLongest) {
    auto note = [this](std::string name, std::function<double()> clock) {
        return Note(std::move(name), clock);
    };
    auto floatTo = [this](float& value, float end, double seconds) { return FloatTo(value, end, seconds); };
    struct Frames {
        const char* name;
        double seconds;
    };
    // Whatever the frames, every event keeps its time and its place in the order.
    const Frames frameSizes[] = {
        {"0.05 s frames", 0.05}, {"60 frames a second", 1.0 / 60}, {"one 10 s frame", 10}};
    for (const TimelineCase& c : TimelineCases) {
        for (const Frames& frames : frameSizes) {
            SCOPED_TRACE(std::string(c.name) + ", " + frames.name);
            journal.clear();
            Timeline timeline(note, floatTo);
            c.build(timeline);
            double completedAt = -1;
            timeline.root->OnComplete([&, done = timeline.Note("done")] {
                done();
                completedAt = Time::time();
            });
            const double start = Time::time();
            // The cap stops a sequence that fails to complete from hanging the test; 0.8 s at 60
            // frames a second needs about 48 frames.
            for (int frame = 0; frame < 1000 && timeline.root->IsActive(); ++frame) {
                engine->Step(frames.seconds);
            }
            EXPECT_EQ(journal, c.expected);
            if (frames.seconds == 0.05) {
                // The sequence completes in the very frame that reaches its end.
                double end = std::stod(c.expected.back().substr(5));
                // substr(5) skips "done ", so "done 0.600" gives 0.6. A sequence of length 0 still
                // needs one step to complete, and the clock has moved 0.05 by then, hence the
                // lower bound.
                EXPECT_NEAR(completedAt - start, std::max(end, 0.05), 1e-9);
            }
        }
    }
}

TEST_F(TweenTest, RestartingSequencesPutTheirStepsBackToTheStart) {
    // Two dots hopping one after the other, twice.
    float a = 0;
    float b = 0;
    int passes = 0;
    auto hops = Sequence::Create();
    hops->Append(FloatTo(a, 10, 0.15))
        ->Append(FloatTo(a, 0, 0.15))
        ->Append(FloatTo(b, 10, 0.15))
        ->Append(FloatTo(b, 0, 0.15))
        ->SetLoops(2)
        ->OnStepComplete([&] { ++passes; });
    // One pass is 4 x 0.15 = 0.6 s, so the fifth step is the first hop of the second pass: a
    // reaches 10 again because its step went back to starting at 0.
    const float expectedA[] = {10, 0, 0, 0, 10, 0, 0, 0};
    const float expectedB[] = {0, 0, 10, 0, 0, 0, 10, 0};
    for (int i = 0; i < 8; ++i) {
        engine->Step(0.15);
        EXPECT_FLOAT_EQ(a, expectedA[i]) << i;
        EXPECT_FLOAT_EQ(b, expectedB[i]) << i;
    }
    EXPECT_EQ(passes, 2);
    EXPECT_FALSE(hops->IsActive());

    // A restart jumps back: 0.5 and 1 again, three times.
    float x = 0;
    auto sequence = Sequence::Create();
    sequence->Append(FloatTo(x, 1, 0.2))->SetLoops(3, LoopType::Restart);
    for (int i = 0; i < 6; ++i) {
        engine->Step(0.1);
        // A step that lands on the end of a loop shows the end value, 1; the next one starts over
        // and shows 0.5.
        EXPECT_FLOAT_EQ(x, i % 2 == 0 ? 0.5f : 1.0f) << i;
    }
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(TweenTest, BackAndForthSequencesPlayTheirTimelineBackwards) {
    // A pulsing fade: 1 to 0.5 and back, endlessly.
    auto* group = GameObject::Create("Pulse")->AddComponent<CanvasGroup>();
    auto pulse = Sequence::Create();
    // Alpha covers 0.5 in 0.5 s, so one step of 0.125 s changes it by 0.125. It turns at 0.5 and
    // at 1.
    pulse->Append(Tweens::Fade(*group, 0.5f, 0.5))->SetLoops(-1, LoopType::Yoyo);
    const float expected[] = {0.875f, 0.75f, 0.625f, 0.5f, 0.625f, 0.75f, 0.875f, 1, 0.875f};
    for (float alpha : expected) {
        engine->Step(0.125);
        EXPECT_FLOAT_EQ(group->alpha(), alpha);
    }
    EXPECT_TRUE(pulse->IsActive());
    pulse->Kill();
    engine->Step(0.125);
    EXPECT_FLOAT_EQ(group->alpha(), 0.875f);

    // Callbacks run each time the playhead crosses them; steps played backwards end where they began.
    float value = 0;
    auto sequence = Sequence::Create();
    // One pass is 0.4 s, going 0 to 1 to 3. At 0.3 s the value is halfway from 1 to 3, so 2; at
    // 0.7 s the playhead is back at 0.1, so 0.5. The callback at 0.05 is crossed going out and
    // again at 0.8 - 0.05 = 0.75, as Elapsed() runs on over the loops.
    sequence->Append(FloatTo(value, 1, 0.2))
        ->InsertCallback(0.05, Note("x", [&] { return sequence->Elapsed(); }))
        ->Append(FloatTo(value, 3, 0.2))
        ->SetLoops(2, LoopType::Yoyo);
    engine->Step(0.3);
    EXPECT_FLOAT_EQ(value, 2);
    engine->Step(0.4);
    EXPECT_FLOAT_EQ(value, 0.5f);
    engine->Step(10);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"x 0.050", "x 0.750"}));
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(TweenTest, ALargeStepKeepsTheEventsOfLoopsAndNestingInTimelineOrder) {
    TweenPtr<Sequence> root = Sequence::Create();
    auto clock = [&] { return root->Elapsed(); };
    float a = 0;
    float b = 0;
    auto inner = Sequence::Create();
    inner->Append(FloatTo(b, 1, 0.1)->OnComplete(Note("b", clock)))
        ->SetLoops(2, LoopType::Yoyo)
        ->OnStepComplete(Note("inner loop", clock));
    // inner takes 2 x 0.1 = 0.2 and starts at 0.05, so it ends at 0.25, after a, and sets the
    // length of one pass. The second pass repeats the notes 0.25 later, up to 0.5. b is noted on
    // its way out but not when played backwards, where just the inner loop reports.
    root->Append(FloatTo(a, 1, 0.2)->OnComplete(Note("a", clock)))
        ->InsertCallback(0.1, Note("x", clock))
        ->Insert(0.05, inner)
        ->SetLoops(2)
        ->OnStepComplete(Note("loop", clock))
        ->OnComplete(Note("done", clock));
    engine->Step(100);
    EXPECT_EQ(journal, (std::vector<std::string>{"x 0.100", "b 0.150", "inner loop 0.150", "a 0.200",
                                                 "inner loop 0.250", "loop 0.250", "x 0.350", "b 0.400",
                                                 "inner loop 0.400", "a 0.450", "inner loop 0.500",
                                                 "loop 0.500", "done 0.500"}));
}

TEST_F(TweenTest, KillingASequenceDropsItsLaterCallbacks) {
    // An appear animation replaced by a disappear before it ends: only the disappearance reports.
    TweenPtr<Sequence> appear = Sequence::Create();
    appear->InsertCallback(0.3, Note("appear half"))
        ->InsertCallback(0.6, Note("appeared"))
        ->OnKill(Note("killed"));
    Steps(4, 0.1);
    appear->Kill();
    auto disappear = Sequence::Create();
    disappear->InsertCallback(0.3, Note("disappeared"));
    Steps(10, 0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"appear half", "killed", "disappeared"}));

    // Killed from one of its own callbacks in the middle of a large step.
    journal.clear();
    TweenPtr<Sequence> sequence = Sequence::Create();
    float value = 0;
    // The step of 5 s covers the later items too, but the kill at 0.1 must stop the pass there: no
    // later callback, no started tween and no completion note.
    sequence->InsertCallback(0.1, [&] { sequence->Kill(); })
        ->InsertCallback(0.2, Note("later"))
        ->Insert(0.15, FloatTo(value, 1, 0.1)->OnStart(Note("step start")))
        ->OnComplete(Note("done"));
    engine->Step(5);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(TweenTest, CompletingASequenceRunsTheRestInOrder) {
    float value = 0;
    auto sequence = Sequence::Create();
    sequence->Append(FloatTo(value, 2, 1)->OnComplete(Note("tween")))
        ->AppendCallback(Note("callback"))
        ->OnComplete(Note("done"))
        ->OnKill(Note("killed"));
    engine->Step(0.5);
    // Killing with true completes first: the tween runs from halfway to 2 and the remaining
    // callbacks fire before OnKill.
    sequence->Kill(true);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"tween", "callback", "done", "killed"}));

    // Complete from inside a callback goes on to the end within the same update.
    journal.clear();
    TweenPtr<Sequence> other = Sequence::Create();
    other->InsertCallback(0.1, [&] {
        journal.push_back("first");
        // The update reaches just 0.15, so second and third run because of this call, and done
        // must follow once.
        other->Complete();
    });
    other->InsertCallback(0.2, Note("second"))->InsertCallback(0.3, Note("third"))->OnComplete(Note("done"));
    engine->Step(0.15);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "third", "done"}));
}

TEST_F(TweenTest, ASequenceReachingADestroyedTargetDiesQuietly) {
    auto* mover = GameObject::Create("Mover");
    auto sequence = Sequence::Create();
    // The target goes away at 0.1, before its step starts at 0.2. Reaching the step ends the whole
    // sequence, and the empty journal shows that not even OnKill runs.
    sequence->AppendInterval(0.2)
        ->Append(Tweens::LocalMoveX(mover->transform(), 5, 0.2))
        ->AppendCallback(Note("after"))
        ->OnComplete(Note("done"))
        ->OnKill(Note("killed"));
    engine->Step(0.1);
    Object::Destroy(mover);
    Steps(10, 0.1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(sequence->IsActive());

    // A target destroyed after its step has played no longer matters.
    auto* early = GameObject::Create("Early");
    auto later = Sequence::Create();
    later->Append(Tweens::LocalMoveX(early->transform(), 5, 0.1))
        ->AppendInterval(0.3)
        ->AppendCallback(Note("after"));
    engine->Step(0.2);
    Object::Destroy(early);
    Steps(5, 0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"after"}));

    // A linked sequence of callbacks dies with its owner.
    journal.clear();
    auto* owner = GameObject::Create("Owner");
    auto linked = Sequence::Create();
    linked->AppendInterval(0.3)->AppendCallback(Note("owner's callback"))->SetLink(owner);
    engine->Step(0.1);
    Object::Destroy(owner);
    Steps(5, 0.1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(linked->IsActive());
}

TEST_F(TweenTest, StepsReadTheirStartWhenTheSequenceReachesThem) {
    float value = 0;
    auto sequence = Sequence::Create();
    // If the second step read its start while being built, it would run from 0 to 0. It reads 10
    // when reached at 0.2, so at 0.3 it is halfway down, 5.
    sequence->Append(FloatTo(value, 10, 0.2))->Append(FloatTo(value, 0, 0.2));
    engine->Step(0.1);
    EXPECT_FLOAT_EQ(value, 5);
    engine->Step(0.2);
    EXPECT_FLOAT_EQ(value, 5); // halfway back from 10
    engine->Step(0.1);
    EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, SequencesAreBuiltBeforeTheyPlay) {
    float value = 0;
    float other = 0;
    auto sequence = Sequence::Create();
    auto step = FloatTo(value, 1, 1);
    sequence->Append(step);
    // Each refusal has its own reason: step is already placed, the sequence would contain itself,
    // there is no step, the time is negative. The sequence still plays correctly afterwards, as
    // 0.5 after 0.5 s shows below.
    EXPECT_THROW(sequence->Append(step), InvalidOperationException);
    EXPECT_THROW(sequence->Append(sequence), InvalidOperationException);
    EXPECT_THROW(sequence->Append(nullptr), ArgumentNullException);
    EXPECT_THROW(sequence->Insert(-1, FloatTo(other, 1, 1)), ArgumentOutOfRangeException);
    EXPECT_THROW(step->SetLoops(2), InvalidOperationException);

    auto started = FloatTo(other, 1, 1);
    engine->Step(0.1);
    EXPECT_THROW(sequence->AppendCallback([] {}), InvalidOperationException);
    EXPECT_THROW(Sequence::Create()->Append(started), InvalidOperationException);

    // A placed step belongs to its sequence.
    step->Kill();
    step->Pause();
    EXPECT_TRUE(step->IsActive());
    EXPECT_TRUE(step->IsNested());
    engine->Step(0.4);
    EXPECT_FLOAT_EQ(value, 0.5f);
    sequence->Pause();
    EXPECT_FALSE(step->IsPlaying());
    sequence->Kill();
    EXPECT_FALSE(step->IsActive());

    // An endless step plays once.
    auto once = Sequence::Create();
    // An endless step would leave the sequence without an end, so it is cut to one loop with a
    // logged message, and the length is 0.1.
    once->Append(FloatTo(other, 2, 0.1)->SetLoops(-1));
    EXPECT_TRUE(log.Contains("plays once"));
    EXPECT_DOUBLE_EQ(once->Duration(), 0.1);
}

TEST_F(TweenTest, StepHandlesOutliveTheirSequence) {
    float value = 0;
    TweenPtr<Tween> step = FloatTo(value, 1, 1);
    {
        auto sequence = Sequence::Create();
        sequence->Append(step);
        engine->Step(0.5);
        sequence->Kill();
    }
    engine->Step(0.1); // the system lets the sequence go
    EXPECT_FALSE(step->IsActive());
    EXPECT_FALSE(step->IsNested());
    // Both calls must do nothing on a step that is over; Complete() in particular must not move
    // the value on from 0.5 to 1.
    step->Kill();
    step->Complete();
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, EmptyLoopedSequencesCompleteOnTheNextUpdate) {
    auto sequence = Sequence::Create();
    // Zero-length loops take no time, so the five end in one update and done is noted once.
    // Setting loops or handlers must not complete the sequence before the first step.
    sequence->SetLoops(5)->OnComplete(Note("done"));
    EXPECT_TRUE(journal.empty());
    engine->Step(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"done"}));
    EXPECT_EQ(TweenSystem::Get().activeCount(), 0u);
}

} // namespace
