#pragma once
// A plain text label.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAlignment.h"

namespace Zelvane::Platform::UI {

class TextLabel : public Graphic {
public:
    static ComponentType Describe();
    float fontSize = 36;
    TextAlignment alignment; // drawing only
    const std::string& text() const { return _text; }
    // Every write is announced through the engine's LabelTexts.
    void setText(std::string value);

private:
    std::string _text;
};

} // namespace Zelvane::Platform::UI
