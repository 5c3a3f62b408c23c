#include "app/timeline/Timeline.h"

#include <cstdio>

namespace Zelvane::App {

std::string JsonQuote(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

void Timeline::Emit(const std::string& event, const std::string& text, const std::vector<TimelineField>& fields) {
    ++_counts[event];
    char stamp[64];
    if (_format == TimelineFormat::Json) {
        std::snprintf(stamp, sizeof stamp, "{\"frame\":%ld,\"t\":%.3f,\"event\":", _frame, _time);
        _out << stamp << JsonQuote(event);
        for (const TimelineField& field : fields)
            _out << "," << JsonQuote(field.key) << ":" << (field.number ? field.value : JsonQuote(field.value));
        _out << "}\n";
    } else {
        std::snprintf(stamp, sizeof stamp, "%6ld %9.3fs  %-9s ", _frame, _time, event.c_str());
        // One event, one line: line breaks inside texts are shown as \n.
        std::string line = text;
        for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 2))
            line.replace(at, 1, "\\n");
        _out << stamp << line << "\n";
    }
    _out.flush();
}

} // namespace Zelvane::App
