// The pager's frame step runs every frame on a phone and must not allocate.
// This binary replaces the global allocation functions to count calls made
// while counting is switched on.

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "PagerScene.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
// Out of line, so a debugger can stop at each counted allocation.
[[gnu::noinline]] void CountAllocation() { allocations.fetch_add(1, std::memory_order_relaxed); }
} // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) CountAllocation();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

using namespace PagerTesting;

namespace {

struct FrameAllocationTest : PagerScene, ::testing::Test {
    // Drags across two pages and back, lets the spring settle, then drags
    // towards the exit page (which fades the pager) and lets it spring back.
    void Cycle(int finger) {
        TouchService& touches = engine.GetService<TouchService>();
        for (int i = 1; i <= 60; ++i) {
            touches.TouchMove(finger, {1000 - 20 * static_cast<float>(i), kFingerY});
            Frame();
        }
        for (int i = 1; i <= 60; ++i) {
            touches.TouchMove(finger, {-200 + 20 * static_cast<float>(i), kFingerY});
            Frame();
        }
        touches.SetTouchCount(0, {});
        Frames(40);
        touches.TouchDown({1000, kFingerY});
    }
};

TEST_F(FrameAllocationTest, DraggingSpringingAndFadingAPagerAllocateNothing) {
    Build(4, {}, 4);
    Frames(5);
    slider->gotoPageImmediately(2);
    TouchService& touches = engine.GetService<TouchService>();
    int finger = touches.TouchDown({1000, kFingerY});
    Frame();
    Cycle(finger); // warm-up: every buffer reaches its size

    finger = touches.touches()[0].touchId;
    Frame();
    allocations = 0;
    counting = true;
    Cycle(finger);
    slider->gotoPage(3);
    Frames(60);
    counting = false;

    EXPECT_EQ(allocations.load(), 0);
    EXPECT_TRUE(PagerActive());
}

} // namespace
