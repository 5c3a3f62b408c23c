/*
 * Checks how the animator moves a blendshape weight up and down between 0 and 100 as time passes.
 * A helper creates the animator with a given cycle and records every weight written to its mesh,
 * and the tests then step frames and compare the recorded list.
 */
#include "Scripts/BlendshapeAnimator.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using namespace Zelvane::Platform;
using ::testing::ElementsAre;

namespace {

struct BlendshapeAnimatorTest : ::testing::Test {
    Engine engine;
    std::vector<float> writes;

    BlendshapeAnimator& Shape(float cycleDuration) {
        // Created inactive so that the cycle is in place before the animator starts. Activation
        // comes last because the value is read just once.
        SceneObject& object = engine.scene().CreateObject("Shape", nullptr, false);
        auto& animator = object.AddComponent<BlendshapeAnimator>();
        animator.cycleDuration = cycleDuration;
        object.SetActive(true);
        // The helper never adds a mesh, so it has to come with the animator by the time the object
        // is active.
        SkinnedMesh* mesh = object.GetComponent<SkinnedMesh>();
        mesh->weightWritten.Subscribe([this](int index, float weight) {
            EXPECT_EQ(index, BlendshapeAnimator::BlendshapeIndex);
            writes.push_back(weight);
        });
        return animator;
    }
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) engine.Tick(dt);
    }
};

TEST_F(BlendshapeAnimatorTest, TheWeightRisesAndFallsBetweenTheBoundsInHalfACycleEach) {
    BlendshapeAnimator& animator = Shape(1);
    // Half a cycle of 0.5 s covers 100, so each 0.1 s moves the weight by 20. If the new value
    // were used, a step would be just 0.2.
    animator.cycleDuration = 100; // read only when created
    Frames(12, 0.1f);
    ASSERT_EQ(writes.size(), 12u);
    const std::vector<float> expected{20, 40, 60, 80, 100, 80, 60, 40, 20, 0, 20, 40};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(writes[i], expected[i], 1e-3f) << i;
}

TEST_F(BlendshapeAnimatorTest, ACycleOfZeroOrLessNeverWritesTheWeight) {
    for (const float cycle : {0.0f, -1.0f}) {
        // The shape from the first round stays in the scene, so the second round checks that both
        // remain silent.
        Shape(cycle);
        Frames(5, 0.1f);
        EXPECT_TRUE(writes.empty()) << cycle;
    }
}

TEST_F(BlendshapeAnimatorTest, AFrameLongerThanHalfACycleJumpsToTheBoundAndTurns) {
    Shape(1);
    // 0.8 s would move the weight by 160. It stops at the bound and the excess is dropped, giving
    // 100, 0, 100. The short frame after that goes down to 80, which shows that the direction has
    // turned.
    Frames(3, 0.8f);
    engine.Tick(0.1f);
    EXPECT_THAT(writes,
                ::testing::Pointwise(::testing::FloatNear(1e-3f), std::vector<float>{100, 0, 100, 80}));
}

} // namespace
