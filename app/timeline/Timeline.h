#pragma once
// The runner's output: one line per thing the app did, stamped with the frame and
// the scaled time, printed as readable text or as JSON lines.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/timeline/TextEscapes.h" // JsonQuote, for the commands that write JSON too
#include "platform/core/Time.h"

namespace Zelvane::App {

struct TimelineField {
    std::string key;
    std::string value;
    bool number = false; // printed bare in JSON
};

// One thing the app did, with the frame and scaled time it happened at.
struct TimelineEvent {
    long frame = 0;
    double time = 0;
    std::string kind; // "placed", "tween", "http", "warning", ...
    std::string text; // the readable line
    std::vector<TimelineField> fields;
};

// An event as one JSON line (without the line break), as `--json` prints it.
std::string JsonLine(const TimelineEvent& event);

// What a run did, as its closing line counts it.
struct TimelineSummary {
    long frames = 0;
    double time = 0;
    int pictures = 0; // recognised and announced
    int placed = 0;
    int requests = 0; // HTTP requests sent
    int files = 0;    // written
    int urls = 0;     // opened
    int warnings = 0;
    int errors = 0; // errors and exceptions
};

// Hears every event as it happens, printed or not: a program that embeds the app,
// a scenario's expectations.
class TimelineListener {
public:
    virtual ~TimelineListener() = default;
    virtual void OnEvent(const TimelineEvent& event) = 0;
};

enum class TimelineFormat { Text, Json };

struct TimelineStyle {
    TimelineFormat format = TimelineFormat::Text;
    bool color = false; // ANSI colours by kind of event, for a terminal
    bool quiet = false; // only warnings and errors (the summary is always printed)
};

class Timeline {
public:
    Timeline(std::ostream& out, TimelineStyle style) : _out(out), _style(style) {}
    Timeline(std::ostream& out, TimelineFormat format) : Timeline(out, TimelineStyle{format}) {}

    // One event, stamped with the frame and time it happened at.
    void Emit(Platform::FrameStamp when, const std::string& event, const std::string& text,
              const std::vector<TimelineField>& fields = {});

    // Prints `value` (a temporary folder, a server's address on a free port) as
    // `placeholder` in every text and field from now on, so two runs print the same
    // timeline; the real values are printed once, in a header line before the first
    // event (`run: $DATA = /tmp/…`, or `{"run":{"$DATA":"/tmp/…"}}` in JSON).
    void AddPlaceholder(std::string placeholder, std::string value);
    // `text` as the timeline prints it, placeholders in place of their values.
    std::string Stable(const std::string& text) const;

    // The listener must outlive the timeline or be removed first.
    void AddListener(TimelineListener& listener) { _listeners.push_back(&listener); }
    void RemoveListener(TimelineListener& listener) { std::erase(_listeners, &listener); }

    // How many events of each kind happened (printed or not).
    const std::map<std::string, int>& counts() const { return _counts; }
    int count(const std::string& event) const;

    // Nothing more is printed or counted (the app is being torn down).
    void Close() { _closed = true; }

    // What the run did in `frames` frames and `time` seconds.
    TimelineSummary Summary(long frames, double time) const;
    // The closing line: frames, time and what the run did.
    void PrintSummary(const TimelineSummary& summary);

private:
    void PrintHeader();

    std::ostream& _out;
    TimelineStyle _style;
    std::map<std::string, int> _counts;
    int _requests = 0;
    bool _closed = false;
    bool _headerPrinted = false;
    // Placeholder and value, the longest value first so a value inside another stays whole.
    std::vector<std::pair<std::string, std::string>> _placeholders;
    std::vector<TimelineListener*> _listeners;
};

} // namespace Zelvane::App
