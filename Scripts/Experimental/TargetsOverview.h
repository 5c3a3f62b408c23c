#pragma once
// A marker for the scene object that gathers the image targets; it has no behaviour.

#include "platform/core/Component.h"

namespace Zelvane::Calendar {

class TargetsOverview : public Platform::Component {};

} // namespace Zelvane::Calendar
