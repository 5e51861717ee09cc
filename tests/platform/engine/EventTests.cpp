#include "platform/engine/Event.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform;

namespace {

struct Listener {
    std::vector<int>* seen;
    void OnValue(int value) { seen->push_back(value); }
    void OnOther(int value) { seen->push_back(-value); }
};

TEST(Event, HandlersRunInSubscriptionOrderAndCanBeRemoved) {
    Event<int> event;
    std::vector<int> seen;
    Listener first{&seen}, second{&seen};
    event.Add(&first, &Listener::OnValue);
    auto token = event.Add([&](int value) { seen.push_back(value * 10); });
    event.Add(&second, &Listener::OnOther);
    event.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, -1}));

    seen.clear();
    event.Remove(token);
    event.Remove(&second, &Listener::OnValue); // not subscribed with this method: nothing happens
    event.Remove(&first, &Listener::OnValue);
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{-2}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, RaisingWithoutHandlersDoesNothing) {
    Event<std::string> event;
    EXPECT_NO_THROW(event.Invoke("nobody"));
}

TEST(Event, HandlerMayChangeSubscriptionsWhileRaised) {
    Event<> event;
    std::vector<std::string> seen;
    EventToken self, victim;
    self = event.Add([&] {
        seen.push_back("self");
        event.Remove(self);   // itself
        event.Remove(victim); // a later one: not called any more
        event.Add([&] { seen.push_back("added"); });
    });
    victim = event.Add([&] { seen.push_back("victim"); });
    event.Add([&] { seen.push_back("last"); });

    event.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "last"}));
    seen.clear();
    event.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"last", "added"}));
}

TEST(Event, ExceptionReachesTheRaiserAndTheEventStaysUsable) {
    Event<> event;
    int calls = 0;
    EventToken faulty = event.Add([&] {
        ++calls;
        throw std::runtime_error("boom");
    });
    event.Add([&] { ++calls; });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, 1);
    event.Remove(faulty);
    event.Invoke();
    EXPECT_EQ(calls, 2);
}

TEST(Event, SameHandlerTwiceIsRemovedOnceAtATime) {
    Event<int> event;
    std::vector<int> seen;
    Listener listener{&seen};
    event.Add(&listener, &Listener::OnValue);
    event.Add(&listener, &Listener::OnValue);
    event.Remove(&listener, &Listener::OnValue);
    event.Invoke(3);
    EXPECT_EQ(seen, (std::vector<int>{3}));
}

} // namespace
