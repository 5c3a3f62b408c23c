/*
 * Smooths one value in two low-pass stages: the speed is filtered first, and its size then sets
 * the cutoff used on the value, so each call depends on the sample before it.
 */
#include "platform/vision/OneEuroFilter.h"

#include <cmath>
#include <numbers>

namespace Zelvane::Platform::Vision {

namespace {

// Weight given to the new sample: a 1 Hz cutoff has tau of about 0.159 s, so a step of 1/30 s
// yields about 0.17.
double Alpha(double cutoff, double dt) {
    const double tau = 1.0 / (2 * std::numbers::pi * cutoff);
    return 1.0 / (1.0 + tau / dt);
}

} // namespace

double OneEuroFilter::Filter(double value, double timestamp) {
    const double dt = timestamp - _timestamp;
    // A first sample, or a clock that did not advance, cannot give a speed.
    if (!_started || !(dt > 0)) {
        if (!_started) {
            _value = value;
            _derivative = 0;
        }
        _started = true;
        _timestamp = timestamp;
        return _value;
    }
    const double rawDerivative = (value - _value) / dt;
    _derivative += Alpha(_derivativeCutoff, dt) * (rawDerivative - _derivative);
    const double cutoff = _minCutoff + _beta * std::abs(_derivative);
    _value += Alpha(cutoff, dt) * (value - _value);
    _timestamp = timestamp;
    return _value;
}

} // namespace Zelvane::Platform::Vision
