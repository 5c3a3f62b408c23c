#pragma once
// The engine's announcement of every text written to a label (plain or rich), so
// observers such as the app's timeline hear texts of labels made at any time.

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Service.h"
#include "platform/core/Time.h"

namespace Zelvane::Platform {
class Component;
class SceneObject;
} // namespace Zelvane::Platform

namespace Zelvane::Platform::UI {

struct TextWritten {
    const SceneObject& label; // the label's object
    const std::string& text;  // as written, markup and all
    FrameStamp when;
};

class LabelTexts : public Service {
public:
    explicit LabelTexts(Engine&) {}

    Event<const TextWritten&> written;
};

// Raised by the labels on every write.
void AnnounceText(const Component& label, const std::string& text);

} // namespace Zelvane::Platform::UI
