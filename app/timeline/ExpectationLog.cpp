/*
 * Keeps each event heard, without its fields, its text put through Stable.
 */
#include "app/timeline/ExpectationLog.h"

namespace Zelvane::App {

void ExpectationLog::OnEvent(const TimelineEvent& event) {
    _events.push_back({event.frame, event.time, event.kind, _timeline.Stable(event.text)});
}

} // namespace Zelvane::App
