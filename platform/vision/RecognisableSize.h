#pragma once
// How small a printed picture may appear in a camera frame and still be recognised,
// found by trying: the picture is shown to a tracker at shrinking sizes, facing the
// camera with a slight tilt, on a plain background with a camera's noise.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/vision/ReferenceLibrary.h"

namespace Zelvane::Platform::Vision {

struct RecognisableSize {
    // The frame the sizes are stated for, and the widths tried, largest first.
    static constexpr int kFrameWidth = 640, kFrameHeight = 480;
    static constexpr int kWidths[] = {480, 400, 330, 270, 220, 180, 150, 120, 100, 80, 64};
    // A phone held at reading distance, with a typical 60-degree field of view.
    static constexpr double kTypicalDistanceMetres = 0.4, kFieldOfViewDegrees = 60;

    int widthPixels =
        0; // smallest width tried at which it was recognised, taken to hold for every larger one

    // The printed width in centimetres the picture needs at the typical distance.
    double PrintWidthCentimetres() const;
    // How far away a print `widthMetres` wide is still recognised.
    double FarthestMetres(double widthMetres) const;
    // "N px of a 640 px frame: at 40 cm a print from X cm wide, this one up to Y m away".
    std::string Describe(double widthMetres) const;

    // Nothing when the picture is not recognised even at the largest size.
    static std::optional<RecognisableSize> Find(const std::shared_ptr<const ReferenceLibrary>& library,
                                                std::size_t picture);
};

} // namespace Zelvane::Platform::Vision
