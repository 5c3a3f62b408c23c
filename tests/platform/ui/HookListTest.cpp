/*
 * Pins down the calling order and listener lifetime rules of HookList. Authored callbacks run
 * before run-time listeners, with insertion order kept inside each group, and removing listeners
 * leaves the authored group alone. Listeners added or removed from inside a running Invoke take
 * effect at the next one.
 */
#include "platform/ui/HookList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using Zelvane::Platform::UI::HookList;

namespace {

TEST(HookList, RunsAuthoredCallbacksThenRunTimeListenersInOrder) {
    std::vector<std::string> calls;
    HookList<int> hooks;
    hooks.AddListener([&](int v) { calls.push_back("listener1:" + std::to_string(v)); });
    hooks.AddAuthoredCallback([&](int v) { calls.push_back("authored1:" + std::to_string(v)); });
    hooks.AddListener([&](int v) { calls.push_back("listener2:" + std::to_string(v)); });
    hooks.AddAuthoredCallback([&](int v) { calls.push_back("authored2:" + std::to_string(v)); });
    hooks.Invoke(7);
    EXPECT_THAT(calls, ElementsAre("authored1:7", "authored2:7", "listener1:7", "listener2:7"));
}

TEST(HookList, RemovingListenersLeavesTheAuthoredWiring) {
    int authored = 0, first = 0, second = 0;
    HookList<> hooks;
    hooks.AddAuthoredCallback([&] { ++authored; });
    const auto id = hooks.AddListener([&] { ++first; });
    hooks.AddListener([&] { ++second; });
    hooks.RemoveListener(id);
    hooks.Invoke();
    hooks.RemoveAllListeners();
    hooks.Invoke();
    EXPECT_EQ(authored, 2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(hooks.AuthoredCount(), 1u);
    EXPECT_EQ(hooks.ListenerCount(), 0u);
}

TEST(HookList, ListenerAddedOrRemovedWhileRunningCountsFromTheNextInvoke) {
    int late = 0, removed = 0;
    HookList<> hooks;
    // Declared ahead of the first listener because that lambda captures it by reference; it
    // receives its real id below, before Invoke reads it.
    HookList<>::ListenerId victim = 0;
    hooks.AddListener([&] {
        hooks.AddListener([&] { ++late; });
        hooks.RemoveListener(victim);
    });
    victim = hooks.AddListener([&] { ++removed; });
    hooks.Invoke();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(removed, 1);
    // The first Invoke added one late listener, which runs now; the one added during this run must
    // wait, so late is 1 and not 2.
    hooks.Invoke();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(removed, 1);
}

} // namespace
