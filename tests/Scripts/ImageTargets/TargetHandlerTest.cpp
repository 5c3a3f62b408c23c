/*
 * Checks TargetHandler on targets built from the template of TargetScene: how it finds its parts,
 * takes over a picture's clips and opens the picture page on a press. The press tests depend on
 * order, because the handler registers the press in the target's first frame, with the presenter
 * it holds at that moment. PressSurface then sends a press to the middle of the video surface, and
 * the outcome is read from the panel, the page positions and the log.
 */
#include <gtest/gtest.h>

#include "TargetScene.h"
#include "platform/ui/PointerEventTrigger.h"

using namespace ImageTargetTesting;
using Zelvane::Calendar::Data::Picture;

namespace {

struct TargetHandlerTest : ::testing::Test, TargetScene {};

TEST_F(TargetHandlerTest, ResetFindsThePartsOnTheTargetAndBelowItWhileTheTemplateIsStillInactive) {
    // The template's build step calls Reset last, when the audio source, video surface and preview
    // already exist to be found.
    TargetHandler& target = MakeTarget();
    EXPECT_EQ(target.audioSource.get(), target.gameObject().GetComponent<AudioSource>());
    EXPECT_EQ(target.videoPlayer.get(),
              target.gameObject().FindChild("VideoSurface")->GetComponent<VideoPlayer>());
    SceneObject& preview = *target.gameObject().FindChild("Preview");
    EXPECT_EQ(target.texturePreview.get(), preview.GetComponent<ShaderTexturePrview>());
    EXPECT_EQ(target.texturePreview->_meshRenderer.get(), preview.GetComponent<Renderer>());
}

TEST_F(TargetHandlerTest, APictureHandsOverOnlyTheClipsItHas) {
    const VideoClipRef ownVideo = VideoNamed("own"), pictureVideo = VideoNamed("bridge");
    const AudioClipRef ownAudio = AudioNamed("own"), pictureAudio = AudioNamed("bridge");
    struct Case {
        const char* name;
        VideoClipRef pictureVideo;
        AudioClipRef pictureAudio;
        VideoClipRef expectedVideo;
        AudioClipRef expectedAudio;
    };
    // Each case starts with both own clips set, and a null clip in the picture must leave the own
    // one alone. "video only", for example, ends with the video "bridge" and the audio "own".
    const Case cases[] = {
        {"video only", pictureVideo, nullptr, pictureVideo, ownAudio},
        {"audio only", nullptr, pictureAudio, ownVideo, pictureAudio},
        {"both", pictureVideo, pictureAudio, pictureVideo, pictureAudio},
        {"neither", nullptr, nullptr, ownVideo, ownAudio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target per case keeps clips from an earlier case out of the comparison.
        TargetHandler& target = MakeTarget();
        target.setVideo(ownVideo);
        target.setAudio(ownAudio);
        Picture picture;
        picture.VideoClip = c.pictureVideo;
        picture.AudioClip = c.pictureAudio;

        target.setTargetPicture(&picture);
        EXPECT_EQ(target.TargetPicture(), &picture);
        EXPECT_EQ(target.videoPlayer->clip(), c.expectedVideo);
        EXPECT_EQ(target.audioSource->clip(), c.expectedAudio);
        // The handler's getters must agree with the clips in the components, not with a separate
        // copy.
        EXPECT_EQ(target.Video(), c.expectedVideo);
        EXPECT_EQ(target.Audio(), c.expectedAudio);
    }
}

TEST_F(TargetHandlerTest, NumberAndTextureAreKeptWithoutTouchingThePreview) {
    TargetHandler& target = MakeTarget();
    const TextureRef texture = std::make_shared<Texture>(Texture{"bridge", "", 512, 512});
    target.setTargetNumber(12);
    target.setTargetTexture(texture);
    EXPECT_EQ(target.targetNumber(), 12);
    EXPECT_EQ(target.TargetTexture(), texture);
    // Setting the target texture only stores it in the handler; the preview component gets nothing
    // from it.
    EXPECT_EQ(target.texturePreview->texture, nullptr);
}

TEST_F(TargetHandlerTest, APressOnTheVideoSurfaceOpensThePicturePage) {
    ShowCollapsed();
    // Bringing the artist page to the front first gives the press something to switch: the picture
    // page now waits 3240 units to the side, three widths of 1080.
    tweener->ShowArtistInfo();
    Wait(0.5f);
    ASSERT_EQ(picturePageX(), 3 * 1080.0f); // the artist page is in front

    TargetHandler& target = MakeTarget();
    target.manager = presenter;
    Frames(1);                // the target's first frame registers the press
    target.manager = nullptr; // the press stays with the presenter of the first frame

    EXPECT_EQ(PressSurface(), &target.videoPlayer->gameObject());
    Wait(1);
    EXPECT_EQ(picturePageX(), 0);
    // The artist page leaves to the left, to -3240, while the picture page comes in from the right
    // to 0.
    EXPECT_EQ(artistPageX(), -3 * 1080.0f);
    EXPECT_EQ(tweener->pictureButtonFill->color(), kActiveFill);
    EXPECT_EQ(tweener->artistButtonFill->color(), kInactiveFill);
    EXPECT_TRUE(tweener->isPanelOpened);
    EXPECT_EQ(panelHeight(), 1200);
    EXPECT_TRUE(log.empty());
}

TEST_F(TargetHandlerTest, APressBeforeTheFirstFrameOrOnAnotherEventOpensNothing) {
    ShowCollapsed();
    TargetHandler& target = MakeTarget();
    target.manager = presenter;
    // The press is lost, not queued: the panel stays closed through the later frames as well.
    PressSurface(); // not registered yet
    Frames(1);
    auto* trigger = target.videoPlayer->gameObject().GetComponent<UI::PointerEventTrigger>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->entries.size(), 1u);
    EXPECT_EQ(trigger->entries[0].eventID, UI::PointerEventType::PointerDown);
    // These calls go straight to the trigger. It has an entry for PointerDown only, so a click and
    // a release find no handler.
    trigger->OnPointerClick({});
    trigger->OnPointerUp({});
    Wait(1);
    EXPECT_FALSE(tweener->isPanelOpened);
    EXPECT_EQ(panelHeight(), 300);
}

TEST_F(TargetHandlerTest, WithoutAVideoPlayerNothingIsRegisteredAndNothingFails) {
    // The video surface object still exists but has no VideoPlayer, so Reset leaves videoPlayer
    // unset.
    TargetHandler& target = MakeTarget(false);
    target.manager = presenter;
    ASSERT_FALSE(target.videoPlayer);
    Picture picture;
    // The picture brings both clips, to show that the missing player drops the video without
    // keeping the audio from being set.
    picture.VideoClip = VideoNamed("bridge");
    picture.AudioClip = AudioNamed("bridge");
    target.setTargetPicture(&picture);
    Frames(1);

    EXPECT_EQ(target.Video(), nullptr);
    EXPECT_EQ(target.audioSource->clip(), picture.AudioClip);
    std::vector<UI::PointerEventTrigger*> triggers;
    // Searching the whole target also rules out a trigger that was placed on some object other
    // than the surface.
    target.gameObject().GetComponentsInChildren(triggers, true);
    EXPECT_TRUE(triggers.empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(TargetHandlerTest, APressWithoutAPresenterIsReportedAndOpensNothing) {
    ShowCollapsed();
    TargetHandler& target = MakeTarget();
    Frames(1);
    target.manager = presenter; // too late: the press was bound at the first frame
    PressSurface();
    Wait(1);
    EXPECT_FALSE(tweener->isPanelOpened);
    // One line in total: the first frame without a presenter reports nothing, and only the press
    // does.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, LogLevel::Error);
    EXPECT_EQ(log[0].message, "TargetHandler.manager is not set: the press opens no picture page");
    // The report names the pressed object as its context, not the target's root.
    EXPECT_EQ(log[0].context, "VideoSurface");
}

} // namespace
