#pragma once
// A scroll content that puts itself back at its start whenever it is shown:
// anchored at x 0, half its own height down.

#include "platform/core/Component.h"

namespace Zelvane::Calendar {

class ScrollControll : public Platform::Component {
protected:
    void OnEnable() override;
};

} // namespace Zelvane::Calendar
