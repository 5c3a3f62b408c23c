// The demo pack's media fit its prints: each page's fragments begin and end on
// the printed picture (a dissolve in, or a loop, never jumps), every page with
// video has at least two that play, the sounds are sounds that outlast their
// fade-in, and the film has a sound track and the shape of a phone held sideways.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "platform/media/AudioSamples.h"
#include "platform/media/MediaException.h"
#include "platform/media/VideoDecoder.h"
#include "platform/render/Image.h"
#include "support/RenderTesting.h"

using namespace Zelvane;
using namespace Zelvane::Platform;

namespace {

namespace fs = std::filesystem;

const fs::path kPack = fs::path(ZELVANE_SOURCE_DIR) / "content/demo";

// How far a fragment's picture lies from the print (its mean difference and the share of pixels off by
// more than 24); as far as can be when their sizes differ.
Testing::PictureDifference Compare(const VideoFrame& frame, const Render::Image& picture) {
    if (frame.width != picture.width || frame.height != picture.height) return {255, 1};
    return Testing::Compare(frame.rgba, picture.rgba, 24);
}

// Page name -> its fragment names, from the content map, the templates and the targets.
struct Page {
    fs::path picture;
    std::vector<std::string> fragments;
};

std::map<std::string, Page> PagesWithVideo() {
    std::map<std::string, std::vector<std::string>> fragmentsOf;
    for (const auto& recipe : YAML::LoadFile((kPack / "templates.yaml").string())["templates"])
        for (const auto& component : recipe["components"])
            if (component["type"].as<std::string>() == "CachedVideo")
                fragmentsOf[recipe["name"].as<std::string>()] =
                    component["urls"].as<std::vector<std::string>>();
    std::map<std::string, fs::path> pictures;
    for (const auto& target : YAML::LoadFile((kPack / "targets.yaml").string())["targets"])
        pictures[target["name"].as<std::string>()] = kPack / target["image"].as<std::string>();
    std::map<std::string, Page> pages;
    for (const auto& entry : YAML::LoadFile((kPack / "content-map.yaml").string())["entries"]) {
        if (!entry["template"]) continue;
        const auto found = fragmentsOf.find(entry["template"].as<std::string>());
        if (found == fragmentsOf.end()) continue;
        const std::string name = entry["referenceImageName"].as<std::string>();
        pages[name] = {pictures.at(name), found->second};
    }
    return pages;
}

TEST(DemoContent, EveryFragmentStartsAndEndsOnItsPrintedPictureAndEveryPageHasTwoThatPlay) {
    const auto pages = PagesWithVideo();
    ASSERT_EQ(pages.size(), 2u); // the embankment and the bridge
    for (const auto& [page, content] : pages) {
        const Render::Image picture = Render::LoadImageFile(content.picture.string());
        int playing = 0;
        for (const std::string& name : content.fragments) {
            const fs::path file = kPack / "videos" / (name + ".mp4");
            // The app keeps no download of 1024 bytes or less; the demo keeps one such on purpose.
            if (fs::file_size(file) <= 1024) continue;
            VideoDecoder fragment(file.string());
            ++playing;
            const VideoFrame start = fragment.FrameAt(0, false);
            const Testing::PictureDifference first = Compare(start, picture);
            const Testing::PictureDifference last =
                Compare(fragment.FrameAt(fragment.length(), false), picture);
            // What H.264 at this size leaves of the print (colour is kept at half the
            // resolution, so small lit windows blur), no more.
            EXPECT_LT(first.mean, 4) << name;
            EXPECT_LT(first.outlierShare, 0.08) << name;
            EXPECT_LT(last.mean, 4) << name;
            EXPECT_LT(last.outlierShare, 0.08) << name;
            // And in between, something moves.
            Render::Image startImage{start.width, start.height, start.rgba};
            EXPECT_GT(Compare(fragment.FrameAt(fragment.length() / 2, false), startImage).outlierShare, 0.003)
                << name;
        }
        EXPECT_GE(playing, 2) << page;
    }
}

// How regular the crossings of zero are: near 0 for a steady tone, large for a natural sound.
double CrossingSpread(const AudioSamples& sound) {
    std::vector<double> gaps;
    std::size_t previous = 0;
    for (std::size_t i = 1; i < sound.frames(); ++i) {
        const float a = sound.interleaved[(i - 1) * AudioFormat::kChannels];
        const float b = sound.interleaved[i * AudioFormat::kChannels];
        if ((a < 0) != (b < 0)) {
            if (previous) gaps.push_back(double(i - previous));
            previous = i;
        }
    }
    if (gaps.size() < 2) return 0;
    double mean = 0, square = 0;
    for (const double gap : gaps) mean += gap;
    mean /= double(gaps.size());
    for (const double gap : gaps) square += (gap - mean) * (gap - mean);
    return std::sqrt(square / double(gaps.size())) / mean;
}

TEST(DemoContent, TheSoundsAreLongerThanTheirFadeInAndAreNoSteadyTones) {
    std::vector<fs::path> tracks;
    for (const auto& file : fs::directory_iterator(kPack / "sounds")) tracks.push_back(file.path());
    ASSERT_EQ(tracks.size(), 3u); // the sound player's tracks, one of them a picture's too
    for (const fs::path& track : tracks) {
        const AudioSamples sound = DecodeAudioFile(track.string());
        EXPECT_GT(sound.seconds(), 2 * 2.0) << track; // the sound player fades a track in over 2 s
        EXPECT_GT(CrossingSpread(sound), 0.5) << track;
    }
    // The measure tells: a steady tone crosses zero at an even pace.
    AudioSamples tone;
    for (int i = 0; i < AudioFormat::kSampleRate; ++i)
        tone.interleaved.insert(tone.interleaved.end(), AudioFormat::kChannels,
                                std::sin(2 * 3.14159265f * 440 * float(i) / AudioFormat::kSampleRate));
    EXPECT_LT(CrossingSpread(tone), 0.05);
}

TEST(DemoContent, TheFilmHasASoundTrackAndIsAsWideAsAPhoneHeldSideways) {
    const std::string film = (kPack / "videos/calendar.mp4").string();
    VideoDecoder picture(film);
    EXPECT_NEAR(double(picture.width()) / picture.height(), 16.0 / 9, 0.01);
    const AudioSamples sound = DecodeAudioFile(film);
    EXPECT_NEAR(sound.seconds(), picture.length(), 0.2);
    float loudest = 0;
    for (const float sample : sound.interleaved) loudest = std::max(loudest, std::abs(sample));
    EXPECT_GT(loudest, 0.1f);
}

} // namespace
