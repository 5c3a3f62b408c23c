#pragma once
// What `zelvane run` and `zelvane preview` share: the options that set up an app
// session (content pack, data folder, services, camera), the timeline's style
// options, starting the session, and the exit codes of what can go wrong.

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/session/AppSession.h"

namespace CLI {
class App;
}

namespace Zelvane::App {

struct SessionOptions {
    std::optional<std::string> content;
    AppOptions app;
    bool json = false;
    bool quiet = false;
};

// --content, --data-dir, --video-url, --config-url, --config-state, --camera with the
// camera settings; `fovText` says what --fov means.
void AddSessionOptions(CLI::App& app, SessionOptions& options, const std::string& fovText);
// --json and -q.
void AddTimelineOptions(CLI::App& app, SessionOptions& options);

TimelineStyle TimelineStyleOf(const SessionOptions& options, std::ostream& out, bool noColor);

// The session, or UsageError for a malformed address or configuration state.
std::unique_ptr<AppSession> MakeSession(ContentPack& pack, Timeline& timeline, const AppOptions& options);

// Runs `body` and turns what it throws into the message on `err` and the exit code:
// 1 for a bad pack, camera, drawing or output file, 2 for a bad scenario.
int ReportSessionErrors(const std::string& command, std::ostream& err, const std::function<int()>& body);

} // namespace Zelvane::App
