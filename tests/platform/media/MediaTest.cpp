/*
 * Drives the media components and services through a real Engine and compares what they report
 * with what was asked of them. Objects are made in the engine's scene and get their components
 * there, while the orientation control and the movie player are taken from the engine as services.
 * The fixture turns MediaLog events into lines of text, so the playback test can compare a whole
 * run of requests with one list. The other tests look at return values, exceptions or a
 * component's own event.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/AudioSource.h"
#include "platform/media/FullScreenMoviePlayer.h"
#include "platform/media/MediaLog.h"
#include "platform/media/Renderer.h"
#include "platform/media/ScreenOrientationControl.h"
#include "platform/media/SkinnedMesh.h"
#include "platform/media/VideoPlayer.h"

using namespace Zelvane::Platform;
using ::testing::ElementsAre;

namespace {

// GoogleTest builds a new fixture for each test, so neither scene objects nor recorded events
// carry over from one test to the next.
struct MediaTest : ::testing::Test {
    MediaTest() {
        engine.log().setEchoToStderr(false);
        engine.GetService<MediaLog>().eventRaised.Subscribe([this](const MediaEvent& event) {
            // The parts are joined by single spaces even when one is empty. An event without an
            // object therefore shows two spaces in a row, as in "screen orientation set  landscape
            // left".
            events.push_back(std::string(ToString(event.kind)) + " " + event.object + " " + event.detail);
        });
    }
    Engine engine;
    std::vector<std::string> events;
};

TEST_F(MediaTest, PropertyIdentifiersAreStableAndNamed) {
    // Identifiers are compared only with one another, so the test does not depend on which numbers
    // are handed out.
    const int dissolve = Material::PropertyId("_DissolveAmount1");
    EXPECT_EQ(Material::PropertyId("_DissolveAmount1"), dissolve);
    EXPECT_NE(Material::PropertyId("_MainTex"), dissolve);
    EXPECT_EQ(Material::PropertyName(dissolve), "_DissolveAmount1");
    EXPECT_THROW(Material::PropertyName(-1), ArgumentOutOfRangeException);
}

TEST_F(MediaTest, EachRendererGetsItsOwnCopyOfASharedMaterial) {
    const int amount = Material::PropertyId("_DissolveAmount1");
    const int texture = Material::PropertyId("_MainTex");
    auto authored = std::make_shared<Material>("Dissolve");
    authored->SetFloat(amount, 0.25f);
    auto& first = engine.scene().CreateObject("First").AddComponent<Renderer>();
    auto& second = engine.scene().CreateObject("Second").AddComponent<Renderer>();
    // Both renderers start from the same Material object; the split into separate copies has to
    // come from material().
    first.setSharedMaterial(authored);
    second.setSharedMaterial(authored);

    // Writing through material() must touch this renderer's copy alone. The 1 written here may
    // show up neither in the second renderer nor in the authored material, which both stay at
    // 0.25.
    first.material()->SetFloat(amount, 1);
    second.material()->SetTexture(texture, std::make_shared<Texture>(Texture{"m5"}));
    EXPECT_EQ(first.material(), first.material()); // made once, then kept
    EXPECT_EQ(first.material()->GetFloat(amount), 1);
    // The 0.25 was set on the authored material only, so reading it here shows that a copy starts
    // with the authored values.
    EXPECT_EQ(second.material()->GetFloat(amount), 0.25f);
    EXPECT_EQ(first.material()->GetTexture(texture), nullptr);
    EXPECT_EQ(second.material()->GetTexture(texture)->name, "m5");
    EXPECT_EQ(authored->GetFloat(amount), 0.25f);
    EXPECT_EQ(authored->GetTexture(texture), nullptr);

    // With no shared material there is nothing to copy, so callers must be ready for a null
    // material.
    Renderer& bare = engine.scene().CreateObject("Bare").AddComponent<Renderer>();
    EXPECT_EQ(bare.material(), nullptr);
}

TEST_F(MediaTest, AudioVolumeStaysWithinZeroAndOne) {
    auto& source = engine.scene().CreateObject("Speaker").AddComponent<AudioSource>();
    // Values inside the range are kept, -0.5 becomes 0 and 1.05 becomes 1. NaN needs its own row
    // because comparisons with it are false, so a plain check against both bounds could let it
    // through; it has to end as 0.
    for (const auto& [asked, kept] : std::vector<std::pair<float, float>>{
             {0.4f, 0.4f}, {-0.5f, 0}, {1.05f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}}) {
        source.setVolume(asked);
        EXPECT_EQ(source.volume(), kept) << asked;
    }
}

TEST_F(MediaTest, PlaybackRequestsAreRecordedAsEvents) {
    SceneObject& surface = engine.scene().CreateObject("Surface");
    // The player sits on a child of Surface, so its events carry the path "Surface/Player", while
    // the audio source on Surface itself reports just "Surface".
    auto& player = engine.scene().CreateObject("Player", &surface).AddComponent<VideoPlayer>();
    auto& source = surface.AddComponent<AudioSource>();
    player.setUrl("/data/Video/a.mp4");
    player.Prepare();
    player.Play();
    EXPECT_TRUE(player.isPlaying());
    // Setting a clip replaces the address, which is why url() is empty afterwards and the stop
    // event names "intro" instead of the file. The change itself adds no event.
    player.setClip(std::make_shared<VideoClip>(VideoClip{"intro", "", 3}));
    EXPECT_EQ(player.url(), "");
    player.Stop();
    source.setClip(std::make_shared<AudioClip>(AudioClip{"track1", "", 2.5f}));
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    engine.GetService<ScreenOrientationControl>().setOrientation(ScreenOrientation::LandscapeLeft);
    engine.GetService<FullScreenMoviePlayer>().Play({"file:///data/movie.mp4", Color{0, 0, 0, 1},
                                                     MovieControlMode::FullControls,
                                                     MovieScalingMode::AspectFit});

    // ElementsAre checks number and order as well as text, so an additional event fails the test
    // just as a missing one does.
    EXPECT_THAT(events, ElementsAre("player prepared Surface/Player /data/Video/a.mp4",
                                    "player started Surface/Player /data/Video/a.mp4",
                                    "player stopped Surface/Player intro", "audio started Surface track1",
                                    "audio stopped Surface track1", "screen orientation set  landscape left",
                                    "full-screen movie played  file:///data/movie.mp4"));
    EXPECT_EQ(engine.GetService<ScreenOrientationControl>().orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(engine.GetService<FullScreenMoviePlayer>().lastRequest()->scalingMode,
              MovieScalingMode::AspectFit);
}

TEST_F(MediaTest, BlendShapeWeightsAreWrittenByIndexAndEveryWriteIsSeen) {
    auto& mesh = engine.scene().CreateObject("Shape").AddComponent<SkinnedMesh>();
    mesh.blendShapeCount = 2;
    std::vector<std::pair<int, float>> writes;
    mesh.weightWritten.Subscribe([&](int index, float weight) { writes.emplace_back(index, weight); });
    EXPECT_EQ(mesh.GetBlendShapeWeight(1), 0);
    mesh.SetBlendShapeWeight(1, 40);
    // The same weight is written twice on purpose: a write that changes nothing must still be
    // announced, which makes two entries in writes.
    mesh.SetBlendShapeWeight(1, 40);
    EXPECT_EQ(mesh.GetBlendShapeWeight(1), 40);
    EXPECT_EQ(writes.size(), 2u);
    // With a count of 2 the valid indexes are 0 and 1, so 2 is the first one that must be refused.
    EXPECT_THROW(mesh.SetBlendShapeWeight(2, 1), ArgumentOutOfRangeException);
}

} // namespace
