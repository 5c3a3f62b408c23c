#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/AppSession.h"

namespace Zelvane::App {

class CommandLine;

// `zelvane track SOURCE [options]`: runs the camera tracker over a video file, a
// folder of numbered images or a camera device with the content pack's pictures,
// printing what each frame found and a summary; returns the process exit code.
int TrackCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
extern const char* const kTrackUsage;

// The camera options both `track` and `run --camera` take (--intrinsics, --fov,
// --fps, --remove-after); throws UsageError for a value that is not a positive number.
CameraOptions CameraOptionsFrom(const CommandLine& line);
// Their flags, for the CommandLine of a command that takes them.
extern const char* const kCameraOptionFlags[4];

} // namespace Zelvane::App
