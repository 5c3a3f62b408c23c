// The display is held on exactly while the app's screen is set never to sleep.
#include "app/preview/KeepAwake.h"

#include <gtest/gtest.h>

using Zelvane::App::KeepAwake;
using Zelvane::Platform::Screen;

namespace {

TEST(KeepAwake, HoldsTheDisplayOnWhileTheAppAsksAndGivesItBackWhenGone) {
    Screen screen;
    std::vector<bool> switched;
    {
        KeepAwake keeper(screen, [&](bool awake) { switched.push_back(awake); });
        EXPECT_FALSE(keeper.awake()); // the system's own setting at first
        screen.setSleepTimeout(Screen::kNeverSleep);
        EXPECT_TRUE(keeper.awake());
        screen.ResizeBuffers(0.5f, 0.5f); // another setting changes nothing
        screen.setSleepTimeout(Screen::kNeverSleep);
        screen.setSleepTimeout(30);
        EXPECT_FALSE(keeper.awake());
        screen.setSleepTimeout(Screen::kNeverSleep);
    }
    EXPECT_EQ(switched, (std::vector<bool>{false, true, false, true, false}));
    screen.setSleepTimeout(Screen::kSystemSetting); // no keeper left to call
    EXPECT_EQ(switched.size(), 5u);
}

TEST(KeepAwake, AnAppThatAlreadyAskedIsKeptAwakeFromTheStart) {
    Screen screen;
    screen.setSleepTimeout(Screen::kNeverSleep);
    std::vector<bool> switched;
    KeepAwake keeper(screen, [&](bool awake) { switched.push_back(awake); });
    EXPECT_TRUE(keeper.awake());
    EXPECT_EQ(switched, (std::vector<bool>{false, true}));
}

} // namespace
