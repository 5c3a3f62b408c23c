#include "app/cli/ContentCheckCommand.h"

#include <algorithm>

#include "app/AppSession.h"
#include "app/cli/CommandLine.h"
#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::App {

const char* const kContentCheckUsage = R"(Usage: zelvane content check [DIR]

Reads a content pack (default: the bundled demo calendar) the way the app does
and prints what it holds: pictures, reference names with their templates,
templates with their components, printed targets with how well the camera can
track each (0-100, with a warning on stderr for a poor one), the legacy menu's
tables and the poems. A bad pack gets every problem found, one per line as
FILE:LINE: field 'PATH': problem, and exit code 1.

Options:
  -h, --help      show this help
)";

namespace {

void Describe(const ContentPack& pack, std::ostream& out, std::ostream& err) {
    out << "content pack \"" << pack.name << "\" in " << pack.root.string() << "\n";
    out << "  " << pack.artists.size() << " artists, " << pack.pictures.size() << " pictures:\n";
    for (const auto& [id, picture] : pack.picturesById) {
        const std::string artist =
            picture->Artist ? picture->Artist->FirstName +
                                  (picture->Artist->LastName.empty() ? "" : " " + picture->Artist->LastName)
                            : "?";
        out << "    " << id << ": \"" << picture->Headline << "\" by " << artist
            << (picture->hideInfo ? " (panel hidden)" : "") << "\n";
    }
    const auto& entries = pack.contentMap.entries;
    out << "  " << (entries ? entries->size() : 0) << " reference images:\n";
    if (entries) {
        for (const auto& entry : *entries) {
            if (!entry) continue;
            out << "    " << entry->ReferenceImageName << " -> "
                << (entry->ContentTemplate ? "template " + entry->ContentTemplate->name
                                           : std::string("no content (recognised with a warning)"))
                << (entry->Picture ? ", picture \"" + entry->Picture->Headline + "\""
                                   : std::string(", no picture"))
                << "\n";
        }
    }
    out << "  " << pack.templates.size() << " templates:\n";
    for (const auto& [name, recipe] : pack.templates) out << "    " << name << "\n";
    out << "  " << pack.targets.size() << " printed targets:\n";
    const auto references = LoadReferencePictures(
        pack, std::nullopt, [&err](const std::string& warning) { err << "warning: " << warning << "\n"; });
    const auto& pictures = references->pictures();
    for (const auto& target : pack.targets) {
        const auto reference = std::find_if(pictures.begin(), pictures.end(), [&](const auto& picture) {
            return picture.name == target.TargetName;
        });
        out << "    " << target.TargetName << " (" << target.TargetSize << " m wide"
            << (target.Image ? ", " + std::to_string(target.Image->width) + "x" +
                                   std::to_string(target.Image->height) + " image"
                             : "")
            << (reference != pictures.end() ? ", trackability " + std::to_string(reference->trackability)
                                            : std::string())
            << ")\n";
    }
    out << "  legacy table: " << pack.calendar.Pictures.size() << " entries\n";
    if (pack.legacy) {
        out << "  legacy menu: " << pack.legacy->menu.titlesRu.size() << " pictures, "
            << pack.legacy->menu.descriptionsRu.size() << " described, " << pack.legacy->labels.size()
            << " label groups, " << pack.legacy->portraits.size() << " portraits\n";
        out << "  poems: " << pack.legacy->poems.size() << "\n";
    } else {
        out << "  legacy menu: none\n";
    }
}

} // namespace

int ContentCheckCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    try {
        const CommandLine line(arguments, {}, {"--help", "-h"});
        if (line.Has("--help") || line.Has("-h")) {
            out << kContentCheckUsage;
            return 0;
        }
        if (line.positional().size() > 1) throw UsageError("content check takes at most one folder");
        const std::string folder =
            line.positional().empty() ? DefaultContentFolder().string() : line.positional().front();
        const auto pack = ContentPackLoader().Load(folder);
        Describe(*pack, out, err);
        out << "no problems found\n";
        return 0;
    } catch (const UsageError& error) {
        err << "zelvane content check: " << error.what() << "\n\n" << kContentCheckUsage;
        return 2;
    } catch (const ContentError& error) {
        err << error.what() << "\n";
        return 1;
    } catch (const Platform::Vision::VisionException& error) {
        // An image the pack's reader accepted but the tracker cannot decode.
        err << error.what() << "\n";
        return 1;
    }
}

} // namespace Zelvane::App
