// Milliseconds per 640x480 frame (the Time column): the tracker detecting, following, and mixed as it
// runs on a moving picture, next to a plain pipeline that detects on every frame.
#include <benchmark/benchmark.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "SyntheticScene.h"
#include "platform/vision/ImageTracker.h"

namespace {

using namespace Zelvane::Platform::Vision;

// The goal is stated for one core, so OpenCV gets one thread.
const int kOneCore = (cv::setNumThreads(1), 0);

const char* const kPictures[] = {"embankment", "bridge", "market", "tower"};

struct Setup {
    Testing::SyntheticScene scene{{640, 480}};
    std::shared_ptr<ReferenceLibrary> library = std::make_shared<ReferenceLibrary>();
    std::vector<cv::Mat> frames; // a picture gliding across the view

    Setup() {
        const std::string images = std::string(ZELVANE_SOURCE_DIR) + "/content/demo/images/";
        for (const char* name : kPictures) library->Add(name, images + name + ".png", 0.3f);
        const cv::Mat picture = cv::imread(images + "bridge.png");
        for (int i = 0; i < 60; ++i) {
            cv::Mat frame = scene.Background(11);
            scene.Draw(
                frame, picture, 0.3,
                {.scale = 0.6, .roll = 0.3 * i, .tiltY = 10 + 0.3 * i, .centre = {0.4 + 0.004 * i, 0.5}}, i);
            Testing::SyntheticScene::Degrade(frame, {.noiseSigma = 2}, i);
            frames.push_back(frame);
        }
    }
};

const Setup& Shared() {
    static const Setup setup;
    return setup;
}

void RunTracker(benchmark::State& state, TrackerSettings settings) {
    const Setup& setup = Shared();
    ImageTracker tracker(setup.library, setup.scene.intrinsics(), settings);
    std::size_t i = 0;
    long detections = 0, frames = 0;
    for (auto _ : state) {
        tracker.Process(setup.frames[i % setup.frames.size()], double(frames) / 30);
        detections += tracker.lastFrameDetected();
        ++frames;
        ++i;
        // Back to the start is a jump; follow it like a cut in the video.
        if (i % setup.frames.size() == 0)
            tracker = ImageTracker(setup.library, setup.scene.intrinsics(), settings);
    }
    state.counters["detected"] = double(detections) / std::max(1L, frames);
}

void TrackerDetectionEveryFrame(benchmark::State& state) {
    TrackerSettings settings;
    settings.follow = false;
    RunTracker(state, settings);
}

void TrackerMixed(benchmark::State& state) { RunTracker(state, {}); }

// Following alone: detections are pushed out of the measured range.
void TrackerFollowing(benchmark::State& state) {
    TrackerSettings settings;
    settings.detectionInterval = 1 << 30;
    const Setup& setup = Shared();
    ImageTracker tracker(setup.library, setup.scene.intrinsics(), settings);
    tracker.Process(setup.frames[0], 0);
    std::size_t i = 1;
    long frames = 0;
    for (auto _ : state) {
        tracker.Process(setup.frames[i], double(++frames) / 30);
        i = i + 1 < setup.frames.size() ? i + 1 : 1;
        if (i == 1) {
            state.PauseTiming();
            tracker = ImageTracker(setup.library, setup.scene.intrinsics(), settings);
            tracker.Process(setup.frames[0], 0);
            state.ResumeTiming();
        }
    }
}

// The plain pipeline: ORB, brute-force matching, ratio test and a RANSAC homography
// against every picture on every frame, with nothing carried between frames.
void BaselineEveryFrame(benchmark::State& state) {
    const Setup& setup = Shared();
    auto orb = cv::ORB::create(1000);
    cv::BFMatcher matcher(cv::NORM_HAMMING);
    std::size_t i = 0;
    long frames = 0, found = 0;
    for (auto _ : state) {
        cv::Mat gray;
        cv::cvtColor(setup.frames[i++ % setup.frames.size()], gray, cv::COLOR_BGR2GRAY);
        std::vector<cv::KeyPoint> keypoints;
        cv::Mat descriptors;
        orb->detectAndCompute(gray, cv::noArray(), keypoints, descriptors);
        for (const ReferencePicture& reference : setup.library->pictures()) {
            std::vector<std::vector<cv::DMatch>> matches;
            matcher.knnMatch(descriptors, reference.descriptors, matches, 2);
            std::vector<cv::Point2f> from, to;
            for (const auto& pair : matches) {
                if (pair.size() < 2 || pair[0].distance >= 0.8f * pair[1].distance) continue;
                from.push_back(reference.keypoints[pair[0].trainIdx].pt);
                to.push_back(keypoints[pair[0].queryIdx].pt);
            }
            if (from.size() < 15) continue;
            std::vector<unsigned char> inliers;
            const cv::Mat h = cv::findHomography(from, to, cv::RANSAC, 4.0, inliers);
            found += !h.empty() && cv::countNonZero(inliers) >= 15;
        }
        ++frames;
    }
    state.counters["recognised"] = double(found) / std::max(1L, frames);
}

BENCHMARK(BaselineEveryFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(TrackerDetectionEveryFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(TrackerFollowing)->Unit(benchmark::kMillisecond);
BENCHMARK(TrackerMixed)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
