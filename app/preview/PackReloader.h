#pragma once
// Live editing in the preview: watches the content pack's files and, when one
// changes (a scene file, the texts, an image, a data file), loads the pack again
// and reopens the scene on show from it. A pack that no longer loads keeps the
// scene on show and says why, in the timeline and (through the caller) on screen,
// until an edit mends it.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content/ContentPack.h"
#include "app/session/AppSession.h"

namespace Zelvane::App {

class PackReloader {
public:
    using Clock = std::chrono::steady_clock;
    // How often the files are looked at; a change is loaded once the files have stood still
    // for one look, so a file caught half written is not read.
    static constexpr std::chrono::milliseconds kLookEvery{200};

    explicit PackReloader(AppSession& session);

    struct Reload {
        std::vector<std::string> changed; // relative to the pack
        std::optional<std::string>
            fault;              // why the pack no longer loads (every problem); none when it reloaded
        std::string shortFault; // its first problem, the file named within the pack, for the screen
    };

    // Looks at the files when it is time; returns what a reload did, or none.
    std::optional<Reload> Poll(Clock::time_point now);

private:
    using Stamps = std::map<std::filesystem::path, std::filesystem::file_time_type>;
    Stamps Look() const;
    Reload Load(std::vector<std::string> changed);

    AppSession& _session;
    std::filesystem::path _root;
    Stamps _loaded;              // the files as the pack in use was read
    std::optional<Stamps> _seen; // a change seen at the last look, waiting to stand still
    Clock::time_point _nextLook;
};

} // namespace Zelvane::App
