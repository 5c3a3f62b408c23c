// The browser tests' camera: a film (YUV4MPEG2, as Chromium's fake camera reads
// it) of a calendar page held before the camera on a cluttered background, first
// facing it, then tilted away and back, as the vision tests draw their frames.
// With --grey the page is printed in grey only, so whatever colour the app shows
// over it is the app's content, not the print.
//
//   web_camera_feed PAGE.png OUT.y4m [--frames N] [--size WxH] [--grey]

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>

#include <opencv2/imgproc.hpp>

#include "platform/image/ImageDecoder.h"
#include "platform/vision/SyntheticScene.h" // tests/platform/vision

using namespace Zelvane::Platform;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: web_camera_feed PAGE.png OUT.y4m [--frames N] [--size WxH] [--grey]\n";
        return 2;
    }
    int frames = 150, width = 640, height = 480;
    bool grey = false;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        const bool valued = i + 1 < argc;
        if (option == "--grey") {
            grey = true;
        } else if (option == "--frames" && valued && (frames = std::atoi(argv[i + 1])) > 0) {
            ++i;
        } else if (option == "--size" && valued && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
            ++i;
        } else {
            std::cerr << "web_camera_feed: bad option '" << option << "'\n";
            return 2;
        }
    }
    DecodedImage decoded;
    try {
        decoded = ImageDecoder::DecodeFile(argv[1]);
    } catch (const ImageDecodeError& error) {
        std::cerr << "web_camera_feed: " << error.what() << "\n";
        return 1;
    }
    cv::Mat rgba(decoded.height, decoded.width, CV_8UC4, decoded.rgba.data()), page;
    cv::cvtColor(rgba, page, cv::COLOR_RGBA2BGR);
    if (grey) {
        cv::cvtColor(page, page, cv::COLOR_BGR2GRAY);
        cv::cvtColor(page, page, cv::COLOR_GRAY2BGR);
    }

    const Vision::Testing::SyntheticScene scene(cv::Size(width, height));
    std::ofstream out(argv[2], std::ios::binary);
    out << "YUV4MPEG2 W" << width << " H" << height << " F30:1 Ip A1:1 C420jpeg\n";
    const cv::Mat background = scene.Background(7);
    cv::Mat frame, yuv;
    for (int i = 0; i < frames; ++i) {
        // A third of the film facing the camera, then a slow tilt to 30 degrees and back, drifting a little.
        const double t = static_cast<double>(i) / frames;
        const double swing = t < 1.0 / 3 ? 0 : std::sin((t - 1.0 / 3) * 1.5 * std::numbers::pi);
        Vision::Testing::ViewSettings view;
        view.scale = 0.55;
        view.tiltX = 30 * swing;
        view.tiltY = 12 * swing;
        view.roll = 4 * swing;
        view.centre = {0.5 + 0.04 * swing, 0.5 - 0.03 * swing};
        view.noiseSigma = 2;
        frame = background.clone();
        scene.Draw(frame, page, 0.3, view, 100 + static_cast<std::uint64_t>(i));
        Vision::Testing::SyntheticScene::Degrade(frame, view, 200 + static_cast<std::uint64_t>(i));
        cv::cvtColor(frame, yuv, cv::COLOR_BGR2YUV_I420);
        out << "FRAME\n";
        out.write(reinterpret_cast<const char*>(yuv.data), static_cast<std::streamsize>(yuv.total()));
    }
    if (!out) {
        std::cerr << "web_camera_feed: cannot write '" << argv[2] << "'\n";
        return 1;
    }
    return 0;
}
