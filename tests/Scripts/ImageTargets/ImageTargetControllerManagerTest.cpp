/*
 * Checks when ImageTargetControllerManager runs its scheduled Load. A subclass overrides Load to
 * write the engine time into a vector owned by the test. The tests set the manager's fields before
 * the first Tick, step the engine in quarter seconds and compare the noted times.
 */
#include "Scripts/ImageTargetControllerManager.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using namespace Zelvane::Platform;
using Zelvane::Calendar::ImageTargetControllerManager;

namespace {

// Gives the scheduled load a body that notes when it ran.
class RecordingManager : public ImageTargetControllerManager {
public:
    // Held by reference, so the notes can still be read after the manager has been destroyed.
    explicit RecordingManager(std::vector<double>& loads) : _loads(loads) {}
    void Load() override { _loads.push_back(engine().time().time); }

private:
    std::vector<double>& _loads;
};

TEST(ImageTargetControllerManager, SchedulesLoadDelaySecondsAfterTheFirstFrameWhenLoadOnStart) {
    struct Case {
        bool loadOnStart;
        float delay;
        std::vector<double> expected;
    };
    // Quarter seconds add up exactly in binary, so the times can be compared for equality: 0.25 +
    // 1 gives 1.25. Twelve frames reach 3 s, leaving room for a wrongly repeated load to show.
    const Case cases[] = {{true, 0, {0.25}}, {true, 1, {1.25}}, {false, 1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loadOnStart " << c.loadOnStart << ", delay " << c.delay);
        Engine engine;
        std::vector<double> loads;
        auto& manager = engine.scene().CreateObject("Targets").AddComponent<RecordingManager>(loads);
        manager.loadOnStart = c.loadOnStart;
        manager.delay = c.delay;
        for (int frame = 0; frame < 12; ++frame) engine.Tick(0.25f); // the first frame ends at 0.25 s
        EXPECT_EQ(loads, c.expected);
    }
}

TEST(ImageTargetControllerManager, APendingLoadIsDroppedWithItsManager) {
    Engine engine;
    std::vector<double> loads;
    auto& manager = engine.scene().CreateObject("Targets").AddComponent<RecordingManager>(loads);
    manager.delay = 1;
    engine.Tick(0.25f);
    engine.scene().Destroy(manager.gameObject());
    // The load would be due at 1.25 s; these frames run on to 2.25 s, well past it.
    for (int frame = 0; frame < 8; ++frame) engine.Tick(0.25f);
    EXPECT_TRUE(loads.empty());
}

} // namespace
