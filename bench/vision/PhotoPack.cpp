/*
 * Builds a content pack of JPEG pages from installed photos. PhotoPack asks PhotoPages for the
 * images, which takes the folder from PhotoFolder, reads the photos there, cuts each into
 * overlapping crops and passes every crop through Fitted. The order of pages is fixed, so a
 * smaller count gives the first pages of a larger one.
 */
#include "PhotoPack.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace Zelvane::Bench {

namespace {

// Photographs (no drawings, charts or calibration boards).
const char* const kPhotos[] = {"aero1.jpg",        "aero3.jpg",       "aloeL.jpg",        "apple.jpg",
                               "baboon.jpg",       "basketball1.png", "board.jpg",        "building.jpg",
                               "butterfly.jpg",    "chicky_512.png",  "ela_original.jpg", "fruits.jpg",
                               "graf1.png",        "graf3.png",       "HappyFish.jpg",    "home.jpg",
                               "leuvenA.jpg",      "leuvenB.jpg",     "messi5.jpg",       "orange.jpg",
                               "rubberwhale1.png", "smarties.png",    "squirrel_cls.jpg", "starry_night.jpg",
                               "stuff.jpg",        "box_in_scene.png"};

constexpr int kSide = 640;

cv::Mat Fitted(const cv::Mat& image) {
    const double scale = double(kSide) / std::max(image.cols, image.rows);
    cv::Mat out;
    // Averaging suits shrinking, cubic enlarging. 1280x960 gives scale 0.5 and 640x480; the floor
    // of 1 keeps a very thin image from reaching a zero side.
    cv::resize(image, out, {std::max(1, int(image.cols * scale)), std::max(1, int(image.rows * scale))}, 0, 0,
               scale < 1 ? cv::INTER_AREA : cv::INTER_CUBIC);
    return out;
}

} // namespace

std::filesystem::path PhotoFolder() {
    const std::filesystem::path folder = "/usr/share/doc/opencv-doc/examples/data";
    // Only the first photo is probed, so others may still be absent.
    return std::filesystem::exists(folder / kPhotos[0]) ? folder : std::filesystem::path();
}

std::vector<cv::Mat> PhotoPages(int count) {
    const std::filesystem::path folder = PhotoFolder();
    if (folder.empty())
        throw std::runtime_error("the photos of Debian's opencv-doc package are not installed");
    std::vector<cv::Mat> photos;
    for (const char* name : kPhotos) {
        cv::Mat photo = cv::imread((folder / name).string());
        // imread returns an empty matrix for a file it cannot read; skipping it moves later pages
        // forward.
        if (!photo.empty()) photos.push_back(photo);
    }
    // Crops from the whole photo down to a quarter of its area, on a grid, then their mirror
    // images: a mirrored page has other features, a page turned half round would not.
    std::vector<cv::Mat> pages;
    const double shares[] = {1.0, 0.75, 0.6, 0.5, 0.42};
    for (bool mirrored : {false, true})
        for (int level = 0; level < int(std::size(shares)); ++level)
            for (const cv::Mat& photo : photos)
                for (int gy = 0; gy <= level; ++gy)
                    for (int gx = 0; gx <= level; ++gx) {
                        if (int(pages.size()) == count) return pages;
                        const cv::Size crop(int(photo.cols * shares[level]), int(photo.rows * shares[level]));
                        // Spreads level + 1 crops evenly from edge to edge: at level 2 a 1000 px
                        // width leaves 400 px beside a 600 px crop, so x is 0, 200, 400. Level 0
                        // has no step and would divide by zero.
                        const int x = level ? (photo.cols - crop.width) * gx / level : 0;
                        const int y = level ? (photo.rows - crop.height) * gy / level : 0;
                        // The crop is a view into the photo's pixels; Fitted writes a new matrix,
                        // so the flip in place below leaves the photo intact.
                        cv::Mat page = Fitted(photo(cv::Rect({x, y}, crop)));
                        if (mirrored) cv::flip(page, page, 1);
                        pages.push_back(page);
                    }
    if (int(pages.size()) < count) throw std::runtime_error("not enough photos for " + std::to_string(count));
    return pages;
}

std::filesystem::path PhotoPack(const std::filesystem::path& folder, int count) {
    // This file is renamed into place last, so its presence marks a finished pack. An existing
    // pack is returned whatever its count.
    if (std::filesystem::exists(folder / "targets.yaml")) return folder;
    std::filesystem::create_directories(folder / "images");
    std::ofstream(folder / "pack.yaml") << "name: Photos " << count << "\n";
    std::ofstream(folder / "artists.yaml") << "artists: []\n";
    std::ofstream(folder / "pictures.yaml") << "pictures: []\n";
    std::ofstream(folder / "content-map.yaml") << "entries: []\n";
    std::ofstream targets(folder / "targets.yaml.partial");
    targets << "targets:\n";
    // Throws if there are too few pages, leaving only the partial list, so the next call starts
    // over.
    const std::vector<cv::Mat> pages = PhotoPages(count);
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "page-%04d", i + 1);
        if (!cv::imwrite((folder / "images" / (std::string(name) + ".jpg")).string(), pages[i],
                         {cv::IMWRITE_JPEG_QUALITY, 90}))
            throw std::runtime_error("cannot write the pages into " + folder.string());
        targets << "  - name: " << name << "\n    image: images/" << name << ".jpg\n    size: 0.3\n";
    }
    // Flushes the list before the rename makes it count as complete.
    targets.close();
    std::filesystem::rename(folder / "targets.yaml.partial", folder / "targets.yaml");
    return folder;
}

} // namespace Zelvane::Bench
