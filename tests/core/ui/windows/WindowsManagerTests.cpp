/*
 * Checks how windows are loaded, opened, closed and queued. The first tests run the real manager
 * on templates that build probe windows; windows and manager events write to one shared journal,
 * so their relative order can be compared. The queue is then driven through the bare interface by
 * a small manager that works without frames, and the last test covers the typed argument list.
 * With the real manager an opening needs engine time, hence the Settle calls, while a close takes
 * effect at once unless an animator holds it.
 */
#include "core/registry/ManagersHolder.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"

#include <set>

using namespace Platform;
using namespace Core::UI::Windows;
using Core::ManagersSystem::ManagersHolder;

namespace {

struct Journal {
    std::vector<std::string> entries;
};

// A window that records its life; its argument 0, when present, is a number to remember.
class ProbeWindow : public UIWindow {
public:
    // Set by the template's build function; Open and OnWindowAppeared use it without a check, so
    // it must be there before the window opens.
    Journal* journal = nullptr;
    int number = -1;
    void Open(IWindowsManager& manager, const WindowArgs& args) override {
        UIWindow::Open(manager, args);
        if (args.size() > 0) {
            number = args.Get<int>(0);
        }
        // The flag is asked for during Open itself, and to_string turns it into 0 or 1.
        journal->entries.push_back("open " + windowName +
                                   " opened=" + std::to_string(manager.IsWindowOpened(windowName)));
    }

protected:
    void OnWindowAppeared() override { journal->entries.push_back("appeared " + windowName); }
};

// Holds the disappear until released, like a running animation.
class SlowAnimator : public WindowAnimator {
public:
    std::function<void()> pending;
    // The callback is kept and not run, so a closing window stays open until the test calls
    // pending.
    void Disappear(std::function<void()> callback) override { pending = std::move(callback); }
};

class WindowsTest : public Testing::EngineTest {
protected:
    Journal journal;
    WindowsManager* manager = nullptr;

    void SetUp() override {
        ManagersHolder::ClearForTests();
        for (const char* name : {"A", "B", "C", "Slow"}) {
            std::string window = name;
            // The name is captured by value because the loader runs long after this loop turn has
            // ended. Capturing this holds as TearDown clears the resources before the fixture
            // goes.
            Resources::Register(std::string(WindowsManager::DefaultLoadPath) + "/" + window, [this, window] {
                return std::make_unique<Template>(window, [this, window](GameObject& root) {
                    auto* probe = root.AddComponent<ProbeWindow>();
                    probe->windowName = window;
                    probe->journal = &journal;
                    if (window == "Slow") {
                        probe->windowAnimator = root.AddComponent<SlowAnimator>();
                    }
                });
            });
        }
        auto* holder = GameObject::Create("Canvas");
        manager = GameObject::Create("WindowsManager")->AddComponent<WindowsManager>();
        manager->windowsHolder = &holder->transform();
        manager->WindowOpenedEvent.Add(
            [this](std::string name) { journal.entries.push_back("event open " + name); });
        manager->WindowClosedEvent.Add(
            [this](std::string name) { journal.entries.push_back("event close " + name); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        Resources::Clear();
        ManagersHolder::ClearForTests();
    }
    void Settle() { engine->RunFor(0.1); }
};

TEST_F(WindowsTest, TwoOpensOfOneNameMakeOneWindowThatCountsAsOpenOnlyAfterItsOpen) {
    EXPECT_EQ(&ManagersHolder::GetManager<WindowsManager>(), manager);
    manager->Open("A", {7});
    // This request comes while the first is still loading and is dropped with its argument: number
    // ends as 7, not 8.
    manager->Open("A", {8});
    EXPECT_FALSE(manager->IsWindowOpened("A")); // still loading
    Settle();
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"appeared A", "open A opened=0",
                                                         "event open A"})); // no animator: at once
    EXPECT_TRUE(manager->IsWindowOpened("A"));
    EXPECT_EQ(static_cast<ProbeWindow*>(manager->Find("A"))->number, 7);
    EXPECT_EQ(manager->Find("A")->transform().parent()->gameObject().name(), "Canvas");
}

TEST_F(WindowsTest, ManagerCloseIsImmediateAndAWindowsOwnCloseAnimatesFirst) {
    manager->Open("A", {});
    manager->Open("Slow", {});
    Settle();
    // A Ref turns false when its object is destroyed, so it can be tested after the window is
    // gone, where a plain pointer would dangle.
    Ref<Window> a(manager->Find("A"));
    manager->Close("A");
    manager->Close("A"); // not open any more: nothing
    EXPECT_FALSE(manager->IsWindowOpened("A"));
    // The manager forgets the window at once; the object itself is checked a frame later.
    Frame();
    EXPECT_FALSE(a);

    Window* slow = manager->Find("Slow");
    slow->Close();
    EXPECT_TRUE(manager->IsWindowOpened("Slow")); // open while it disappears
    auto* animator = slow->GetComponent<SlowAnimator>();
    // Ends the held animation by hand, which lets the close go through.
    animator->pending();
    EXPECT_FALSE(manager->IsWindowOpened("Slow"));
    EXPECT_FALSE(manager->IsAnyWindowOpened());
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "event close A"), 1);
}

TEST_F(WindowsTest, MissingTemplateOpensNothing) {
    manager->Open("Nope", {});
    engine->RunFor(0.5);
    EXPECT_FALSE(manager->IsAnyWindowOpened());
    EXPECT_TRUE(log.Contains("cant load by path Templates/UI/Windows/Nope"));
}

TEST_F(WindowsTest, QueueOpensEachWindowWhenTheOneBeforeCloses) {
    WindowsQueue queue(*manager);
    std::vector<std::string> events;
    queue.OnStart.Add([&] { events.push_back("start"); });
    queue.OnUpdate.Add([&] { events.push_back("update"); });
    queue.OnStop.Add([&] { events.push_back("stop"); });
    queue.OnComplete.Add([&] { events.push_back("complete"); });

    WindowsQueue empty(*manager);
    std::vector<std::string> emptyEvents;
    empty.OnStart.Add([&] { emptyEvents.push_back("start"); });
    empty.OnStop.Add([&] { emptyEvents.push_back("stop"); });
    empty.OnComplete.Add([&] { emptyEvents.push_back("complete"); });
    empty.Start();
    // With nothing queued the run ends inside Start, so stop and complete are raised before start.
    EXPECT_EQ(emptyEvents, (std::vector<std::string>{"stop", "complete", "start"}));

    queue.Append("A", {}).Append("B", {});
    queue.Start();
    Settle();
    // The first window is requested before Start reports itself, so update precedes start.
    EXPECT_EQ(events, (std::vector<std::string>{"update", "start"}));
    EXPECT_TRUE(manager->IsWindowOpened("A"));
    manager->Open("C", {});
    Settle();
    // The queue is waiting for A, so closing C must not bring B forward.
    manager->Close("C"); // someone else's window: nothing
    EXPECT_FALSE(manager->IsWindowOpened("B"));
    manager->Close("A");
    Settle();
    EXPECT_TRUE(manager->IsWindowOpened("B"));
    manager->Close("B");
    // No Settle is needed after closing B: stop and complete are raised within the Close call.
    EXPECT_EQ(events, (std::vector<std::string>{"update", "start", "update", "stop", "complete"}));
}

// Any manager behind the interface drives the queue: this one opens and closes at once.
class InstantWindows : public IWindowsManager {
public:
    std::vector<std::string> opened;
    // The arguments are dropped, and the name joins the open set before the event, so a handler
    // that asks already sees the window as open.
    void Open(const std::string& windowName, WindowArgs) override {
        opened.push_back(windowName);
        _open.insert(windowName);
        _opened.Invoke(windowName);
    }
    void Close(const std::string& windowName) override {
        // erase returns how many names it removed, so closing a window that is not open raises no
        // event. The name is gone before the handlers run, which may open the next window from
        // inside this call.
        if (_open.erase(windowName) != 0) {
            _closed.Invoke(windowName);
        }
    }
    bool IsAnyWindowOpened() const override { return !_open.empty(); }
    bool IsWindowOpened(const std::string& windowName) const override { return _open.contains(windowName); }
    EventToken AddWindowClosedHandler(WindowHandler handler) override {
        return _closed.Add(std::move(handler));
    }
    void RemoveWindowClosedHandler(EventToken token) override { _closed.Remove(token); }
    EventToken AddWindowOpenedHandler(WindowHandler handler) override {
        return _opened.Add(std::move(handler));
    }
    void RemoveWindowOpenedHandler(EventToken token) override { _opened.Remove(token); }
    // Lets a test see whether a queue is still subscribed.
    size_t closedHandlers() const { return _closed.Count(); }

private:
    std::set<std::string> _open;
    Event<std::string> _closed, _opened;
};

TEST(WindowsQueueOverTheInterface, AnyManagerDrivesTheQueueToTheEnd) {
    InstantWindows windows;
    bool completed = false;
    {
        // The inner scope ends the queue before the manager it refers to, and lets its destructor
        // be checked below.
        WindowsQueue queue(windows);
        queue.OnComplete.Add([&] { completed = true; });
        queue.Append("A", {}).Append("B", {}).Start();
        EXPECT_EQ(windows.closedHandlers(), 1u);
        // The close handler opens B before this call returns, so B can be closed on the next line
        // without any frames.
        windows.Close("A");
        windows.Close("B");
        EXPECT_TRUE(completed);
        EXPECT_EQ(windows.closedHandlers(), 0u);

        // A finished queue can be filled and started again; C is still open when the scope ends,
        // so the subscription is live at that point.
        queue.Append("C", {}).Start();
    }
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(windows.closedHandlers(), 0u); // the queue's destructor unsubscribed
}

TEST(WindowArgs, ExactTypesOnly) {
    enum class Kind { Plane = 0, Bomb = 1 };
    // Six arguments, at indices 0 to 5; the nullptr takes a place of its own and reads as nothing.
    WindowArgs args{Kind::Bomb, 3, true, "Level_01", nullptr, std::function<void()>([] {})};
    EXPECT_EQ(args.Get<Kind>(0), Kind::Bomb);
    EXPECT_EQ(args.Get<int>(1), 3);
    EXPECT_TRUE(args.Get<bool>(2));
    EXPECT_EQ(args.Get<std::string>(3), "Level_01");
    EXPECT_TRUE(args[4].IsNothing());
    EXPECT_TRUE(bool(args.Get<std::function<void()>>(5)));
    // Neither 3 as a bool nor Bomb as an int is converted, though Bomb's value is 1.
    EXPECT_THROW(args.Get<bool>(1), InvalidCastException);
    EXPECT_THROW(args.Get<int>(0), InvalidCastException);
    EXPECT_THROW(args.Get<int>(9), ArgumentOutOfRangeException);
}

} // namespace
