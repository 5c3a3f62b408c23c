#pragma once
// A plain text label.

#include <string>

#include "platform/core/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAlignment.h"

namespace Zelvane::Platform::UI {

class TextLabel : public Graphic {
public:
    float fontSize = 36;
    TextAlignment alignment; // drawing only
    const std::string& text() const { return _text; }
    void setText(std::string value) {
        _text = std::move(value);
        textChanged.Raise(_text);
    }

    // Raised on every write, so observers (the runner's timeline) can show panel texts.
    Event<const std::string&> textChanged;

private:
    std::string _text;
};

} // namespace Zelvane::Platform::UI
