// expect: what must have happened by this line of the scenario, or, with `no`,
// what must not have. A failed expectation is an `expect` event naming the line,
// what was expected and what the run shows instead; the run goes on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/TextPattern.h"
#include "app/session/AppSession.h"
#include "app/support/ClosestNames.h"
#include "app/timeline/ExpectationLog.h"
#include "app/timeline/Snapshot.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/Storage.h"

namespace Zelvane::App {

namespace {

// What one look at the run found: whether the thing expected is there, and in
// words, what was seen (the things found, or the nearest ones when none was).
struct Finding {
    // Independent of `no`. That is why `saw` is filled in on success too: with `no`, finding the
    // thing is the failure, and the message must say what was there.
    bool found = false;
    std::string saw;
};

// Built while the scenario is read and looked at when its line runs. The four subjects all reduce
// to this pair, so counting, negation and reporting are written once, in the command itself.
struct Expectation {
    std::string description; // "event placed \"embankment\" within 2 s"
    std::function<Finding(AppSession&)> look;
};

// Both limits shorten only the messages; matching uses every event and its whole text.
constexpr std::size_t kShownEvents = 3;
constexpr std::size_t kShownTextBytes = 100;

// At most `limit` bytes of `text`, not cutting a UTF-8 sequence, with "…" when shortened.
std::string Shortened(const std::string& text, std::size_t limit = kShownTextBytes) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte dropped. While it is a continuation byte (10xxxxxx) the cut lies
    // inside a character, so it moves back to that character's first byte. With a limit of 100 and
    // a two-byte character at 99 and 100, end becomes 99 and the whole character goes. The "…"
    // comes on top of the limit.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "…";
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

// A `placed` event with the text embankment at 2 seconds reads: placed "embankment" at 2.000 s.
std::string DescribeEvent(const SeenEvent& event) {
    return event.kind + " \"" + Shortened(event.text) + "\" at " + Seconds(event.time);
}

// Lowers ASCII letters only, whatever the locale; the bytes of other UTF-8 characters lie outside
// A to Z and stay as they are.
std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The fewest edits that make `needle` appear somewhere in `text` (0 when it does).
std::size_t EditsToContain(const std::string& needle, const std::string& text) {
    // Edit distance by rows, one per needle byte. The first row is all zeros, so a match may begin
    // anywhere in the text at no cost.
    std::vector<std::size_t> previous(text.size() + 1, 0), current(text.size() + 1);
    for (std::size_t i = 1; i <= needle.size(); ++i) {
        // Matching i needle bytes against no text costs i edits.
        current[0] = i;
        for (std::size_t j = 1; j <= text.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (needle[i - 1] == text[j - 1] ? 0 : 1)});
        // The finished row becomes `previous`, also after the last round, so the answer is read
        // from there. The old row can be reused uncleared because each cell is written before it
        // is read.
        std::swap(previous, current);
    }
    // Taking the smallest cell lets the match end anywhere: "cat" against "a cut" gives 1, for the
    // one changed letter. An empty text gives the needle's length.
    return *std::min_element(previous.begin(), previous.end());
}

// The caller's order decides which events are shown: of five, the first three are described,
// followed by "; and 2 more".
std::string DescribeEvents(const std::vector<const SeenEvent*>& events) {
    std::string text;
    for (std::size_t i = 0; i < events.size() && i < kShownEvents; ++i)
        text += (i ? "; " : "") + DescribeEvent(*events[i]);
    if (events.size() > kShownEvents)
        text += "; and " + std::to_string(events.size() - kShownEvents) + " more";
    return text;
}

Expectation ExpectEvent(ScenarioArgs& args) {
    const std::string kind = args.Word("KIND (of event)");
    std::optional<TextPattern> pattern;
    std::optional<float> within;
    while (!args.AtEnd()) {
        const std::string word = args.Word("TEXT or within S");
        // The first `within` is always read as the keyword, never as the text. TEXT has to come
        // before it: once `within` is set, any further word fails, a second `within` included.
        if (word == "within" && !within) {
            within = args.NonNegative("S (seconds)");
        } else if (!pattern && !within) {
            pattern = TextPattern::Parse(word, args);
        } else {
            args.Fail("unexpected '" + word + "' (expected event KIND [TEXT] [within S])");
        }
    }
    std::string description = "event " + kind;
    if (pattern) description += " " + pattern->Describe();
    if (within) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, " within %g s", *within);
        description += seconds;
    }
    // Captures by copy, since the look happens after this function's locals are gone.
    return {
        description, [=](AppSession& session) {
            // `within` counts back from the moment the line runs: at 5 s, "within 2" accepts an
            // event at 3 s but not one at 2.9 s.
            const double now = session.engine().time().time;
            const auto& events = session.expectations().events();
            std::vector<const SeenEvent*> matching, ofKind;
            // Walks backwards so that both lists start with the latest event, which is what the
            // shortened description should show first.
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                if (it->kind != kind) continue;
                // Kept whatever its text or age, so a miss can still show what came of this kind.
                // The pointers lead into the session's own list and are used only during this
                // look.
                ofKind.push_back(&*it);
                // A hair of slack, as `wait` has, so "within 1" after "wait 1" holds.
                if ((!pattern || pattern->Matches(it->text)) && (!within || it->time + *within + 1e-6 >= now))
                    matching.push_back(&*it);
            }
            // One match is enough; the others only add to the description.
            if (!matching.empty()) return Finding{true, DescribeEvents(matching)};
            if (ofKind.empty()) {
                std::vector<std::string> kinds;
                // Collects each kind once, so the suggestion is chosen from the kinds this run has
                // really produced.
                for (const SeenEvent& event : events)
                    if (std::find(kinds.begin(), kinds.end(), event.kind) == kinds.end())
                        kinds.push_back(event.kind);
                return Finding{false, "no " + kind + " event" + DidYouMean(kind, kinds)};
            }
            // The nearest texts first, the latest first among equals.
            if (pattern) {
                // Case is ignored for the ranking only; whether an event matches was already
                // settled by the pattern.
                const std::string needle = Lowered(pattern->source());
                // The sort must be stable: ofKind is already latest first, and that order has to
                // survive among texts equally near.
                std::stable_sort(ofKind.begin(), ofKind.end(), [&](const SeenEvent* a, const SeenEvent* b) {
                    return EditsToContain(needle, Lowered(a->text)) <
                           EditsToContain(needle, Lowered(b->text));
                });
            }
            std::string saw = DescribeEvents(ofKind);
            // The miss may be due to age alone, so the present time is given to compare with the
            // event times.
            if (within) saw += " (now " + Seconds(now) + ")";
            return Finding{false, saw};
        }};
}

// The clauses may come in any order, each at most once: a repeated keyword fails its `!` test and
// ends in the last branch. The description grows in the order written.
Expectation ExpectWidget(ScenarioArgs& args) {
    const std::string path = args.Word("PATH (of a widget)");
    std::optional<TextPattern> text;
    std::optional<float> alpha;
    std::optional<std::pair<float, float>> at;
    std::string description = "widget \"" + path + "\"";
    while (!args.AtEnd()) {
        const std::string word = args.Word("text, alpha or at");
        if (word == "text" && !text) {
            text = TextPattern::Parse(args.Word("TEXT"), args);
            description += " text " + text->Describe();
        } else if (word == "alpha" && !alpha) {
            alpha = args.NonNegative("A (alpha)");
            char shown[32];
            std::snprintf(shown, sizeof shown, " alpha %.2f", *alpha);
            description += shown;
        } else if (word == "at" && !at) {
            // Two declarators in one declaration are evaluated left to right, so X is taken before
            // Y. As arguments of a single call their order would not be guaranteed.
            const float x = args.Number("X"), y = args.Number("Y");
            at = {x, y};
            char shown[64];
            std::snprintf(shown, sizeof shown, " at %.0f %.0f", x, y);
            description += shown;
        } else {
            args.Fail("unexpected '" + word + "' (expected text TEXT, alpha A or at X Y, each at most once)");
        }
    }
    return {
        description, [=](AppSession& session) {
            // Within half the last digit the snapshot prints.
            const auto holds = [&](const SnapshotLine& line) {
                // A clause that was not given holds by itself, so a bare PATH asks only that the
                // widget is there. With "at 100 200" an x of 100.4 holds and 100.5 does not; with
                // "alpha 0.5", 0.504 holds and 0.51 does not.
                return (!text || text->Matches(line.text)) &&
                       (!alpha || std::fabs(line.alpha - *alpha) < 0.005f) &&
                       (!at ||
                        (std::fabs(line.x - at->first) < 0.5f && std::fabs(line.y - at->second) < 0.5f));
            };
            // Must stay alive to the end of the look, as `first` and `holding` point into it.
            const std::vector<SnapshotLine> lines = TakeSnapshot(session.engine().scene());
            std::vector<std::string> shown;
            const SnapshotLine* first = nullptr;
            const SnapshotLine* holding = nullptr;
            for (const SnapshotLine& line : lines) {
                // The loop can stop early only after a path has matched, so when none does this
                // list is complete for the suggestion.
                shown.push_back(line.path);
                if (line.path != path) continue;
                // Several widgets can share a path, and any one that meets all the clauses will
                // do. The first is remembered to describe what was seen when none does.
                if (!first) first = &line;
                if (holds(line)) {
                    holding = &line;
                    break;
                }
            }
            if (!first)
                return Finding{false, "no widget \"" + path + "\" on the screen" + DidYouMean(path, shown)};
            const SnapshotLine& seen = holding ? *holding : *first;
            char place[96];
            std::snprintf(place, sizeof place, "alpha %.2f at %.0f %.0f", seen.alpha, seen.x, seen.y);
            return Finding{holding != nullptr,
                           "widget \"" + path + "\" " +
                               (seen.text.empty() ? "" : "text \"" + Shortened(seen.text) + "\" ") + place};
        }};
}

Expectation ExpectSetting(ScenarioArgs& args) {
    const std::string key = args.Word("KEY (of a setting)");
    // Stays empty without "= N"; then it is enough that the key exists.
    std::optional<int> value;
    if (!args.AtEnd()) {
        // The equals sign must be a word of its own: "volume=3" has no space to split at and would
        // be read whole as the key.
        const std::string equals = args.Word("=");
        if (equals != "=") args.Fail("expected '= N' after the key, not '" + equals + "'");
        const float number = args.Number("N (value)");
        if (number != std::floor(number) || std::fabs(number) > 2147483647.0f)
            args.Fail("N must be a whole number (settings hold integers)");
        value = static_cast<int>(number);
    }
    return {"setting " + key + (value ? " = " + std::to_string(*value) : ""), [=](AppSession& session) {
                auto& settings = session.engine().GetService<Platform::SettingsStore>();
                // Asked first so that a missing key is reported as missing, not through whatever
                // GetInt answers for it.
                if (!settings.HasKey(key)) return Finding{false, "no setting " + key};
                const int stored = settings.GetInt(key);
                return Finding{!value || stored == *value, key + " = " + std::to_string(stored)};
            }};
}

// The files of `folder`, as paths relative to it; a bounded look, for suggestions.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    // With an error code the walk does not throw on a folder it cannot read: a missing folder
    // gives an empty list, and a failed step ends the loop with the files found so far.
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // Counts files, not folders, and keeps a failed expectation from walking a huge tree to
        // its end.
        if (files.size() >= 10000) break;
        if (it->is_regular_file(error))
            files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    return files;
}

Expectation ExpectFile(ScenarioArgs& args) {
    const std::string name = args.Word("PATH (in the data folder)");
    const std::filesystem::path relative(name);
    // Compares whole path components: "a..b" is accepted, while "saves/../x" is refused even
    // though it would end up inside the folder.
    const bool leaves =
        std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
    if (relative.is_absolute() || leaves)
        args.Fail("PATH must lie inside the data folder, not '" + name + "'");
    return {
        "file " + name, [=](AppSession& session) {
            const std::filesystem::path folder =
                session.engine().GetService<Platform::Storage>().dataFolder();
            std::error_code error;
            // A path that does not exist comes back as a status, not an exception, and falls
            // through to the last return.
            const auto status = std::filesystem::status(folder / relative, error);
            if (std::filesystem::is_regular_file(status)) {
                // A size that cannot be read sets `error` and is shown as 0 bytes; the file still
                // counts as found.
                const auto bytes = std::filesystem::file_size(folder / relative, error);
                return Finding{true, "$DATA/" + name + " (" + std::to_string(error ? 0 : bytes) + " bytes)"};
            }
            if (std::filesystem::exists(status)) return Finding{false, "$DATA/" + name + ", not a file"};
            // The folder is walked only here, when the file is missing.
            return Finding{false, "no file $DATA/" + name + DidYouMean(name, FilesIn(folder))};
        }};
}

// Serves only the suggestions. A new subject also needs a branch in the command below, and a place
// in its usage and messages.
const std::vector<std::string> kSubjects = {"event", "widget", "setting", "file"};

} // namespace

void RegisterExpectCommands(ScenarioCommands& commands) {
    commands.Register(
        "expect",
        "expect [no] event KIND [TEXT] [within S] | widget PATH [text TEXT] [alpha A] [at X Y] |\n"
        "       setting KEY [= N] | file PATH   what must have happened by this line (with no: must not)",
        [](ScenarioArgs& args, ScenarioParseState&) {
            bool negated = false;
            std::string subject = args.Word("event, widget, setting or file");
            // `no` counts only as the first word and is kept out of the Expectation, whose look
            // answers the plain question.
            if (subject == "no") {
                negated = true;
                subject = args.Word("event, widget, setting or file");
            }
            // Starts with an empty `look`, which could not be called. Each branch below fills it
            // or fails without returning, so the step never captures it empty.
            Expectation expectation;
            if (subject == "event")
                expectation = ExpectEvent(args);
            else if (subject == "widget")
                expectation = ExpectWidget(args);
            else if (subject == "setting")
                expectation = ExpectSetting(args);
            else if (subject == "file")
                expectation = ExpectFile(args);
            else
                args.Fail("expected event, widget, setting or file, not '" + subject + "'" +
                          DidYouMean(subject, kSubjects));
            return [negated, expectation](AppSession& session, const ScenarioStep& self) {
                const Finding finding = expectation.look(session);
                // Holds when found without `no`, or not found with it.
                const bool held = finding.found != negated;
                // Counted before the early return, so that expectations that held are tallied as
                // well.
                session.expectations().Count(held);
                if (held) return;
                const std::string expected = (negated ? "no " : "") + expectation.description;
                // Emits an event and does not throw, so later lines still run. For example:
                // FILE:12: expected no event placed, saw placed "embankment" at 1.500 s.
                session.timeline().Emit(StampOf(session.engine().time()), "expect",
                                        self.file + ":" + std::to_string(self.line) + ": expected " +
                                            expected + ", saw " + finding.saw,
                                        {{"file", self.file},
                                         {"line", std::to_string(self.line), true},
                                         {"expected", expected},
                                         {"saw", finding.saw}});
            };
        });
}

} // namespace Zelvane::App
