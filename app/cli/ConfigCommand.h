#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "platform/core/WallClock.h"

namespace Zelvane::App {

// `zelvane config [options]`: asks the configuration service the way the app
// does at start-up and prints the properties.
std::unique_ptr<Command> MakeConfigCommand();
// The same with `arguments` as they follow `zelvane config`; returns the process exit code.
int ConfigCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// What `zelvane config` does once its options are read: asks the service at `url` (the deployment's
// when absent) for `state`, with the 700 ms time-out read on `clock` (the system's when empty), and
// prints the properties on `out` or the logged line on `err`. Throws UsageError for a bad url or state.
int AskConfiguration(const std::optional<std::string>& url, const std::optional<std::string>& state,
                     std::ostream& out, std::ostream& err,
                     std::function<Platform::WallClock::TimePoint()> clock);

} // namespace Zelvane::App
