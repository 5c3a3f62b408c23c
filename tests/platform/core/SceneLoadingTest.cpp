/*
 * Drives scene loading by ticking the engine in fixed steps, and checks the errors for
 * unregistered scenes and the announcement of quitting. The fixture registers two scenes with one
 * differently named object each, so a test can tell which scene is active by looking an object up.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoadOperation.h"

using namespace Zelvane::Platform;

namespace {

struct SceneLoadingTest : ::testing::Test {
    SceneLoadingTest() {
        engine.log().setEchoToStderr(false);
        engine.RegisterScene(0, "Loading", [](Scene& scene) { scene.CreateObject("Spinner"); });
        engine.RegisterScene(1, "Main", [](Scene& scene) { scene.CreateObject("World"); });
    }
    Engine engine;
};

TEST_F(SceneLoadingTest, ProgressHoldsAtNineTenthsUntilActivationIsAllowed) {
    engine.LoadScene(0);
    auto load = engine.LoadSceneAsync(1, 0.5f);
    load->allowSceneActivation = false;
    for (int frame = 0; frame < 5; ++frame) engine.Tick(0.05f);
    // Five ticks of 0.05 s are half of the 0.5 s load, and half of the 0.9 ceiling is 0.45.
    EXPECT_NEAR(load->progress(), 0.45f, 1e-4);
    // Another full second, well past the load's length, so only the withheld permission keeps it
    // at 0.9.
    for (int frame = 0; frame < 20; ++frame) engine.Tick(0.05f);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine.scene().name(), "Loading");

    load->allowSceneActivation = true;
    // Activation happens during a tick, so one more is needed after permission is given.
    engine.Tick(0.05f);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.scene().name(), "Main");
    EXPECT_NE(engine.scene().Find("World"), nullptr);
    EXPECT_EQ(engine.scene().Find("Spinner"), nullptr);
}

TEST_F(SceneLoadingTest, UnknownBuildIndexFailsAndQuitIsAnnouncedOnce) {
    EXPECT_THROW(engine.LoadSceneAsync(9), ArgumentOutOfRangeException);
    EXPECT_THROW(engine.LoadScene(9), ArgumentOutOfRangeException);
    int announced = 0;
    engine.quitting.Subscribe([&] { ++announced; });
    engine.Quit();
    // The second request must leave the counter at 1.
    engine.Quit();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(announced, 1);
}

} // namespace
