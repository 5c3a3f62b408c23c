#pragma once
// How `zelvane` help reads: "Usage: zelvane run SCENARIO [options]", the
// command's description, then its arguments, options and footer as CLI11
// generates them from the command's definitions. A command's own help shows its
// long description; the command list shows each command's one-line summary.

#include <map>
#include <memory>
#include <string>

namespace CLI {
class App;
class FormatterBase;
} // namespace CLI

namespace Zelvane::App {

using HelpDescriptions = std::map<const CLI::App*, std::string>;

// `descriptions` holds the long description of each command; filled as the commands are defined.
std::shared_ptr<CLI::FormatterBase> MakeHelpFormatter(std::shared_ptr<const HelpDescriptions> descriptions);

} // namespace Zelvane::App
