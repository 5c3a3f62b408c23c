#pragma once
// Adaptive low-pass filter for one noisy value: strong smoothing while the value
// is still (kills jitter), little while it moves fast (keeps lag low).

namespace Zelvane::Platform::Vision {

class OneEuroFilter {
public:
    // minCutoff in Hz; beta raises the cutoff with speed (units of value per second).
    explicit OneEuroFilter(double minCutoff = 1.0, double beta = 0.0, double derivativeCutoff = 1.0)
        : _minCutoff(minCutoff), _beta(beta), _derivativeCutoff(derivativeCutoff) {}

    double Filter(double value, double timestamp);
    void Reset() { _started = false; }

private:
    double _minCutoff, _beta, _derivativeCutoff;
    bool _started = false;
    double _value = 0, _derivative = 0, _timestamp = 0;
};

} // namespace Zelvane::Platform::Vision
