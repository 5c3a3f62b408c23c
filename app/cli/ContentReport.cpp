/*
 * Writes an HTML report on the pages of a pack, with one annotated PNG for each page that has an
 * alignment image. For each picture in the library, WriteContentReport draws and saves the PNG,
 * then adds a table row with the rating. The index is written last, from the collected rows.
 * Failures to make the folder, save a picture or write the index all surface as
 * std::runtime_error.
 */
#include "app/cli/ContentReport.h"

#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include <opencv2/imgproc.hpp>

#include "platform/render/Image.h"
#include "platform/render/RenderException.h"
#include "platform/vision/PageRating.h"
#include "platform/vision/ReferenceLibrary.h"

namespace Zelvane::App {

namespace {

using Platform::Vision::PageRating;
using Platform::Vision::RecognisableSize;
using Platform::Vision::ReferencePicture;

// Cells along each side of the feature grid, so 64 in all; FeatureCells gets the same number, and
// its result is read row by row.
constexpr int kGrid = 8;

// Escapes text for use between tags or inside double-quoted attributes; "A & <B>" becomes "A &amp;
// &lt;B&gt;". Working byte by byte is fine for UTF-8, whose multi-byte characters contain none of
// these four.
std::string Html(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The picture at its working size, with where its features are and where they are missing.
cv::Mat DrawFeatures(const ReferencePicture& picture, const cv::Mat& gray, double scale) {
    cv::Mat canvas;
    // Channels are in RGB order from here on, so the scalars below read red, green, blue.
    cv::cvtColor(gray, canvas, cv::COLOR_GRAY2RGB);
    const std::vector<int> cells = picture.FeatureCells(kGrid);
    cv::Mat shade = canvas.clone();
    // Tints the cells with fewer than two features. Edges are computed by multiplying before
    // dividing, so cells meet without gaps when the size is no multiple of 8: at 100 columns the
    // first covers 0 to 11 and the second 12 to 24. The -1 is there because the rectangle includes
    // its far corner.
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            if (cells[std::size_t(y) * kGrid + std::size_t(x)] < 2)
                cv::rectangle(shade, {x * canvas.cols / kGrid, y * canvas.rows / kGrid},
                              {(x + 1) * canvas.cols / kGrid - 1, (y + 1) * canvas.rows / kGrid - 1},
                              cv::Scalar(230, 40, 40), cv::FILLED);
    // Untinted pixels are equal in both images and keep their value; in a tinted cell, gray 110
    // gets a red of 0.45 * 230 + 0.55 * 110 = 164. The marks are drawn after this so that they
    // stay unblended.
    cv::addWeighted(shade, 0.45, canvas, 0.55, 0, canvas);
    // Points are in the picture's own coordinates, and scale brings them to the working size: at
    // 0.5, (200, 100) is drawn at (100, 50).
    for (std::size_t i = 0; i < picture.features(); ++i)
        cv::circle(canvas, picture.Point(i) * float(scale), 2, cv::Scalar(40, 220, 60), cv::FILLED,
                   cv::LINE_AA);
    for (const cv::Point2f& corner : picture.Corners())
        cv::circle(canvas, corner * float(scale), 3, cv::Scalar(250, 210, 40), 1, cv::LINE_AA);
    return canvas;
}

void SaveRgb(const cv::Mat& rgb, const std::filesystem::path& file) {
    Platform::Render::Image image{rgb.cols, rgb.rows, {}};
    cv::Mat rgba;
    cv::cvtColor(rgb, rgba, cv::COLOR_RGB2RGBA);
    // cvtColor has just allocated rgba, so its rows lie without padding and can be copied as one
    // block of four bytes per pixel.
    image.rgba.assign(rgba.data, rgba.data + rgba.total() * 4);
    try {
        Platform::Render::SavePng(image, file.string());
    } catch (const Platform::Render::RenderException& error) {
        throw std::runtime_error(error.what());
    }
}

std::string Reach(const PageRating& rating, const ReferencePicture& picture) {
    return rating.recognisedFrom ? rating.recognisedFrom->Describe(picture.widthMetres) : "not recognised";
}

} // namespace

// Returns the PNG path by picture name; pictures without an alignment image are absent, and of two
// with the same name the later one stays. Ratings are matched to pictures by index, so there must
// be one for each picture, in library order.
std::map<std::string, std::filesystem::path>
WriteContentReport(const std::filesystem::path& folder, const std::string& packName,
                   const std::shared_ptr<const Platform::Vision::ReferenceLibrary>& library,
                   const std::vector<PageRating>& ratings) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error(folder.string() + ": cannot be made (" + error.message() + ")");
    std::map<std::string, std::filesystem::path> pages;
    std::ostringstream rows;
    const auto& pictures = library->pictures();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const ReferencePicture& picture = pictures[i];
        const PageRating& rating = ratings[i];
        // Named by position, counting from 1, so a picture's name never has to be a valid file
        // name.
        const std::string file = "page-" + std::to_string(i + 1) + ".png";
        const auto alignment = library->Alignment(i);
        if (!alignment.gray.empty()) {
            SaveRgb(DrawFeatures(picture, alignment.gray, alignment.scale), folder / file);
            pages[picture.name] = folder / file;
        }
        rows << "<tr><td>" << (alignment.gray.empty() ? "" : "<img src=\"" + file + "\" width=\"320\">")
             << "</td><td><b>" << Html(picture.name) << "</b><br>" << picture.size.width << "&times;"
             << picture.size.height << " px, " << std::lround(100 * picture.widthMetres) << " cm wide, "
             << picture.features() << " features</td><td>" << rating.trackability << "</td><td>"
             << Html(Reach(rating, picture)) << "</td><td><ul>";
        for (const std::string& reason : rating.reasons) rows << "<li>" << Html(reason) << "</li>";
        // The entries of alike are indexes into the library's pictures, not names.
        for (std::size_t other : rating.alike)
            rows << "<li>too alike to tell from " << Html(pictures[other].name) << "</li>";
        rows << "</ul></td></tr>\n";
    }
    std::ofstream html(folder / "index.html", std::ios::trunc);
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << Html(packName)
         << ": pages</title>\n<style>body{font-family:sans-serif}td{vertical-align:top;padding:6px;"
            "border-bottom:1px solid #ccc}</style></head><body>\n<h1>"
         << Html(packName) << "</h1>\n<p>Green: features the camera matches; red cells: none there; yellow: "
         << "corners the outline is aligned on. Trackability is 0&ndash;100; below "
         << Platform::Vision::ReferenceLibrary::kTrackabilityWarning
         << " a page is missed or lost often.</p>\n"
         << "<table><tr><th>page</th><th>picture</th><th>trackability</th><th>smallest recognised</th>"
            "<th>why it may be missed</th></tr>\n"
         << rows.str() << "</table></body></html>\n";
    // Writes to a stream that failed to open do nothing and leave it failed, so this one test
    // covers the opening too.
    if (!html) throw std::runtime_error((folder / "index.html").string() + ": cannot be written");
    return pages;
}

} // namespace Zelvane::App
