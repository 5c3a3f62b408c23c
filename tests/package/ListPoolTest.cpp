/*
 * Checks the pool of reusable lists and its scoped handler by renting, giving back and renting
 * again, then comparing handles to see whether the same list came round. The tests keep their own
 * handle after a give-back, so equal addresses mean real reuse and not memory handed out anew by
 * the allocator. The last test covers a list search that reports through an output argument.
 */
#include "package/ListPool.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "package/ListExtensions.h"

using Zelvane::Package::ListExtensions;
using Zelvane::Package::ListPool;
using Zelvane::Package::ListPoolHandler;
using Zelvane::Package::PooledList;

// Pools are process-wide: each test uses element types of its own.
namespace {
template <int N> struct Item { int value = 0; };
} // namespace

TEST(ListPool, RentFromAnEmptyPoolGivesANewListOfCapacityTen) {
    const PooledList<Item<1>> list = ListPool<Item<1>>::Rent();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(list->capacity(), 10u);
}

TEST(ListPool, AReturnedListComesBackEmptyWithItsCapacity) {
    const PooledList<Item<2>> first = ListPool<Item<2>>::Rent();
    first->resize(100);
    // Read back and not taken as 100, because the standard only promises a capacity of at least
    // the new size.
    const std::size_t grown = first->capacity();
    ListPool<Item<2>>::ReturnInternal(first);

    const PooledList<Item<2>> again = ListPool<Item<2>>::Rent();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->empty());
    EXPECT_EQ(again->capacity(), grown);
    // The pool is empty again: the next rent is a new list.
    EXPECT_NE(ListPool<Item<2>>::Rent(), first);
}

TEST(ListPool, ReturningReleasesTheElements) {
    auto element = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = element;
    PooledList<std::shared_ptr<int>> list = ListPool<std::shared_ptr<int>>::Rent();
    // The move leaves the list as sole owner of the element. The list itself stays alive through
    // the local handle, so the weak pointer can expire only if the give-back empties it.
    list->push_back(std::move(element));
    ListPool<std::shared_ptr<int>>::ReturnInternal(list);
    EXPECT_TRUE(watch.expired());
}

TEST(ListPool, PoolsAreSeparatePerElementType) {
    const PooledList<Item<3>> ints = ListPool<Item<3>>::Rent();
    ListPool<Item<3>>::ReturnInternal(ints);
    const PooledList<Item<4>> other = ListPool<Item<4>>::Rent();
    EXPECT_NE(static_cast<const void*>(other.get()), static_cast<const void*>(ints.get()));
    EXPECT_EQ(ListPool<Item<3>>::Rent(), ints);
}

TEST(ListPoolHandler, GivesTheListBackOnDisposeOnlyOnce) {
    // Declared outside the block so that the handle outlives the handler and can be compared with
    // later rents.
    PooledList<Item<5>> list;
    {
        ListPoolHandler<Item<5>> handler = ListPool<Item<5>>::Get(list);
        ASSERT_TRUE(list);
        list->push_back({1});
        handler.Dispose();
        handler.Dispose(); // a second give-back would hand one list to two renters
    }
    // Leaving the block destroyed the handler too, a further chance for a repeated give-back. Two
    // rents expose one: the second would then receive the same list as the first.
    const PooledList<Item<5>> first = ListPool<Item<5>>::Rent();
    const PooledList<Item<5>> second = ListPool<Item<5>>::Rent();
    EXPECT_EQ(first, list);
    EXPECT_TRUE(first->empty());
    EXPECT_NE(second, first);
}

TEST(ListPoolHandler, GivesTheListBackWhenAnErrorLeavesItsScope) {
    PooledList<Item<6>> list;
    try {
        // Unwinding destroys the handler before the catch body runs, so the list is back in the
        // pool by the rent below.
        const ListPoolHandler<Item<6>> handler = ListPool<Item<6>>::Get(list);
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ListPool<Item<6>>::Rent(), list);
}

TEST(ListPoolHandler, WithoutAListDisposingDoesNothing) {
    ListPoolHandler<Item<7>> handler(nullptr);
    handler.Dispose();
    const PooledList<Item<7>> rented = ListPool<Item<7>>::Rent();
    ASSERT_TRUE(rented);
    EXPECT_EQ(rented->capacity(), 10u);
}

TEST(ListExtensions, TryFindGivesTheFirstMatchOrTheDefault) {
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    auto c = std::make_shared<int>(2);
    const std::vector<std::shared_ptr<int>> list{a, b, c};
    const auto isTwo = [](const std::shared_ptr<int>& item) { return *item == 2; };
    const auto isThree = [](const std::shared_ptr<int>& item) { return *item == 3; };

    // Starts as a non-matching element, so a search that leaves the argument untouched is noticed.
    std::shared_ptr<int> found = a;
    EXPECT_TRUE(ListExtensions::TryFind(list, isTwo, found));
    // Both b and c hold 2. Comparing pointers, not values, shows that the earlier one was chosen.
    EXPECT_EQ(found, b);

    EXPECT_FALSE(ListExtensions::TryFind(list, isThree, found));
    EXPECT_EQ(found, nullptr);

    EXPECT_FALSE(ListExtensions::TryFind(std::vector<std::shared_ptr<int>>{}, isTwo, found));
    EXPECT_EQ(found, nullptr);
}
