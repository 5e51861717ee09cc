#include "platform/engine/Event.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform;

namespace {

struct Listener : Object {
    explicit Listener(std::vector<int>* journal) : seen(journal) {}
    std::vector<int>* seen;
    void OnValue(int value) { seen->push_back(value); }
    void OnOther(int value) { seen->push_back(-value); }
};

TEST(Event, HandlersRunInSubscriptionOrderAndCanBeRemoved) {
    Event<int> event;
    std::vector<int> seen;
    Listener first(&seen), second(&seen);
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
    Listener listener(&seen);
    event.Add(&listener, &Listener::OnValue);
    event.Add(&listener, &Listener::OnValue);
    event.Remove(&listener, &Listener::OnValue);
    event.Invoke(3);
    EXPECT_EQ(seen, (std::vector<int>{3}));
}

// A subscriber that never removed itself is not called once it is gone, nor counted; one built later
// at the same place does not inherit its subscription.
TEST(Event, DestroyedSubscriberIsNeverCalled) {
    Event<int> event;
    std::vector<int> seen;
    auto gone = std::make_unique<Listener>(&seen);
    Listener stays(&seen);
    event.Add(gone.get(), &Listener::OnValue);
    event.Add(gone.get(), [&](int value) { seen.push_back(100 + value); });
    event.Add(&stays, &Listener::OnOther);
    gone.reset();
    EXPECT_EQ(event.Count(), 1u);
    event.Invoke(4);
    EXPECT_EQ(seen, (std::vector<int>{-4}));

    auto again = std::make_unique<Listener>(&seen);
    event.Remove(again.get(), &Listener::OnValue); // not the old subscription
    event.Invoke(5);
    EXPECT_EQ(seen, (std::vector<int>{-4, -5}));
}

// A subscriber that is not an engine object holds its connection: the handler goes with it, and a
// connection that outlives its event is harmless.
TEST(Event, ConnectionRemovesItsHandlerAndMayOutliveTheEvent) {
    std::vector<int> seen;
    auto event = std::make_unique<Event<int>>();
    {
        EventConnection connection = event->Connect([&](int value) { seen.push_back(value); });
        EventConnection moved = std::move(connection);
        event->Invoke(1);
        EXPECT_TRUE(moved.Connected());
        EXPECT_FALSE(connection.Connected());
    }
    event->Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1}));

    EventConnection outliving = event->Connect([&](int value) { seen.push_back(value); });
    event.reset();
    EXPECT_FALSE(outliving.Connected());
    EXPECT_NO_THROW(outliving.Disconnect());
}

struct Publisher : Component {
    Event<> raised;
};

struct Subscriber : Component {
    int* calls = nullptr;
    void Subscribe(Publisher& publisher) { publisher.raised.Add(this, &Subscriber::OnRaised); }
    void OnRaised() { ++*calls; }
};

class EventScene : public Testing::EngineTest {};

// The engine's own order: the subscriber's object is destroyed at the end of a frame while the publisher
// lives on and raises in the next one.
TEST_F(EventScene, SubscriberDestroyedBeforeItsPublisherRaises) {
    int calls = 0;
    auto* publisher = GameObject::Create("Publisher")->AddComponent<Publisher>();
    auto* subscriberObject = GameObject::Create("Subscriber");
    auto* subscriber = subscriberObject->AddComponent<Subscriber>();
    subscriber->calls = &calls;
    subscriber->Subscribe(*publisher);
    publisher->raised.Invoke();
    EXPECT_EQ(calls, 1);

    Object::Destroy(subscriberObject);
    Frame();
    publisher->raised.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(publisher->raised.Empty());
}

} // namespace
