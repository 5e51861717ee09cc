/*
 * Checks when window animators scale, fade, block input, play sounds and call back, using 0.1 s
 * frames. A rig of plain UI objects is built for each test, and a probe subclass of the animator
 * under test writes its sounds to the same journal that the callbacks write to, so order and time
 * can be compared as one list of strings. The table-driven cases cover those journals; the single
 * tests below them follow scales, alphas and the interactable flag frame by frame.
 */
#include "EffectsTesting.h"

#include "platform/engine/Transform.h"
#include "platform/tween/Easing.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "ui/effects/AppearingSequenceWindowAnimation.h"
#include "ui/effects/LevelFailWindowAnimation.h"
#include "ui/effects/QueuedScaleWindowAnimation.h"

#include <algorithm>
#include <vector>

using namespace Platform;
using Core::UI::Windows::WindowAnimator;
using Testing::EffectsTest;
using UI::AppearingSequenceWindowAnimation;
using UI::LevelFailWindowAnimation;
using UI::QueuedScaleWindowAnimation;

namespace {

// Notes the window sounds instead of playing them, so that a timeline shows when each one happens.
template <class Animator>
class Probe final : public Animator {
public:
    // Must be set before a sound is due, since calling an empty std::function throws.
    std::function<void(std::string)> note;
    void PlayWindowOpenSound() override { note("open sound"); }
    void PlayWindowCloseSound() override { note("close sound"); }
};

// A window as designers lay them out: a group over everything, a dimmer, a content panel and four
// items (each a group, starting invisible at scale 0).
struct WindowRig {
    // Raw pointers into the engine's objects; the rig owns none of them and is filled anew by
    // SetUp for each test.
    GameObject* window = nullptr;
    CanvasGroup* group = nullptr;
    Image* background = nullptr;
    CanvasGroup* content = nullptr;
    std::vector<CanvasGroup*> items;
};

enum class Kind { QueuedScale, AppearingSequence, LevelFail };

class WindowAnimationTest : public EffectsTest {
protected:
    WindowRig rig;

    // Builds the hierarchy from the window down, because each child needs its parent's transform.
    // Dimmer, content and item scales start at 0, so that a later value above 0 must come from the
    // animator.
    void SetUp() override {
        EffectsTest::SetUp();
        rig.window = Element("Window");
        rig.group = rig.window->AddComponent<CanvasGroup>();
        rig.background = Element("Background", &rig.window->transform())->AddComponent<Image>();
        rig.background->SetOpacity(0);
        rig.content = Element("Content", &rig.window->transform())->AddComponent<CanvasGroup>();
        rig.content->SetAlpha(0);
        for (int i = 0; i < 4; ++i) {
            auto* item = Element("Item " + std::to_string(i), &rig.content->transform());
            item->transform().SetLocalScale(Vector3(0));
            rig.items.push_back(item->AddComponent<CanvasGroup>());
        }
    }

    // Puts a probe of the animator on the window and returns it as the plain animator type. The
    // note hook is filled in before the caller's configure runs, inside the same callback, so both
    // are in place together.
    template <class Animator>
    Animator* Add(const std::function<void(Animator&)>& configure) {
        auto* probe = Configured<Probe<Animator>>(*rig.window, [&](Probe<Animator>& animator) {
            // Note builds a function that writes the journal entry when called; the trailing
            // parentheses call it at once, which stamps the sound with the current time.
            animator.note = [this](std::string name) { Note(std::move(name))(); };
            configure(animator);
        });
        return probe;
    }

    // Four elements 0.1 s apart, 0.3 s each, growing to 1 and shrinking to 0, default fades.
    QueuedScaleWindowAnimation* AddQueuedScale(std::optional<Ease> ease = std::nullopt) {
        return Add<QueuedScaleWindowAnimation>([&](QueuedScaleWindowAnimation& animator) {
            animator.canvasGroup = rig.group;
            for (auto* item : rig.items) {
                animator.elements.emplace_back(&item->transform());
            }
            // With these numbers the last of four elements starts at 0.3 s and ends at 0.6 s, the
            // time that the timeline cases and the interactable checks count on.
            animator.appearInterval = animator.disappearInterval = 0.1f;
            animator.appearDuration = animator.disappearDuration = 0.3f;
            animator.appearValue = 1;
            animator.disappearValue = 0;
            // Left empty, the scales are expected to grow linearly, which is what Ramp models.
            animator.appearEase = ease;
            animator.background = rig.background;
            animator.contentBackground = rig.content;
        });
    }

    // The first `count` items appear; the last item is only reset.
    AppearingSequenceWindowAnimation* AddAppearingSequence(size_t count) {
        return Add<AppearingSequenceWindowAnimation>([&](AppearingSequenceWindowAnimation& animator) {
            // The index is not checked, so count may be at most 4. A count of 4 would also put the
            // last item in both lists.
            for (size_t i = 0; i < count; ++i) {
                animator.appearingItems.emplace_back(rig.items[i]);
            }
            animator.disappearingItems.emplace_back(rig.items[3]);
            animator.windowCanvasGroup = rig.group;
        });
    }

    LevelFailWindowAnimation* AddLevelFail() {
        return Add<LevelFailWindowAnimation>([&](LevelFailWindowAnimation& animator) {
            animator.retryButton = &rig.items[0]->transform();
            animator.canvasGroup = rig.group;
        });
    }

    // Lets the table name an animator by kind. The item count matters to the appearing sequence
    // alone; the other kinds ignore it.
    WindowAnimator* Build(Kind kind, size_t items) {
        switch (kind) {
        case Kind::QueuedScale:
            return AddQueuedScale();
        case Kind::AppearingSequence:
            return AddAppearingSequence(items);
        case Kind::LevelFail:
            return AddLevelFail();
        }
        return nullptr;
    }

    float ScaleOf(int item) const { return rig.items[item]->transform().localScale().x; }
};

// When the sounds play and when the window hears back, stepping 0.1 s frames.
struct TimelineCase {
    const char* name;
    Kind kind;
    size_t items; // appearing items of the appearing sequence
    // Receives the animator, a maker of journal callbacks and a frame stepper. A callback made by
    // the maker writes nothing until the animator runs it, so the entry carries the time of the
    // call back, not of the Appear or Disappear.
    std::function<void(WindowAnimator&, std::function<std::function<void()>(std::string)>,
                       std::function<void(int)>)>
        script;
    std::vector<std::string> expected;
};

// Each expected entry is a name and the time in seconds with two decimals, in the order written.
// Scripts step well past the expected end, so that a second call or a late sound would show up as
// an extra entry.
const TimelineCase TimelineCases[] = {
    {"QueuedScaleCallsBackWhenTheLastScaleEnds",
     Kind::QueuedScale,
     0,
     [](WindowAnimator& animator, auto note, auto steps) {
         animator.Appear(note("appeared"));
         steps(10);
     },
     {"open sound 0.60", "appeared 0.60"}},
    {"QueuedScaleDisappearDuringAppearCancelsTheAppearCallback",
     Kind::QueuedScale,
     0,
     [](WindowAnimator& animator, auto note, auto steps) {
         animator.Appear(note("appeared"));
         steps(3);
         // Comes at 0.3 s, and the full disappear takes 0.3 + 0.3 = 0.6 s, hence 0.90. Neither the
         // open sound nor the appear callback may be written, although the appear would have ended
         // at 0.60.
         animator.Disappear(note("disappeared"));
         steps(10);
     },
     {"close sound 0.90", "disappeared 0.90"}},
    {"AppearingSequenceSoundsAtOnceCallsBackAfterTheLastItem",
     Kind::AppearingSequence,
     3,
     [](WindowAnimator& animator, auto note, auto steps) {
         // Three items start 0.1 s apart and take 0.4 s each, so the last runs from 0.2 to 0.6 s.
         animator.Appear(note("appeared"));
         steps(10);
     },
     {"open sound 0.00", "appeared 0.60"}},
    {"AppearingSequenceWithNoItemsCallsBackOnTheFirstUpdate",
     Kind::AppearingSequence,
     0,
     [](WindowAnimator& animator, auto note, auto steps) {
         // With nothing to animate the callback still waits for an update and does not run inside
         // Appear, where it would be stamped 0.00.
         animator.Appear(note("appeared"));
         steps(3);
     },
     {"open sound 0.00", "appeared 0.10"}},
    {"AppearingSequenceDisappearFadesTheWindow",
     Kind::AppearingSequence,
     3,
     [](WindowAnimator& animator, auto note, auto steps) {
         animator.Disappear(note("disappeared"));
         steps(10);
     },
     {"close sound 0.00", "disappeared 0.30"}},
    {"LevelFailAppearSoundsWhenTheButtonHasGrown",
     Kind::LevelFail,
     0,
     [](WindowAnimator& animator, auto note, auto steps) {
         animator.Appear(note("appeared"));
         steps(10);
     },
     {"open sound 0.30", "appeared 0.30"}},
    {"LevelFailDisappearSoundsWhenTheWindowHasFaded",
     Kind::LevelFail,
     0,
     [](WindowAnimator& animator, auto note, auto steps) {
         animator.Disappear(note("disappeared"));
         steps(10);
     },
     {"close sound 0.30", "disappeared 0.30"}},
};

class WindowAnimatorTimeline : public WindowAnimationTest,
                               public ::testing::WithParamInterface<TimelineCase> {};

// Compares the whole journal, so a missing, repeated or reordered entry fails as well as a wrong
// time.
TEST_P(WindowAnimatorTimeline, SoundsAndCallbackRunOnceAtTheirTime) {
    const TimelineCase& testCase = GetParam();
    WindowAnimator* animator = Build(testCase.kind, testCase.items);
    testCase.script(
        *animator, [this](std::string name) { return Note(std::move(name)); }, [this](int n) { Steps(n); });
    EXPECT_EQ(journal.entries, testCase.expected);
}

// The case name becomes part of the test name, so it must be unique and hold just letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Animators, WindowAnimatorTimeline, ::testing::ValuesIn(TimelineCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Linear progress from 0 to 1, held at the ends: for a start of 0.1 and a duration of 0.3, time
// 0.2 gives 1/3, time 0.05 gives 0 and time 0.5 gives 1.
float Ramp(double t, double start, double duration) {
    return float(std::clamp((t - start) / duration, 0.0, 1.0));
}

// The dimmer rises to 0.35 and the content to 1 in the first 0.3 s, while input stays blocked
// until frame 6, when the fourth element is done. Frame 7 checks that the end state holds.
TEST_F(WindowAnimationTest, QueuedScaleStartsElementsAnIntervalApartAndBlocksInputUntilTheEnd) {
    AddQueuedScale()->Appear(nullptr);
    for (int frame = 1; frame <= 7; ++frame) {
        Steps(1);
        SCOPED_TRACE(now);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(ScaleOf(i), Ramp(now, 0.1 * i, 0.3), 1e-5) << "element " << i;
        }
        EXPECT_NEAR(rig.background->opacity(), 0.35f * Ramp(now, 0, 0.3), 1e-5);
        EXPECT_NEAR(rig.content->alpha(), Ramp(now, 0, 0.3), 1e-5);
        EXPECT_EQ(rig.group->interactable(), frame >= 6);
    }
}

// At 0.2 s element 0 stands at 2/3. One frame into its own 0.3 s shrink it has lost a third of
// that, leaving about 0.444. Element 2 was just due to grow at 0.2 s and would reach 1/3 here if
// the appear were still running.
TEST_F(WindowAnimationTest, QueuedScaleDisappearTakesOverFromWhereTheAppearWas) {
    auto* animator = AddQueuedScale();
    animator->Appear(nullptr);
    Steps(2);
    const float reached = ScaleOf(0);
    animator->Disappear(nullptr);
    EXPECT_FALSE(rig.group->interactable());
    Steps(1);
    // Element 0 shrinks from where the appear left it; the killed appear no longer grows element 2.
    EXPECT_NEAR(ScaleOf(0), reached * (1 - 1.0f / 3), 1e-5);
    EXPECT_NEAR(ScaleOf(2), 0, 1e-5);
    // Brings the disappear to 0.5 s, one frame short of its 0.6 s end, to pin down the frame in
    // which input comes back.
    Steps(4);
    EXPECT_FALSE(rig.group->interactable());
    Steps(1);
    EXPECT_TRUE(rig.group->interactable());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(ScaleOf(i), 0);
    }
    EXPECT_FLOAT_EQ(rig.background->opacity(), 0);
}

// The items are made fully visible first, so that the zeros read after creation can come only from
// the animator's own reset. The fourth is in the disappearing list and has to stay hidden
// throughout.
TEST_F(WindowAnimationTest, AppearingSequenceHidesEveryItemWhenCreatedAndBringsThemInInOrder) {
    for (auto* item : rig.items) {
        item->SetAlpha(1);
        item->transform().SetLocalScale(Vector3(1));
    }
    AddAppearingSequence(3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(rig.items[i]->alpha(), 0);
        EXPECT_FLOAT_EQ(ScaleOf(i), 0);
    }
    // Looks the probe up by its base type; it is the same object that was just added.
    auto* animator = rig.window->GetComponent<AppearingSequenceWindowAnimation>();
    animator->Appear(nullptr);
    for (int frame = 1; frame <= 7; ++frame) {
        Steps(1);
        SCOPED_TRACE(now);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(rig.items[i]->alpha(), Ramp(now, 0.1 * i, 0.4), 1e-5);
            EXPECT_NEAR(ScaleOf(i), Ramp(now, 0.1 * i, 0.4), 1e-5);
        }
        EXPECT_FLOAT_EQ(rig.items[3]->alpha(), 0); // only reset, never animated
    }
}

// Unlike the queued scale, whose group is interactable again after its disappear, this window has
// to stay blocked once it has faded out at 0.3 s.
TEST_F(WindowAnimationTest, AppearingSequenceDisappearBlocksInputAtOnce) {
    AddAppearingSequence(3)->Disappear(nullptr);
    EXPECT_FALSE(rig.group->interactable());
    Steps(3);
    EXPECT_FLOAT_EQ(rig.group->alpha(), 0);
    EXPECT_FALSE(rig.group->interactable());
}

// The scale of 1 set beforehand makes the reset visible. Growth is linear over 0.3 s, hence 1/3
// after one frame.
TEST_F(WindowAnimationTest, LevelFailShrinksTheRetryButtonWhenCreatedAndGrowsItOnAppear) {
    rig.items[0]->transform().SetLocalScale(Vector3(1));
    auto* animator = AddLevelFail();
    EXPECT_FLOAT_EQ(ScaleOf(0), 0);
    animator->Appear(nullptr);
    Steps(1);
    EXPECT_NEAR(ScaleOf(0), 1.0f / 3, 1e-5);
    Steps(2);
    EXPECT_FLOAT_EQ(ScaleOf(0), 1);
}

// Destroyed at 0.2 s of a 0.6 s appear, then stepped 1 s further. The journal is shared with the
// sounds, so an empty one means no open sound either.
TEST_F(WindowAnimationTest, AnimatorDestroyedMidwayNeverCallsBack) {
    auto* animator = AddQueuedScale();
    animator->Appear(Note("appeared"));
    Steps(2);
    Object::Destroy(animator);
    Steps(10);
    EXPECT_TRUE(journal.entries.empty());
}

// Designers name the ease; every name the settings accept shapes the element scales.
TEST_F(WindowAnimationTest, QueuedScaleFollowsEveryNamedEase) {
    for (int index = 0; index < Easing::Count; ++index) {
        const Ease named = Ease(index);
        Ease parsed{};
        // Passing the name through Parse and using the parsed value below ties the name, the
        // parser and the curve together; a wrong mapping would show as a wrong scale.
        ASSERT_TRUE(Easing::Parse(Easing::Name(named), parsed)) << Easing::Name(named);
        SCOPED_TRACE(Easing::Name(named));
        // The previous ease left the items partly grown, and each round must start from 0.
        for (auto* item : rig.items) {
            item->transform().SetLocalScale(Vector3(0));
        }
        auto* animator = AddQueuedScale(parsed);
        // One second makes the 0.25 s frame equal to progress 0.25. Setting it after creation
        // works because it precedes Appear.
        animator->appearDuration = 1;
        animator->Appear(nullptr);
        Steps(1, 0.25);
        EXPECT_NEAR(ScaleOf(0), float(Easing::Evaluate(named, 0.25)), 1e-5);
        Object::Destroy(animator);
        // Lets a frame pass after the destroy before another animator goes on the same window.
        Steps(1);
    }
}

} // namespace
