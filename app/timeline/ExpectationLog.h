#pragma once
// What a scenario's expectations look back on: every event of the run so far, as
// the timeline prints it (placeholders in place of temporary folders and ports),
// and how many expectations held or failed.

#include <string>
#include <vector>

#include "app/timeline/Timeline.h"

namespace Zelvane::App {

struct SeenEvent {
    long frame = 0;
    double time = 0;
    std::string kind;
    std::string text;
};

class ExpectationLog final : public TimelineListener {
public:
    explicit ExpectationLog(const Timeline& timeline) : _timeline(timeline) {}

    void OnEvent(const TimelineEvent& event) override;
    const std::vector<SeenEvent>& events() const { return _events; }

    void Count(bool held) { ++(held ? _held : _failed); }
    int held() const { return _held; }
    int failed() const { return _failed; }

private:
    const Timeline& _timeline;
    std::vector<SeenEvent> _events;
    int _held = 0;
    int _failed = 0;
};

} // namespace Zelvane::App
