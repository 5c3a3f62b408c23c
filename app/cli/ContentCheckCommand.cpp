/*
 * Loads a content pack, rates how well its printed pictures can be recognised, and prints the
 * result as text or as one JSON object. Execute drives it all: it loads the pack, collects
 * warnings, rates the reference pictures, writes the report if asked, and only then describes the
 * pack, so a failure on the way leaves no half-written description. Problems travel as exceptions
 * to the handlers at its end, which share Fail and exit code 1. The describing functions look
 * ratings up by picture name in a map that points into the rating list held by Execute.
 */
#include "app/cli/ContentCheckCommand.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/cli/CommandLine.h"
#include "app/cli/ContentReport.h"
#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"
#include "app/content/FragmentSources.h"
#include "app/content/PackCache.h"
#include "app/session/AppSession.h"
#include "app/timeline/TextEscapes.h"
#include "app/timeline/Timeline.h"
#include "platform/core/Math.h"
#include "platform/vision/PageRating.h"
#include "platform/vision/RecognisableSize.h"
#include "platform/vision/ReferenceLibrary.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::App {

namespace {

// Gives "?" for a picture without an artist, and adds no trailing space when the last name is
// empty.
std::string ArtistName(const Calendar::Data::Picture& picture) {
    if (!picture.Artist) return "?";
    return picture.Artist->FirstName +
           (picture.Artist->LastName.empty() ? "" : " " + picture.Artist->LastName);
}

// The reference picture the tracker made of a printed target, if it made one.
const Platform::Vision::ReferencePicture* ReferenceOf(const Platform::Vision::ReferenceLibrary& references,
                                                      const std::string& name) {
    // Returns a pointer into the library's own list, valid only while that library lives, or null
    // when no picture has this name; callers treat null as a target without a rating.
    const auto& pictures = references.pictures();
    const auto found = std::find_if(pictures.begin(), pictures.end(),
                                    [&](const auto& picture) { return picture.name == name; });
    return found == pictures.end() ? nullptr : &*found;
}

// Printed pages whose picture, printed at the page's width, would not be the page's
// printed height: the picture would come out stretched or cut.
void WarnOfMismatchedAspects(const ContentPack& pack, const std::function<void(const std::string&)>& warn) {
    constexpr float kTolerance = 0.02f; // of the printed height: a few millimetres on a calendar page
    const auto metres = [](float value) {
        std::ostringstream text;
        text << std::fixed << std::setprecision(3) << value << " m";
        return text.str();
    };
    for (const auto& target : pack.targets) {
        const auto height = pack.printedHeights.find(target.TargetName);
        // Targets with nothing to compare are passed over; the width test also keeps the division
        // below from dividing by zero.
        if (height == pack.printedHeights.end() || !target.Image || target.Image->width <= 0) continue;
        // The height follows from the printed width and the picture's proportions. A 2000x1500
        // picture printed 0.30 m wide comes to 0.225 m; against a printed height of 0.21 m the
        // difference of 0.015 exceeds the allowed 0.0042 and is reported, while against 0.224 m it
        // would pass.
        const float pictureHeight = target.TargetSize * static_cast<float>(target.Image->height) /
                                    static_cast<float>(target.Image->width);
        const PrintedHeight& printed = height->second;
        if (std::abs(pictureHeight - printed.metres) <= kTolerance * printed.metres) continue;
        // The ContentError is not thrown here: it is built only for its text, so that a warning
        // names file, line and field the way a problem does.
        warn(ContentError(
                 printed.file, printed.line, printed.field,
                 "target '" + target.TargetName + "': its picture (" + std::to_string(target.Image->width) +
                     "x" + std::to_string(target.Image->height) + ") printed " + metres(target.TargetSize) +
                     " wide is " + metres(pictureHeight) + " tall, not the printed " +
                     metres(printed.metres) + ": it would come out stretched or cut")
                 .what());
    }
}

using Platform::Vision::PageRating;
using Platform::Vision::RecognisableSize;
// Each reference picture's rating, by name.
using Ratings = std::map<std::string, const PageRating*>;

// How small the printed picture may look to the camera: in frame pixels, and in print
// width and distance at reading distance.
std::string ReachText(const Platform::Vision::ReferencePicture& picture, const Ratings& ratings) {
    // Relies on a rating for each picture of the library, as Execute provides; at() throws for a
    // name without one.
    const auto& size = ratings.at(picture.name)->recognisedFrom;
    const std::string frame = " px of a " + std::to_string(RecognisableSize::kFrameWidth) + " px frame";
    // With no recognised size there is nothing to describe, so the text names kWidths[0], the same
    // width Execute names in its warning.
    if (!size) return ", not recognised at " + std::to_string(RecognisableSize::kWidths[0]) + frame;
    return ", recognised from " + size->Describe(picture.widthMetres);
}

// Returns a run of members, not a whole object: it starts with a comma and is appended inside the
// target's object that DescribeJson has open. The `references` passed in must be the library that
// was rated, because the rating refers to pictures by index.
std::string RatingJson(const Platform::Vision::ReferencePicture& picture, const PageRating& rating,
                       const Platform::Vision::ReferenceLibrary& references,
                       const std::map<std::string, std::filesystem::path>& reportPages) {
    std::ostringstream json;
    // Fixed notation and precision stay in force on the stream until changed, so each number sets
    // its own digits first: a contrast of 12.34 is written 12.3, a resolution of 149.6 as 150, and
    // a share of 0.256 as 0.26.
    json << std::fixed << ",\"recognisedFrom\":";
    if (const auto& size = rating.recognisedFrom)
        json << "{\"pixels\":" << size->widthPixels << ",\"printCentimetres\":" << std::setprecision(1)
             << size->PrintWidthCentimetres() << ",\"reachMetres\":" << std::setprecision(2)
             << size->FarthestMetres(picture.widthMetres) << "}";
    else
        json << "null";
    json << ",\"features\":" << picture.features() << ",\"contrast\":" << std::setprecision(1)
         << rating.contrast << ",\"dpi\":" << std::setprecision(0) << rating.dotsPerInch
         << ",\"missingShare\":" << std::setprecision(2) << rating.missingShare << ",\"reasons\":[";
    for (std::size_t i = 0; i < rating.reasons.size(); ++i)
        json << (i ? "," : "") << JsonQuote(rating.reasons[i]);
    json << "],\"alike\":[";
    // `alike` holds positions in the library's list; they are turned into names because a reader
    // of the JSON has no such list.
    for (std::size_t i = 0; i < rating.alike.size(); ++i)
        json << (i ? "," : "") << JsonQuote(references.pictures()[rating.alike[i]].name);
    json << "],\"report\":";
    // Null when no report was asked for, since the map is then empty, or when it has no page for
    // this picture.
    const auto page = reportPages.find(picture.name);
    json << (page == reportPages.end() ? std::string("null") : JsonQuote(page->second.string()));
    return json.str();
}

// Prints the plain-text account, section by section. The ratings matter only to the printed
// targets; everything else comes from the pack itself.
void DescribeText(const ContentPack& pack, const Platform::Vision::ReferenceLibrary& references,
                  const Ratings& ratings, std::ostream& out) {
    // Pack texts are shown as the timeline shows them: nothing in them acts on the terminal.
    const auto shown = [](const std::string& text) { return TerminalText(text); };
    out << "content pack \"" << shown(pack.name) << "\" in " << shown(pack.root.string()) << "\n";
    out << "  " << pack.artists.size() << " artists, " << pack.pictures.size() << " pictures:\n";
    for (const auto& [id, picture] : pack.picturesById) {
        out << "    " << shown(id) << ": \"" << shown(picture->Headline) << "\" by "
            << shown(ArtistName(*picture)) << (picture->hideInfo ? " (panel hidden)" : "") << "\n";
    }
    // The list may be absent, which prints as 0 images, and an entry in it may be null, which gets
    // no line of its own.
    const auto& entries = pack.contentMap.entries;
    out << "  " << (entries ? entries->size() : 0) << " reference images:\n";
    if (entries) {
        for (const auto& entry : *entries) {
            if (!entry) continue;
            out << "    " << shown(entry->ReferenceImageName) << " -> "
                << (entry->ContentTemplate ? "template " + shown(entry->ContentTemplate->name)
                                           : std::string("no content (recognised with a warning)"))
                << (entry->Picture ? ", picture \"" + shown(entry->Picture->Headline) + "\""
                                   : std::string(", no picture"))
                << "\n";
        }
    }
    out << "  " << pack.templates.size() << " templates:\n";
    for (const auto& [name, recipe] : pack.templates) out << "    " << shown(name) << "\n";
    out << "  " << pack.scenes.size() << " scenes:\n";
    // The number printed is the scene's position in the pack, and the file is shown relative to
    // the pack's root to keep the line short.
    for (std::size_t index = 0; index < pack.scenes.size(); ++index)
        out << "    " << index << " " << shown(pack.scenes[index].name) << " ("
            << shown(std::filesystem::path(pack.scenes[index].file).lexically_relative(pack.root).string())
            << ")\n";
    out << "  " << pack.targets.size() << " printed targets:\n";
    for (const auto& target : pack.targets) {
        const auto* reference = ReferenceOf(references, target.TargetName);
        const auto height = pack.printedHeights.find(target.TargetName);
        // Only the name and width are certain; the other parts drop out when unknown, each
        // bringing its own comma. A full line reads like "page (0.3 m wide, 0.21 m tall, 2000x1400
        // image, trackability 80, recognised from ...)".
        out << "    " << shown(target.TargetName) << " (" << target.TargetSize << " m wide"
            << (height != pack.printedHeights.end()
                    ? ", " + Platform::ShortestText(height->second.metres) + " m tall"
                    : "")
            << (target.Image ? ", " + std::to_string(target.Image->width) + "x" +
                                   std::to_string(target.Image->height) + " image"
                             : "")
            << (reference ? ", trackability " + std::to_string(reference->trackability) +
                                ReachText(*reference, ratings)
                          : std::string())
            << ")\n";
    }
    out << "  legacy table: " << pack.calendar.Pictures.size() << " entries\n";
    // A pack without the legacy part gets a single "none" line, and no line for poems, which are
    // stored in that part.
    if (pack.legacy) {
        out << "  legacy menu: " << pack.legacy->menu.titlesRu.size() << " pictures, "
            << pack.legacy->menu.descriptionsRu.size() << " described, " << pack.legacy->portraits.size()
            << " portraits\n";
        out << "  poems: " << pack.legacy->poems.size() << "\n";
    } else {
        out << "  legacy menu: none\n";
    }
}

// The JSON counterpart of DescribeText, written by hand as a single line. Strings go through
// JsonQuote, and a value that is not known is written as null, so a change here has to keep the
// commas and braces balanced across the nested lambdas.
void DescribeJson(const ContentPack& pack, const Platform::Vision::ReferenceLibrary& references,
                  const Ratings& ratings, const std::map<std::string, std::filesystem::path>& reportPages,
                  const std::vector<std::string>& warnings, std::ostream& out) {
    const auto quoted = [](const std::string& text) { return JsonQuote(text); };
    // Joins the written items into an array. The text starts as "[", so its size is 1 only before
    // the first item; from the second on a comma goes in front. This needs `write` to return
    // something for each item, as the writers below do.
    const auto list = [](const auto& items, const auto& write) {
        std::string text = "[";
        for (const auto& item : items) text += (text.size() > 1 ? "," : "") + write(item);
        return text + "]";
    };
    out << "{\"pack\":{\"name\":" << quoted(pack.name) << ",\"root\":" << quoted(pack.root.string())
        << ",\"artists\":" << pack.artists.size() << ",\"pictures\":"
        << list(pack.picturesById,
                [&](const auto& entry) {
                    const auto& [id, picture] = entry;
                    return "{\"id\":" + quoted(id) + ",\"headline\":" + quoted(picture->Headline) +
                           ",\"artist\":" + quoted(ArtistName(*picture)) +
                           ",\"panelHidden\":" + (picture->hideInfo ? "true" : "false") + "}";
                })
        << ",\"referenceImages\":";
    const auto& entries = pack.contentMap.entries;
    // Null entries are filtered out beforehand because `list` writes something for each item it is
    // given and has no way to skip one.
    std::vector<const Calendar::AR::TrackedImageContentMap::Entry*> rows;
    if (entries)
        for (const auto& entry : *entries)
            if (entry) rows.push_back(&*entry);
    out << list(rows,
                [&](const auto* entry) {
                    return "{\"name\":" + quoted(entry->ReferenceImageName) + ",\"template\":" +
                           (entry->ContentTemplate ? quoted(entry->ContentTemplate->name) : "null") +
                           ",\"picture\":" + (entry->Picture ? quoted(entry->Picture->Headline) : "null") +
                           "}";
                })
        << ",\"templates\":" << list(pack.templates, [&](const auto& entry) { return quoted(entry.first); })
        << ",\"scenes\":" << list(pack.scenes, [&](const SceneFile& scene) { return quoted(scene.name); })
        << ",\"targets\":"
        << list(
               pack.targets,
               [&](const auto& target) {
                   // A target without a reference picture gets null for trackability and
                   // recognisedFrom, and the remaining rating members are left out of its object.
                   const auto* reference = ReferenceOf(references, target.TargetName);
                   const auto height = pack.printedHeights.find(target.TargetName);
                   return "{\"name\":" + quoted(target.TargetName) +
                          ",\"width\":" + Platform::ShortestText(target.TargetSize) + ",\"height\":" +
                          (height != pack.printedHeights.end() ? Platform::ShortestText(height->second.metres)
                                                               : std::string("null")) +
                          ",\"image\":" +
                          (target.Image ? "{\"width\":" + std::to_string(target.Image->width) +
                                              ",\"height\":" + std::to_string(target.Image->height) + "}"
                                        : std::string("null")) +
                          ",\"trackability\":" +
                          (reference ? std::to_string(reference->trackability) : std::string("null")) +
                          (reference
                               ? RatingJson(*reference, *ratings.at(reference->name), references, reportPages)
                               : std::string(",\"recognisedFrom\":null")) +
                          "}";
               })
        << ",\"legacyTable\":" << pack.calendar.Pictures.size() << ",\"legacyMenu\":";
    // Null, not an object of zeros, so that a pack without a legacy part differs from one whose
    // legacy tables are empty.
    if (pack.legacy)
        out << "{\"pictures\":" << pack.legacy->menu.titlesRu.size()
            << ",\"described\":" << pack.legacy->menu.descriptionsRu.size()
            << ",\"portraits\":" << pack.legacy->portraits.size()
            << ",\"poems\":" << pack.legacy->poems.size() << "}";
    else
        out << "null";
    // The problem list is empty by construction: a pack with problems leaves Execute by an
    // exception and is reported through ProblemsJson. Both forms carry the key, so a reader can
    // test "problems" first and expect "pack" only when it is empty.
    out << "},\"warnings\":" << list(warnings, quoted) << ",\"problems\":[]}\n";
}

// {"problems":[{"file":…,"line":…,"column":…,"field":…,"message":…},…]}; what is not known is null.
void ProblemsJson(const std::vector<ContentError>& problems, std::ostream& out) {
    out << "{\"problems\":[";
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const ContentError& problem = problems[i];
        // An empty file or field and a line or column of 0 are how a ContentError says it does not
        // know them.
        out << (i ? "," : "") << "{\"file\":" << (problem.file().empty() ? "null" : JsonQuote(problem.file()))
            << ",\"line\":" << (problem.line() > 0 ? std::to_string(problem.line()) : "null")
            << ",\"column\":" << (problem.column() > 0 ? std::to_string(problem.column()) : "null")
            << ",\"field\":" << (problem.field().empty() ? "null" : JsonQuote(problem.field()))
            << ",\"message\":" << JsonQuote(problem.problem()) << "}";
    }
    out << "]}\n";
}

// Holds the options between Define and Execute. Those with a value are optionals, so that "not
// given" stays distinct from an empty value.
class ContentCheck final : public Command {
public:
    std::vector<std::string> path() const override { return {"content", "check"}; }
    std::string summary() const override { return "check a content pack and print what it holds"; }

    void Define(CLI::App& app) override {
        app.description("Reads a content pack (default: the bundled demo calendar) the way the app does\n"
                        "and prints what it holds: pictures, reference names with their templates,\n"
                        "templates with their components, the scenes (each built once, so a field that\n"
                        "does not read is found), printed targets with how well the camera can\n"

                        "track each (0-100, with a warning on stderr for a poor one or one whose\n"
                        "texture repeats) and the smallest size at which it is recognised (in pixels\n"
                        "of a 640 px frame; at 40 cm, the printed width it needs and how far this\n"
                        "print reaches), the legacy menu's tables and the poems. A bad pack gets every\n"
                        "problem found, one per line as FILE:LINE: field 'PATH': problem, and exit\n"
                        "code 1.");
        // A name without dashes makes this a positional argument, so the folder is given bare, as
        // in `zelvane content check DIR`.
        app.add_option("DIR", _folder, "the content pack folder")->type_name("");
        app.add_option("--report", _report,
                       "also write DIR/index.html and a PNG per page with its features drawn,\n"
                       "its rating, the reasons for it and the smallest size it is recognised at")
            ->type_name("DIR");
        app.add_option("--video-url", _videoUrl,
                       "the video store the fragments come from where videos/ lacks them\n"
                       "(http or https; each such fragment is asked for)")
            ->type_name("URL");
        app.add_flag("--json", _json,
                     "print one JSON object: what the pack holds with its warnings, or\n"
                     "its problems, each with file, line, field and message");
        app.footer("Exit codes: 0 the pack is good; 1 it has problems; 2 bad options.");
    }

    // Returns 0 for a pack without problems, even when there were warnings, and 1 for one with
    // problems. A bad address is turned into a UsageError, which RunCommandLine reports with code
    // 2.
    int Execute(std::ostream& out, std::ostream& err) override {
        // Checked before the pack is read, so a mistyped address is reported as a bad option and
        // not hidden behind the pack's own problems.
        if (_videoUrl) {
            try {
                CheckServiceUrl(*_videoUrl);
            } catch (const AppSettingError& error) {
                throw UsageError(error.what());
            }
        }
        try {
            // Every picture decoded: a damaged one is found here, not when a run first draws it.
            const auto pack = ContentPackLoader().Load(_folder.value_or(DefaultContentFolder().string()),
                                                       ImageCheck::Decode);
            // Thrown as ContentProblems so that absent fragments are reported by the same handler
            // as the loader's findings. The pack has loaded by then, so the two kinds do not
            // appear together.
            if (const auto missing = MissingFragments(*pack, _videoUrl); !missing.empty())
                throw ContentProblems(missing);
            std::vector<std::string> warnings;
            // Warnings are held back in JSON mode because they belong inside the one object
            // printed at the end; in text mode they go to stderr at once, ahead of the
            // description.
            const auto warn = [&](const std::string& warning) {
                if (_json)
                    warnings.push_back(warning);
                else
                    err << "warning: " << TerminalText(warning) << "\n";
            };
            WarnOfMismatchedAspects(*pack, warn);
            const auto references = LoadReferencePictures(*pack, warn);
            const auto rated = PageRating::Rate(references, PackCacheFile(pack->root, "ratings"));
            // Points into `rated`, which therefore has to stay alive and unchanged until the
            // description has been printed.
            Ratings ratings;
            const auto& pictures = references->pictures();
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                // Ratings come in the order of the library's pictures, so one index serves both
                // lists.
                const PageRating& rating = rated[i];
                ratings[pictures[i].name] = &rating;
                if (!rating.recognisedFrom)
                    warn("reference image '" + pictures[i].name + "' is not recognised even at " +
                         std::to_string(RecognisableSize::kWidths[0]) + " px of a " +
                         std::to_string(RecognisableSize::kFrameWidth) + " px frame");
                // Two pictures can each list the other, so only the higher index is followed: if 2
                // and 5 are alike, the pair is reported at 2 and passed over at 5.
                for (std::size_t other : rating.alike)
                    if (other > i)
                        warn("reference images '" + pictures[i].name + "' and '" + pictures[other].name +
                             "' are too alike to tell apart: the camera may take one for the other");
            }
            std::map<std::string, std::filesystem::path> reportPages;
            // Written before the description because the JSON form names each picture's report
            // page. Without --report the map stays empty.
            if (_report) reportPages = WriteContentReport(*_report, pack->name, references, rated);
            // Returns before the closing text lines, so that `out` holds the JSON object and
            // nothing else.
            if (_json) {
                DescribeJson(*pack, *references, ratings, reportPages, warnings, out);
                return 0;
            }
            DescribeText(*pack, *references, ratings, out);
            if (_report)
                out << "report written to " << (std::filesystem::path(*_report) / "index.html").string()
                    << "\n";
            out << "no problems found\n";
            return 0;
        } catch (const ContentProblems& problems) {
            // The handlers run from the particular to the general: the one for runtime_error has
            // to stay last, or it would take over any of the others' exceptions that derive from
            // it.
            return Fail(problems.problems(), problems, out, err);
        } catch (const ContentError& problem) {
            return Fail({problem}, problem, out, err);
        } catch (const Platform::Vision::VisionException& error) {
            // An image the pack's reader accepted but the tracker cannot decode.
            return Fail({ContentError("", 0, "", error.what())}, error, out, err);
        } catch (const std::runtime_error& error) {
            // The report's folder or a file in it cannot be written.
            return Fail({ContentError("", 0, "", error.what())}, error, out, err);
        }
    }

private:
    // Reports a failure in the chosen form and returns exit code 1. It takes the same failure
    // twice: JSON needs the separate fields of `problems` and goes to `out`, while text uses the
    // finished wording of `error` and goes to `err`.
    int Fail(const std::vector<ContentError>& problems, const std::exception& error, std::ostream& out,
             std::ostream& err) const {
        if (_json) {
            ProblemsJson(problems, out);
        } else {
            // One line a problem, each escaped as the timeline escapes text: a pack's words act on nothing.
            std::istringstream lines(error.what());
            // Split first and escaped afterwards, so the breaks between problems remain line
            // breaks while the content of each line is escaped.
            for (std::string line; std::getline(lines, line);) err << TerminalText(line) << "\n";
        }
        return 1;
    }

    // Without a folder, Execute falls back on DefaultContentFolder.
    std::optional<std::string> _folder;
    std::optional<std::string> _report;
    std::optional<std::string> _videoUrl;
    bool _json = false;
};

} // namespace

std::unique_ptr<Command> MakeContentCheckCommand() { return std::make_unique<ContentCheck>(); }

// Runs the command through the full parser, so `arguments` are those that would follow `zelvane
// content check`, and option faults give code 2 here as well.
int ContentCheckCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return RunCommandLine({"content", "check"}, arguments, out, err);
}

} // namespace Zelvane::App
