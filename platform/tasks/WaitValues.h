#pragma once
// What a resumable task hands the engine at each step besides "next frame"
// (an empty value): a wait in scaled or real seconds.

namespace Zelvane::Platform {

// Resumes at the first task pass at least `seconds` of scaled time later.
struct WaitForSeconds {
    float seconds = 0;
};

// Resumes at the first task pass at least `seconds` of real (unscaled) time later.
struct WaitForSecondsRealtime {
    float seconds = 0;
};

} // namespace Zelvane::Platform
