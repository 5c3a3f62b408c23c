// Milliseconds per 640x480 frame (the Time column), side by side: a plain pipeline
// that matches every reference on every frame, and the tracker with libraries of 8,
// 100 and 1,000 references (the argument): a search frame (nothing followed, a full
// detection), a following frame, and a mixed run at a camera's 30 frames per second
// with the page entering and leaving (mean in Time; p95 and the share of frames with
// a detection applied as counters). Then the time to load the 1,000-reference library
// from its feature cache, and its memory.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include <benchmark/benchmark.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include "GeneratedLibrary.h"
#include "SyntheticScene.h"
#include "platform/vision/ImageTracker.h"
#include "platform/vision/ReferenceIndex.h"

namespace {

using namespace Zelvane::Platform::Vision;

// The goal is stated for one core, so OpenCV gets one thread; a background detection
// has its own.
const int kOneCore = (cv::setNumThreads(1), 0);

constexpr int kShown = 5; // in every library
constexpr double kFps = 30;

struct Setup {
    Testing::SyntheticScene scene{{640, 480}};
    std::map<int, std::shared_ptr<ReferenceLibrary>> libraries;
    std::vector<cv::Mat> frames; // the picture gliding across the view
    std::vector<cv::Mat> mixed;  // entering from the left, held, leaving to the right, then nothing

    Setup() {
        for (int size : {8, 100, 1000})
            libraries[size] = Testing::GeneratedLibrary(ZELVANE_BENCH_DATA_DIR "/library-1000", size);
        const cv::Mat picture = Testing::GeneratedPicture(kShown);
        for (int i = 0; i < 60; ++i) {
            cv::Mat frame = scene.Background(11);
            scene.Draw(
                frame, picture, 0.2,
                {.scale = 0.6, .roll = 0.3 * i, .tiltY = 10 + 0.3 * i, .centre = {0.4 + 0.004 * i, 0.5}}, i);
            Testing::SyntheticScene::Degrade(frame, {.noiseSigma = 2}, i);
            frames.push_back(frame);
        }
        for (int i = 0; i < 120; ++i) {
            cv::Mat frame = scene.Background(12);
            if (i < 90)
                scene.Draw(frame, picture, 0.2,
                           {.scale = 0.5, .tiltY = 15, .centre = {-0.3 + i * 0.018, 0.5}}, i);
            Testing::SyntheticScene::Degrade(frame, {.noiseSigma = 2}, i);
            mixed.push_back(frame);
        }
    }
};

const Setup& Shared() {
    static const Setup setup;
    return setup;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(values.size() * share))];
}

// The plain pipeline: ORB, brute-force matching, ratio test and a RANSAC homography
// against every picture on every frame, with nothing carried between frames.
void Baseline(benchmark::State& state) {
    const Setup& setup = Shared();
    const auto& library = *setup.libraries.at(int(state.range(0)));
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
        for (const ReferencePicture& reference : library.pictures()) {
            std::vector<std::vector<cv::DMatch>> matches;
            matcher.knnMatch(descriptors, reference.descriptors, matches, 2);
            std::vector<cv::Point2f> from, to;
            for (const auto& pair : matches) {
                if (pair.size() < 2 || pair[0].distance >= 0.8f * pair[1].distance) continue;
                from.push_back(reference.Point(std::size_t(pair[0].trainIdx)));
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

// Every frame a full detection: what a frame costs while no page is followed.
void Search(benchmark::State& state) {
    const Setup& setup = Shared();
    TrackerSettings settings;
    settings.follow = false;
    ImageTracker tracker(setup.libraries.at(int(state.range(0))), setup.scene.intrinsics(), settings);
    std::size_t i = 0;
    long frames = 0, found = 0;
    for (auto _ : state) {
        tracker.Process(setup.frames[i++ % setup.frames.size()], double(frames++) / kFps);
        found += !tracker.pictures().empty() && tracker.pictures()[0].inView;
    }
    state.counters["recognised"] = double(found) / std::max(1L, frames);
}

// Following alone: detections are pushed out of the measured range.
void Following(benchmark::State& state) {
    const Setup& setup = Shared();
    TrackerSettings settings;
    settings.detectionInterval = 1 << 30;
    const auto& library = setup.libraries.at(int(state.range(0)));
    auto tracker = std::make_unique<ImageTracker>(library, setup.scene.intrinsics(), settings);
    tracker->Process(setup.frames[0], 0);
    std::size_t i = 1;
    long frames = 0;
    std::vector<double> costs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tracker->Process(setup.frames[i], double(++frames) / kFps);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        costs.push_back(seconds * 1000);
        i = i + 1 < setup.frames.size() ? i + 1 : 1;
        if (i == 1) {
            state.PauseTiming();
            tracker = std::make_unique<ImageTracker>(library, setup.scene.intrinsics(), settings);
            tracker->Process(setup.frames[0], 0);
            state.ResumeTiming();
        }
    }
    state.counters["p95_ms"] = Percentile(costs, 0.95);
}

// The app's way: frames at 30 per second, detection in the background, the page
// entering, held, leaving. Time is the frame thread's own.
void Mixed(benchmark::State& state) {
    const Setup& setup = Shared();
    TrackerSettings settings;
    settings.detectInBackground = true;
    const auto& library = setup.libraries.at(int(state.range(0)));
    auto tracker = std::make_unique<ImageTracker>(library, setup.scene.intrinsics(), settings);
    std::vector<double> costs;
    long frames = 0, detected = 0, shown = 0;
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::size_t i = frames % setup.mixed.size();
        if (i == 0 && frames > 0)
            tracker = std::make_unique<ImageTracker>(library, setup.scene.intrinsics(), settings);
        std::this_thread::sleep_until(next);
        next += std::chrono::microseconds(std::int64_t(1e6 / kFps));
        const auto start = std::chrono::steady_clock::now();
        tracker->Process(setup.mixed[i], double(frames) / kFps);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        costs.push_back(seconds * 1000);
        detected += tracker->lastFrameDetected();
        shown += i < 90 && !tracker->pictures().empty() && tracker->pictures()[0].inView;
        ++frames;
    }
    state.counters["p95_ms"] = Percentile(costs, 0.95);
    state.counters["max_ms"] = Percentile(costs, 1);
    state.counters["detected"] = double(detected) / std::max(1L, frames);
    state.counters["shown"] = double(shown) / std::max(1L, frames * 90 / 120);
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// The 1,000-reference library read from its feature cache (written by the setup), index included.
void LoadLibrary(benchmark::State& state) {
    Shared();
    long grown = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const long before = ResidentBytes();
        const auto library = Testing::GeneratedLibrary(ZELVANE_BENCH_DATA_DIR "/library-1000", 1000);
        library->index();
        grown = ResidentBytes() - before;
        bytes = library->MemoryBytes();
    }
    state.counters["rss_MB"] = double(grown) / (1 << 20);
    state.counters["held_MB"] = double(bytes) / (1 << 20);
}

BENCHMARK(Baseline)->Arg(8)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(Search)->Arg(8)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Following)->Arg(8)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Mixed)->Arg(8)->Arg(100)->Arg(1000)->Iterations(360)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(LoadLibrary)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
