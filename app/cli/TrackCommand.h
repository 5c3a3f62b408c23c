#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/session/AppSession.h"

namespace CLI {
class Option;
}

namespace Zelvane::App {

// `zelvane track SOURCE [options]`: runs the camera tracker over a video file, a
// folder of numbered images or a camera device with the content pack's pictures,
// printing what each frame found and a summary.
std::unique_ptr<Command> MakeTrackCommand();
// The same with `arguments` as they follow `zelvane track`; returns the process exit code.
int TrackCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The camera options both `track` and `run --camera` take (--intrinsics, --fov,
// --fps, --remove-after), declared on `app` and bound to `options`.
std::vector<CLI::Option*> AddCameraOptions(CLI::App& app, CameraOptions& options);

} // namespace Zelvane::App
