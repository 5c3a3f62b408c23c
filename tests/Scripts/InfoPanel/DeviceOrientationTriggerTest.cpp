/*
 * Feeds a DeviceOrientationTrigger one device orientation per frame in a bare Engine and checks
 * which of its two events it raises and when. Each step sets the reading on
 * DeviceOrientationService and then ticks, since the trigger looks at the service during a tick.
 * Listeners note or count what is raised. The cases pin down two classes, portrait (which takes in
 * upside down and lying flat) and landscape, and a pause in real time after a raised event.
 */
#include "Scripts/DeviceOrientationTrigger.h"

#include <cstdio>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/DeviceOrientationService.h"

using namespace Zelvane::Platform;
using Zelvane::Calendar::DeviceOrientationTrigger;

namespace {

using O = DeviceOrientation;

struct OrientationCase {
    const char* what;
    std::vector<O> readings; // the device orientation during each frame of 1/8 s, from 0.125 s on
    // Expected events in order, written as kind@seconds; empty when the sequence must raise
    // nothing.
    std::vector<std::string> events;
};

class OrientationSequence : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(OrientationSequence, RaisesOnlyOnAChangeOfClassAndPausesAfterIt) {
    Engine engine;
    engine.log().setEchoToStderr(false);
    auto& trigger = engine.scene().CreateObject("Trigger").AddComponent<DeviceOrientationTrigger>();
    std::vector<std::string> events;
    const auto note = [&](const char* kind) {
        char line[48];
        // Ticks of 1/8 s are exact in binary, so their sum prints without rounding noise and whole
        // strings can be compared: the third tick gives 0.375.
        std::snprintf(line, sizeof line, "%s@%.3f", kind, engine.time().realtimeSinceStartup);
        events.push_back(line);
    };
    trigger.onOrientationPortrait.AddListener([&] { note("portrait"); });
    trigger.onOrientationLandscape.AddListener([&] { note("landscape"); });

    for (O reading : GetParam().readings) {
        engine.GetService<DeviceOrientationService>().SetOrientation(reading);
        engine.Tick(0.125f);
    }
    EXPECT_EQ(events, GetParam().events) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, OrientationSequence,
    ::testing::Values(
        OrientationCase{"portrait throughout", {O::Portrait, O::Portrait, O::PortraitUpsideDown}, {}},
        OrientationCase{"landscape at start-up", {O::LandscapeLeft, O::LandscapeLeft}, {"landscape@0.125"}},
        OrientationCase{"left then right is one landscape event",
                        {O::Portrait, O::LandscapeLeft, O::LandscapeRight, O::LandscapeRight,
                         O::LandscapeRight, O::LandscapeRight, O::LandscapeRight, O::LandscapeLeft},
                        {"landscape@0.250"}},
        OrientationCase{"lying flat counts as portrait",
                        {O::Portrait, O::FaceUp, O::FaceDown, O::Portrait, O::FaceUp},
                        {}},
        OrientationCase{
            "flat after landscape is a return to portrait",
            {O::LandscapeRight, O::LandscapeRight, O::LandscapeRight, O::LandscapeRight, O::FaceDown},
            {"landscape@0.125", "portrait@0.625"}},
        // Turned at 0.25 s; back to portrait from 0.5 s; read again at 0.75 s.
        OrientationCase{
            "a quick turn back waits out the interval",
            {O::Portrait, O::LandscapeLeft, O::LandscapeLeft, O::Portrait, O::Portrait, O::Portrait},
            {"landscape@0.250", "portrait@0.750"}},
        OrientationCase{"a turn back within the interval raises nothing",
                        {O::Portrait, O::LandscapeLeft, O::Portrait, O::LandscapeLeft, O::LandscapeLeft,
                         O::LandscapeLeft},
                        {"landscape@0.250"}},
        OrientationCase{"unknown raises nothing and delays the next reading",
                        {O::Unknown, O::LandscapeLeft, O::LandscapeLeft, O::LandscapeLeft, O::LandscapeLeft,
                         O::LandscapeLeft},
                        {"landscape@0.625"}}));

TEST(DeviceOrientationTrigger, TheIntervalIsAuthoredAndCountsRealTime) {
    Engine engine;
    engine.log().setEchoToStderr(false);
    engine.time().timeScale = 0; // a paused game still follows the device
    auto& trigger = engine.scene().CreateObject("Trigger").AddComponent<DeviceOrientationTrigger>();
    trigger.orientationCheckInterval = 1;
    int portrait = 0;
    trigger.onOrientationPortrait.AddListener([&] { ++portrait; });
    auto& device = engine.GetService<DeviceOrientationService>();
    device.SetOrientation(O::LandscapeLeft);
    engine.Tick(0.25f); // landscape event, next reading at 1.25 s
    device.SetOrientation(O::Portrait);
    // These ticks end at 1.0 s, short of the reading due at 1.25 s; the single tick after them
    // lands on it exactly.
    for (int i = 0; i < 3; ++i) engine.Tick(0.25f);
    EXPECT_EQ(portrait, 0);
    engine.Tick(0.25f);
    EXPECT_EQ(portrait, 1);
    EXPECT_TRUE(trigger.portraitOrientation);
}

} // namespace
