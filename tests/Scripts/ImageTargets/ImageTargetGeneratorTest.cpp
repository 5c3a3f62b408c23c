/*
 * Checks that ImageTargetGenerator makes a single target from its picture list and template, and
 * that a failed attempt leaves nothing in the scene. The fixture wires a generator to the
 * presenter and the template of TargetScene, then counts the root objects. Tests call Generate and
 * use made() to see how many top-level objects have been added since.
 */
#include "Scripts/ImageTargetGenerator.h"

#include <gtest/gtest.h>

#include "TargetScene.h"
#include "platform/core/Scene.h"

using namespace ImageTargetTesting;
using Zelvane::Calendar::ImageTargetGenerator;
using Zelvane::Calendar::Data::Picture;

namespace {

struct ImageTargetGeneratorTest : ::testing::Test, TargetScene {
    ImageTargetGeneratorTest() {
        SceneObject& authoring = engine.scene().CreateObject("Authoring");
        // The generator sits below a parent, so a target placed under it or beside it would have a
        // parent too and fail the top-level check.
        generator =
            &engine.scene().CreateObject("Generator", &authoring).AddComponent<ImageTargetGenerator>();
        generator->contentManager = presenter;
        generator->targetTemplate = TargetTemplate();
        bridge.VideoClip = VideoNamed("bridge");
        tower.VideoClip = VideoNamed("tower");
        // Counted last, because "Authoring" is itself a root object and must not appear as a made
        // target.
        before = engine.scene().RootObjects().size();
    }
    std::size_t made() { return engine.scene().RootObjects().size() - before; }

    ImageTargetGenerator* generator = nullptr;
    Picture bridge, tower;
    std::size_t before = 0;
};

TEST_F(ImageTargetGeneratorTest, NoPicturesMakeNoTarget) {
    EXPECT_EQ(generator->Generate(), nullptr);
    generator->targetTemplate = nullptr; // not even looked at
    EXPECT_EQ(generator->Generate(), nullptr);
    EXPECT_EQ(made(), 0u);
}

TEST_F(ImageTargetGeneratorTest, MakesOneTopLevelTargetForTheFirstPictureNumberedZero) {
    generator->pictures = {&bridge, &tower};
    TargetHandler* target = generator->Generate();

    ASSERT_NE(target, nullptr);
    EXPECT_EQ(made(), 1u);
    EXPECT_EQ(target->gameObject().parent(), nullptr);
    EXPECT_EQ(target->gameObject().name(), "ImageTarget");
    EXPECT_EQ(target->TargetPicture(), &bridge);
    EXPECT_EQ(target->Video(), bridge.VideoClip);
    EXPECT_EQ(target->targetNumber(), 0);
    EXPECT_EQ(target->manager.get(), presenter);

    ShowCollapsed(); // also the target's first frame
    // The handler binds its press to the presenter it holds in its first frame, so an opened panel
    // shows that Generate had set manager by then.
    PressSurface();
    Wait(1);
    EXPECT_TRUE(tweener->isPanelOpened);
    EXPECT_TRUE(log.empty());
}

TEST_F(ImageTargetGeneratorTest, ATemplateWithoutAHandlerFailsAndLeavesNoCopy) {
    generator->pictures = {&bridge};
    // This template has no build step, so nothing puts a TargetHandler on its root.
    auto plain = std::make_shared<Template>();
    plain->name = "Plain";
    generator->targetTemplate = plain;
    try {
        generator->Generate();
        FAIL() << "expected a failure";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(),
                     "ImageTargetGenerator.targetTemplate 'Plain' has no TargetHandler on its root");
    }
    // A copy instantiated before the handler was found missing would be counted here if it had
    // stayed.
    EXPECT_EQ(made(), 0u);

    // The list still holds bridge, so the absent template now matters; with an empty list it is
    // ignored.
    generator->targetTemplate = nullptr;
    EXPECT_THROW(generator->Generate(), InvalidOperationException);
}

} // namespace
