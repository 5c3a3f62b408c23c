#pragma once
// The runner's output: one line per thing the app did, stamped with the frame and
// the scaled time, printed as readable text or as JSON lines.

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace Zelvane::App {

struct TimelineField {
    std::string key;
    std::string value;
    bool number = false; // printed bare in JSON
};

enum class TimelineFormat { Text, Json };

class Timeline {
public:
    Timeline(std::ostream& out, TimelineFormat format) : _out(out), _format(format) {}

    void setStamp(long frame, double time) {
        _frame = frame;
        _time = time;
    }
    void Emit(const std::string& event, const std::string& text, const std::vector<TimelineField>& fields = {});

    // How many events of each kind were written.
    const std::map<std::string, int>& counts() const { return _counts; }

private:
    std::ostream& _out;
    TimelineFormat _format;
    long _frame = 0;
    double _time = 0;
    std::map<std::string, int> _counts;
};

std::string JsonQuote(const std::string& text);

} // namespace Zelvane::App
