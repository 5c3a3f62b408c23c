/*
 * Checks the order in which an event calls its subscribers, and what a raise does when a
 * subscriber changes the list or throws partway through. The lambdas write to a local list or
 * counter, which the test then compares with the calls it expects.
 */
#include "platform/core/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using Zelvane::Platform::Event;
using Zelvane::Platform::SubscriptionId;

namespace {

TEST(EventTest, SubscribersRunInOrderAndFrontSubscribersFirst) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.SubscribeFront([&](int v) { calls.push_back("first" + std::to_string(v)); });
    event.Raise(1);
    EXPECT_THAT(calls, ElementsAre("first1", "a1", "b1"));
}

TEST(EventTest, ChangesMadeWhileRaisingTakeEffectFromTheNextRaise) {
    Event<> event;
    std::vector<std::string> calls;
    SubscriptionId second = 0;
    bool changed = false;
    event.Subscribe([&] {
        calls.push_back("a");
        // exchange returns the old value, so only the very first call goes on to change the list.
        // The nested raise and the later ones stop here, without which the recursion would not
        // end.
        if (std::exchange(changed, true)) return;
        event.Unsubscribe(second);
        event.Subscribe([&] { calls.push_back("late"); });
        // A nested raise still sees the list as it stood.
        event.Raise();
    });
    second = event.Subscribe([&] { calls.push_back("b"); });
    event.Raise();
    // The outer a raises again, which gives a and b, and then the outer raise reaches b. So b runs
    // twice although it was unsubscribed before either call.
    EXPECT_THAT(calls, ElementsAre("a", "a", "b", "b"));
    calls.clear();
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("a", "late"));
}

TEST(EventTest, AFailingSubscriberEndsTheRaiseAndLeavesTheEventUsable) {
    Event<> event;
    int after = 0;
    event.Subscribe([&] {
        event.Subscribe([&] { ++after; });
        throw std::runtime_error("boom");
    });
    event.Subscribe([&] { ++after; });
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(after, 0);
    // Two subscribed by the test plus the one added just before the throw, which is kept.
    EXPECT_EQ(event.SubscriberCount(), 3u);
}

} // namespace
