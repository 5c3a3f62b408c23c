/*
 * Builds pinhole camera parameters from a field of view or a settings file, and carries them over
 * to turned frames. Load hands a file that holds only hfov to FromFieldOfView, so both ways share
 * its checks and its centre. Input that cannot be used throws VisionException.
 */
#include "platform/vision/CameraIntrinsics.h"

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

CameraIntrinsics CameraIntrinsics::FromFieldOfView(cv::Size frame, double horizontalDegrees) {
    if (frame.width <= 0 || frame.height <= 0) throw VisionException("Camera intrinsics need a frame size");
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(horizontalDegrees > 1 && horizontalDegrees < 179))
        throw VisionException("Field of view must be between 1 and 179 degrees, got " +
                              std::to_string(horizontalDegrees));
    // Dividing by 360 gives half the angle in radians: 640 pixels at 90 degrees make 320 /
    // tan(45°) = 320.
    const double f = frame.width / 2.0 / std::tan(horizontalDegrees * std::numbers::pi / 360.0);
    // Pixel centres lie at whole numbers, so the middle of 640 columns, 0 to 639, is 319.5.
    return {f, f, (frame.width - 1) / 2.0, (frame.height - 1) / 2.0};
}

CameraIntrinsics CameraIntrinsics::Load(const std::filesystem::path& file, cv::Size frame) {
    std::ifstream in(file);
    if (!in) throw VisionException("Cannot read camera intrinsics file '" + file.string() + "'");
    std::map<std::string, double> values;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string name;
        if (!(words >> name)) continue;
        double value = 0;
        // A second word after the number makes the line an error.
        std::string rest;
        if (!(words >> value) || (words >> rest) || !std::isfinite(value))
            throw VisionException(file.string() + ":" + std::to_string(number) + ": expected `" + name +
                                  " <number>`");
        if (name != "fx" && name != "fy" && name != "cx" && name != "cy" && name != "hfov")
            throw VisionException(file.string() + ":" + std::to_string(number) + ": unknown setting '" +
                                  name + "'");
        // A name given twice keeps its last value.
        values[name] = value;
    }
    if (values.contains("hfov") && values.size() == 1) return FromFieldOfView(frame, values["hfov"]);
    for (const char* name : {"fx", "fy", "cx", "cy"})
        if (!values.contains(name))
            throw VisionException(file.string() + ": missing '" + name +
                                  "' (give fx, fy, cx, cy or hfov alone)");
    if (values["fx"] <= 0 || values["fy"] <= 0)
        throw VisionException(file.string() + ": focal lengths must be positive");
    return {values["fx"], values["fy"], values["cx"], values["cy"]};
}

CameraIntrinsics CameraIntrinsics::Rotated(int degrees, cv::Size frame) const {
    // A pixel (u, v) goes to (h - 1 - v, u) by a quarter turn clockwise, to (w - 1 - u, h - 1 - v) by a half.
    const double right = frame.width - 1, bottom = frame.height - 1;
    switch (degrees) {
    case 90:
        // The axes swap, and so do the focal lengths. In a 640 x 480 frame, measured before the
        // turn, the centre (300, 200) goes to (279, 300).
        return {fy, fx, bottom - cy, cx};
    case 180:
        return {fx, fy, right - cx, bottom - cy};
    case 270:
        return {fy, fx, cy, right - cx};
    default:
        // Any other angle, 0 included, leaves the values unchanged.
        return *this;
    }
}

} // namespace Zelvane::Platform::Vision
