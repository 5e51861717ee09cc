/*
 * Drives coroutines and tasks through a test engine that moves on only when a test calls Frame, so
 * each wait can be checked frame by frame. The coroutines report into vectors and counters that
 * the test owns and passes by reference, and these must outlive the routine. Routines belong to
 * the component that started them and end with it, while tasks are finished by a source, by the
 * worker or by their own body. Results from a source or the worker reach waiting code in the next
 * Frame.
 */
#include "platform/engine/Awaiters.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

#include <thread>

using namespace Platform;

namespace {

class Host : public Component {};

class RoutineTest : public Testing::EngineTest {
protected:
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    std::vector<std::string> seen;
};

Routine Waits(std::vector<std::string>& seen) {
    seen.push_back("begin");
    co_await WaitForSeconds(0.3);
    // Rounded to tenths because three frames of 0.1 need not sum to exactly 0.3; truncation could
    // then print 2.
    seen.push_back("after 0.3 s at " + std::to_string(int(std::lround(Time::time() * 10))));
    co_await NextFrame();
    seen.push_back("next frame");
}

TEST_F(RoutineTest, WaitsGameTimeAndFrames) {
    auto handle = host->StartCoroutine(Waits(seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"begin"})); // runs to its first wait inside the call
    Frame(0.1);
    Frame(0.1);
    // Only 0.2 s have passed, short of the 0.3 s asked for.
    EXPECT_EQ(seen.size(), 1u);
    Frame(0.1);
    EXPECT_EQ(seen.back(), "after 0.3 s at 3");
    // The time wait is over, but the routine is now parked on NextFrame and ends one frame later.
    EXPECT_TRUE(handle.IsRunning());
    Frame(0.1);
    EXPECT_EQ(seen.back(), "next frame");
    EXPECT_FALSE(handle.IsRunning());
}

// Has no end of its own. The stretch up to the first wait runs inside StartCoroutine without
// counting, so ticks equals the number of frames run since the start.
Routine Forever(int& ticks) {
    for (;;) {
        co_await NextFrame();
        ++ticks;
    }
}

TEST_F(RoutineTest, StopsWithItsOwner) {
    int stopped = 0, deactivated = 0, destroyed = 0;
    auto handle = host->StartCoroutine(Forever(stopped));
    host->StartCoroutine(Forever(deactivated));
    auto* other = GameObject::Create("Other")->AddComponent<Host>();
    other->StartCoroutine(Forever(destroyed));
    Frame();
    host->StopCoroutine(handle);
    Frame();
    // Counted in the first frame, then stopped before the second.
    EXPECT_EQ(stopped, 1);

    host->SetEnabled(false); // disabling the component alone keeps its routines
    Frame();
    EXPECT_EQ(deactivated, 3);
    // Deactivating the object ends its routines for good: activating it again does not bring them
    // back, so the count stays at 3 below.
    host->gameObject().SetActive(false);
    host->gameObject().SetActive(true);
    Object::Destroy(&other->gameObject()); // still runs in this frame, gone at its end
    Frame();
    Frame();
    EXPECT_EQ(deactivated, 3);
    // Two frames, the one after the component was disabled, and the one in which the object was
    // destroyed: 4.
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(engine->scheduler().FiberCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    int ticks = 0;
    host->gameObject().SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(Forever(ticks)));
    EXPECT_EQ(log.Count(LogLevel::Warning, "inactive"), 1u);
}

Routine Throws(std::vector<std::string>& seen) {
    seen.push_back("before");
    co_await NextFrame();
    throw std::logic_error("bad state");
}

TEST_F(RoutineTest, ErrorEndsTheRoutineAndIsLogged) {
    host->StartCoroutine(Throws(seen));
    // The throw comes in this frame, past the wait, so it cannot reach the caller of
    // StartCoroutine. The second frame shows that it is logged once only.
    Frame();
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error, "std.logic_error: bad state"), 1u);
    EXPECT_EQ(engine->scheduler().FiberCount(), 0u);
}

Routine Child(std::vector<std::string>& seen) {
    co_await WaitForSeconds(0.2);
    seen.push_back("child done");
}

Routine Parent(std::vector<std::string>& seen) {
    co_await Child(seen);
    seen.push_back("parent resumed");
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
    host->StartCoroutine(Parent(seen));
    Frame(0.1);
    Frame(0.1);
    // The child ends at 0.2 s, but its parent takes one more frame to resume.
    EXPECT_EQ(seen, (std::vector<std::string>{"child done"}));
    Frame(0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"child done", "parent resumed"}));
}

Task<int> Twice(Task<int> input) {
    int value = co_await input;
    co_return value * 2;
}

// Waits first, so the exception is raised in a later frame and has to travel through the task to
// whoever awaits it.
Task<int> Failing() {
    co_await NextFrame();
    throw std::invalid_argument("no such config");
}

Task<std::string> Catches() {
    try {
        // The stored exception is thrown again here with its own type, which is why the typed
        // catch below matches.
        co_await Failing();
    } catch (const std::invalid_argument& error) {
        co_return std::string("caught ") + error.what();
    }
    co_return "nothing";
}

TEST_F(RoutineTest, TasksResumeAwaitersOnTheMainThread) {
    TaskCompletionSource<int> source;
    Task<int> doubled = Twice(source.GetTask());
    EXPECT_FALSE(doubled.IsCompleted());
    // Asking for a result too early throws instead of blocking.
    EXPECT_THROW(doubled.Result(), InvalidOperationException);
    source.TrySetResult(21);
    EXPECT_FALSE(doubled.IsCompleted()); // resumes in the frame loop, not inside TrySetResult
    Frame();
    ASSERT_TRUE(doubled.IsCompleted());
    EXPECT_EQ(doubled.Result(), 42);
    // A source takes one result; a later try returns false and leaves the first in place.
    EXPECT_FALSE(source.TrySetResult(1));

    Task<std::string> caught = Catches();
    engine->RunUntil([&] { return caught.IsCompleted(); }, 1.0);
    EXPECT_EQ(caught.Result(), "caught no such config");
}

TEST_F(RoutineTest, WorkerResultArrivesOnTheMainThread) {
    auto mainThread = std::this_thread::get_id();
    Task<std::thread::id> job = engine->worker().Run([] { return std::this_thread::get_id(); });
    Task<> failing = engine->worker().Run([] { throw std::runtime_error("disk full"); });
    std::thread::id continuedOn;
    job.ContinueWith([&](const Task<std::thread::id>&) { continuedOn = std::this_thread::get_id(); });

    // Both jobs have finished after this, so an incomplete task below is due to delivery and not
    // to slow work.
    engine->worker().WaitIdle();
    EXPECT_FALSE(job.IsCompleted()); // results wait for the main thread's next frame
    Frame();
    ASSERT_TRUE(job.IsCompleted() && failing.IsCompleted());
    EXPECT_NE(job.Result(), mainThread);
    EXPECT_EQ(continuedOn, mainThread);
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

// Stop runs what is queued, and from then on the worker refuses work instead of starting again during
// shutdown.
TEST_F(RoutineTest, WorkerTakesNoWorkAfterStop) {
    int ran = 0;
    Task<> queued = engine->worker().Run([&] { ++ran; });
    engine->worker().Stop();
    // Run by Stop itself, before any frame; the task still needs the Frame below to complete.
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(engine->worker().stopped());
    EXPECT_THROW(engine->worker().Run([&] { ++ran; }), InvalidOperationException);
    Frame();
    EXPECT_TRUE(queued.IsCompleted());
    EXPECT_EQ(ran, 1);
}

TEST_F(RoutineTest, DetachedTaskErrorGoesToTheLog) {
    // Nobody awaits this task, so its error can only show in the log, under the name given here.
    RunDetached(Failing(), "the test sequence");
    Frame();
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error, "Unhandled exception in the test sequence"), 1u);
}

// Builds its own engine instead of using the fixture, because it must destroy it halfway through
// the test.
TEST(RoutineShutdown, EngineEndsWithParkedWorkWithoutLeaks) {
    auto engine = std::make_unique<Engine>();
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int ticks = 0;
    host->StartCoroutine(Forever(ticks));
    TaskCompletionSource<int> never;
    // The source is left without a result, so this task is still suspended when the engine goes,
    // and its handle must stay readable afterwards.
    Task<int> waiting = Twice(never.GetTask());
    engine->Step(0.1);
    engine.reset(); // the sanitizer build reports any frame left behind
    EXPECT_FALSE(waiting.IsCompleted());
}

} // namespace
