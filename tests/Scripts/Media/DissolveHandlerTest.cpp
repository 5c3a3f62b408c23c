/*
 * Tests how a handler moves the dissolve amount of its surface's material over time. Enabling a
 * surface holds the amount at 0 for 1 s and then raises it to 1 in 2 s; a reverse dissolve does
 * the opposite, and disabling puts it back to 0. The tests step the engine in frames of 0.1 s and
 * read the amount from the handler's material just before and after these limits.
 */
#include "Materials/OcclusionMaskShader/DissolveHandler.h"

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Renderer.h"

using namespace Zelvane::Platform;
using ::testing::FloatNear;

namespace {

struct DissolveHandlerTest : ::testing::Test {
    DissolveHandlerTest() {
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const LogEntry& line) { log.push_back(line); });
    }
    Engine engine;
    std::vector<LogEntry> log;
    MaterialRef authored = std::make_shared<Material>("Dissolve");

    // An active surface: its handler wakes and starts dissolving at once.
    DissolveHandler& Surface(const std::string& name, bool active = true) {
        SceneObject& object = engine.scene().CreateObject(name, nullptr, active);
        object.AddComponent<Renderer>().setSharedMaterial(authored);
        return object.AddComponent<DissolveHandler>();
    }
    static float Amount(const DissolveHandler& handler) {
        return handler.dissolveMaterial->GetFloat(DissolveHandler::DissolveAmount1);
    }
    void Run(float seconds) {
        // Rounding matters because 0.9f * 10 need not be exactly 9; cutting off the fraction could
        // lose a frame.
        for (long frames = std::lround(seconds * 10); frames > 0; --frames) engine.Tick(0.1f);
    }
};

TEST_F(DissolveHandlerTest, EnablingHoldsZeroForTheDelayThenReachesOneAfterDissolveTime) {
    DissolveHandler& handler = Surface("Surface");
    Run(0.9f);
    EXPECT_EQ(Amount(handler), 0);
    Run(1.1f);
    // At 2 s the tween is 1 s into its 2 s, so the amount is 1 - (1 - 0.5)^2 = 0.75. The tolerance
    // is there because steps of 0.1 s do not add up exactly in binary.
    EXPECT_THAT(Amount(handler), FloatNear(0.75f, 1e-4f)); // halfway under the default out-quad ease
    Run(1);
    EXPECT_EQ(Amount(handler), 1);
}

TEST_F(DissolveHandlerTest, DisablingMidDelayOrMidTweenLeavesZeroAndNoLaterJump) {
    // 0.5 s falls in the one-second delay and 2 s in the middle of the tween. The 4 s run after
    // disabling is longer than a full dissolve, so a delay or tween left behind would show up as a
    // changed amount.
    for (const float disableAt : {0.5f, 2.0f}) {
        DissolveHandler& handler = Surface("Surface at " + std::to_string(disableAt));
        Run(disableAt);
        handler.gameObject().SetActive(false);
        EXPECT_EQ(Amount(handler), 0) << disableAt;
        Run(4);
        EXPECT_EQ(Amount(handler), 0) << disableAt;

        handler.gameObject().SetActive(true); // starts again from 0 with the full delay
        Run(0.9f);
        EXPECT_EQ(Amount(handler), 0) << disableAt;
        Run(2.1f);
        EXPECT_EQ(Amount(handler), 1) << disableAt;
    }
}

TEST_F(DissolveHandlerTest, ReverseDissolveShowsOneAtOnceHoldsItForTheDelayThenFallsToZero) {
    DissolveHandler& handler = Surface("Surface");
    // Lets the dissolve started by enabling finish first, so that it cannot mix with the reverse
    // one.
    Run(3);
    handler.ResetDissolve();
    handler.ReverseDissolve(2);
    EXPECT_EQ(Amount(handler), 1);
    Run(0.9f);
    EXPECT_EQ(Amount(handler), 1);
    Run(2.1f);
    EXPECT_EQ(Amount(handler), 0);
}

TEST_F(DissolveHandlerTest, DissolveOfZeroSecondsJumpsToOneWhenTheDelayIsOver) {
    DissolveHandler& handler = Surface("Surface");
    Run(3);
    handler.ResetDissolve();
    handler.Dissolve(0);
    Run(0.9f);
    EXPECT_EQ(Amount(handler), 0);
    Run(0.1f);
    EXPECT_EQ(Amount(handler), 1);
}

// Each handler works on a material of its own, so stopping the first at 2 s leaves the second to
// reach 1 at 3 s. The authored material never even receives the property.
TEST_F(DissolveHandlerTest, SurfacesAuthoredWithOneMaterialDissolveIndependently) {
    DissolveHandler& first = Surface("First");
    DissolveHandler& second = Surface("Second");
    EXPECT_NE(first.dissolveMaterial, second.dissolveMaterial);
    Run(2);
    first.gameObject().SetActive(false);
    Run(1);
    EXPECT_EQ(Amount(first), 0);
    EXPECT_EQ(Amount(second), 1);
    EXPECT_FALSE(authored->HasFloat(DissolveHandler::DissolveAmount1));
}

// With the material assigned before activation the handler makes no copy, so the amount appears on
// the authored material itself. No renderer is needed in this case.
TEST_F(DissolveHandlerTest, AnEditorSetMaterialIsDrivenDirectly) {
    SceneObject& object = engine.scene().CreateObject("Set", nullptr, false);
    auto& handler = object.AddComponent<DissolveHandler>();
    handler.dissolveMaterial = authored;
    object.SetActive(true);
    Run(3);
    EXPECT_EQ(authored->GetFloat(DissolveHandler::DissolveAmount1), 1);
}

// The error comes while the component is being added. Later calls, including a second activation,
// must accept the null material without another log line.
TEST_F(DissolveHandlerTest, AHandlerWithoutAMaterialReportsItOnceAndItsOperationsDoNothing) {
    SceneObject& object = engine.scene().CreateObject("Bare");
    object.AddComponent<Renderer>(); // a renderer without any material
    auto& handler = object.AddComponent<DissolveHandler>();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, LogLevel::Error);
    EXPECT_THAT(log[0].message, ::testing::HasSubstr("'Bare' has no material"));
    handler.Dissolve(1);
    handler.ReverseDissolve(1);
    handler.SetDisolve1();
    object.SetActive(false);
    object.SetActive(true);
    Run(3);
    EXPECT_EQ(handler.dissolveMaterial, nullptr);
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
