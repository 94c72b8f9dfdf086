/*
 * Checks how events call their handlers and how a Subscription controls the life of one. Subscribe
 * returns a token that removes the handler when it is reset or destroyed, while SubscribeForever
 * needs none. Several tests change the list of handlers from inside a running Raise.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using engine::Event;
using engine::Subscription;

TEST(Event, RaisesSubscribersInOrderWithArguments) {
    Event<int> event;
    std::vector<int> seen;
    auto a = event.Subscribe([&](int v) { seen.push_back(v * 10); });
    auto b = event.Subscribe([&](int v) { seen.push_back(v * 100); });
    event.Raise(3);
    EXPECT_EQ(seen, (std::vector<int>{30, 300}));
}

TEST(Event, SubscriptionUnsubscribesWhenDestroyed) {
    Event<> event;
    int calls = 0;
    {
        auto sub = event.Subscribe([&] { ++calls; });
        event.Raise();
    }
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasSubscribers());
}

// The event dies first, which disconnects the token, so the later Reset has nothing to remove.
TEST(Event, SubscriptionOutlivingEventIsHarmless) {
    Subscription sub;
    {
        Event<> event;
        sub = event.Subscribe([] {});
    }
    EXPECT_FALSE(sub.IsConnected());
    sub.Reset();
}

TEST(Event, UnsubscribingDuringRaiseSkipsTheRemovedHandler) {
    Event<> event;
    std::vector<char> order;
    // Declared before the first handler, which captures it by reference and resets it.
    Subscription second;
    auto first = event.Subscribe([&] {
        order.push_back('a');
        second.Reset();
    });
    second = event.Subscribe([&] { order.push_back('b'); });
    event.Raise();
    event.Raise();
    // The second handler never runs, not even in the raise that was already under way when it was
    // removed.
    EXPECT_EQ(order, (std::vector<char>{'a', 'a'}));
}

TEST(Event, HandlerAddedDuringRaiseWaitsForTheNextRaise) {
    Event<> event;
    int late = 0;
    std::optional<Subscription> added;
    auto sub = event.Subscribe([&] {
        // The optional makes sure only the first raise subscribes; without it, each raise would
        // add another handler.
        if (!added) added = event.Subscribe([&] { ++late; });
    });
    event.Raise();
    EXPECT_EQ(late, 0);
    event.Raise();
    EXPECT_EQ(late, 1);
}

TEST(Event, HandlerMayUnsubscribeItself) {
    Event<> event;
    int calls = 0;
    Subscription self;
    self = event.Subscribe([&] {
        ++calls;
        // The handler removes itself while it is still running, so the second raise no longer
        // reaches it.
        self.Reset();
    });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(Event, ClearRemovesEverySubscriber) {
    Event<bool> event;
    int calls = 0;
    event.SubscribeForever([&](bool) { ++calls; });
    auto sub = event.Subscribe([&](bool) { ++calls; });
    event.Clear();
    event.Raise(true);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(event.HasSubscribers());
}
