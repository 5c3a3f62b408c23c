#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Zelvane::App {

// `zelvane track SOURCE [options]`: runs the camera tracker over a video file, a
// folder of numbered images or a camera device with the content pack's pictures,
// printing what each frame found and a summary; returns the process exit code.
int TrackCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
extern const char* const kTrackUsage;

} // namespace Zelvane::App
