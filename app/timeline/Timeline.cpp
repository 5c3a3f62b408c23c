/*
 * Prints the run's events as they arrive, one line each, as readable text or as JSON. Emit counts
 * an event and hands it to the listeners first; only then do the quiet setting, the header, the
 * placeholders and the escaping apply. Stable swaps real values for placeholders in what Emit
 * prints, while the header shows both, so placeholders should be added before the first printed
 * event. Close silences Emit but not PrintSummary, which can still print the closing line
 * afterwards.
 */
#include "app/timeline/Timeline.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/timeline/TextEscapes.h"

namespace Zelvane::App {

namespace {

// Printed even when quiet.
bool IsProblem(const std::string& event) {
    return event == "warning" || event == "error" || event == "exception" || event == "expect";
}

// ANSI colour of each kind of event.
const char* ColorOf(const std::string& event) {
    if (event == "warning" || event == "expect") return "\033[33m";
    if (event == "error" || event == "exception") return "\033[31;1m";
    if (event == "picture" || event == "placed" || event == "moved" || event == "removed") return "\033[32m";
    if (event == "tween" || event == "reached" || event == "stopped") return "\033[2m";
    if (event == "http" || event == "file" || event == "media") return "\033[36m";
    if (event == "url" || event == "device" || event == "screen" || event == "quit") return "\033[35m";
    if (event == "scene" || event == "snapshot" || event == "summary") return "\033[1m";
    return "";
}

// A value ends where a name could not go on: "/tmp/a" is not the start of "/tmp/ab", nor
// ":4000" of ":40001".
bool EndsAName(const std::string& text, std::size_t at) {
    if (at >= text.size()) return true;
    const auto c = static_cast<unsigned char>(text[at]);
    // A dot, dash or underscore carries a name on, and so does a byte from 0x80 up, which is part
    // of a non-ASCII UTF-8 character. A slash, colon or space ends it, so "/tmp/a" is found in
    // "/tmp/a/x" but not in "/tmp/a.txt".
    return !std::isalnum(c) && c != '-' && c != '_' && c != '.' && c < 0x80;
}

} // namespace

void Timeline::AddPlaceholder(std::string placeholder, std::string value) {
    // Too short a value ("/") would eat into everything.
    if (value.size() < 2) return;
    _placeholders.emplace_back(std::move(placeholder), std::move(value));
    // Values of equal length keep the order they were added in, so of two placeholders for the
    // same value the first one wins.
    std::stable_sort(_placeholders.begin(), _placeholders.end(),
                     [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
}

std::string Timeline::Stable(const std::string& text) const {
    std::string result = text;
    for (const auto& [placeholder, value] : _placeholders) {
        // With $DATA for "/tmp/a", the text "/tmp/a/x /tmp/ab" becomes "$DATA/x /tmp/ab": the
        // second match fails the name test and is stepped over.
        for (std::size_t at = result.find(value); at != std::string::npos; at = result.find(value, at)) {
            if (!EndsAName(result, at + value.size())) {
                at += value.size();
                continue;
            }
            result.replace(at, value.size(), placeholder);
            // Going on behind the placeholder keeps the loop finite when a placeholder contains
            // its own value.
            at += placeholder.size();
        }
    }
    return result;
}

void Timeline::PrintHeader() {
    // Without placeholders the flag stays unset, so the header can still come out once one is
    // added.
    if (_headerPrinted || _placeholders.empty()) return;
    _headerPrinted = true;
    // Sorted by placeholder in a copy, because Stable relies on the member staying in order of
    // length.
    std::vector<std::pair<std::string, std::string>> shown = _placeholders;
    std::sort(shown.begin(), shown.end());
    if (_style.format == TimelineFormat::Json) {
        _out << "{\"run\":{";
        for (std::size_t i = 0; i < shown.size(); ++i)
            _out << (i ? "," : "") << JsonQuote(shown[i].first) << ":" << JsonQuote(shown[i].second);
        _out << "}}\n";
        return;
    }
    std::string line = "run:";
    for (std::size_t i = 0; i < shown.size(); ++i)
        line += (i ? ", " : " ") + shown[i].first + " = " + shown[i].second;
    _out << TerminalText(line) << "\n";
}

int Timeline::count(const std::string& event) const {
    // Looking up with find leaves no zero entry in the map for a kind that never happened.
    const auto found = _counts.find(event);
    return found == _counts.end() ? 0 : found->second;
}

TimelineSummary Timeline::Summary(long frames, double time) const {
    // Filled by position, so the order must follow the fields of TimelineSummary. Requests have
    // their own counter because an "http" event is a request only in the state "sent".
    return {frames,
            time,
            count("picture"),
            count("placed"),
            _requests,
            count("file"),
            count("url"),
            count("warning"),
            count("error") + count("exception")};
}

void Timeline::PrintSummary(const TimelineSummary& summary) {
    PrintHeader();
    char line[512];
    if (_style.format == TimelineFormat::Json) {
        std::snprintf(line, sizeof line,
                      "{\"summary\":{\"frames\":%ld,\"t\":%.3f,\"pictures\":%d,\"placed\":%d,\"requests\":%d,"
                      "\"files\":%d,\"urls\":%d,\"warnings\":%d,\"errors\":%d}}\n",
                      summary.frames, summary.time, summary.pictures, summary.placed, summary.requests,
                      summary.files, summary.urls, summary.warnings, summary.errors);
        _out << line;
        return;
    }
    std::snprintf(
        line, sizeof line,
        "summary: %ld frames, %.3f s, %d pictures recognised, %d requests, %d files written, %d URLs "
        "opened, %d warnings, %d errors",
        summary.frames, summary.time, summary.pictures, summary.requests, summary.files, summary.urls,
        summary.warnings, summary.errors);
    if (_style.color)
        _out << ColorOf("summary") << line << "\033[0m\n";
    else
        _out << line << "\n";
    _out.flush();
}

// A "placed" event in frame 12 at 0.192 s with a number field id of 7 gives
// {"frame":12,"t":0.192,"event":"placed","id":7}. The readable text is left out, and a number's
// value goes in unquoted, so it must already be valid JSON.
std::string JsonLine(const TimelineEvent& event) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "{\"frame\":%ld,\"t\":%.3f,\"event\":", event.frame, event.time);
    std::string line = stamp + JsonQuote(event.kind);
    for (const TimelineField& field : event.fields)
        line += "," + JsonQuote(field.key) + ":" + (field.number ? field.value : JsonQuote(field.value));
    return line + "}";
}

void Timeline::Emit(Platform::FrameStamp when, const std::string& event, const std::string& text,
                    const std::vector<TimelineField>& fields) {
    if (_closed) return;
    ++_counts[event];
    for (const TimelineField& field : fields)
        if (event == "http" && field.key == "state" && field.value == "sent") ++_requests;
    const TimelineEvent happened{when.frame, when.time, event, text, fields};
    // Listeners get the real values, not the placeholders. They must not add or remove listeners
    // from OnEvent, as that changes the vector being walked.
    for (TimelineListener* listener : _listeners) listener->OnEvent(happened);
    if (_style.quiet && !IsProblem(event)) return;
    PrintHeader();
    if (_style.format == TimelineFormat::Json) {
        TimelineEvent shown = happened;
        for (TimelineField& field : shown.fields)
            if (!field.number) field.value = Stable(field.value);
        _out << JsonLine(shown) << "\n";
    } else {
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%6ld %9.3fs  %-9s ", when.frame, when.time, event.c_str());
        // One event, one line, and nothing in it that a terminal would act on.
        const std::string line = TerminalText(Stable(text));
        // The colour codes go on after TerminalText, which would otherwise turn their escape
        // character into visible text. A kind without a colour has an empty code and needs no
        // reset.
        if (_style.color && *ColorOf(event))
            _out << ColorOf(event) << stamp << line << "\033[0m\n";
        else
            _out << stamp << line << "\n";
    }
    _out.flush();
}

} // namespace Zelvane::App
