/*
 * Stores a plain label's text and announces each write, even an unchanged one.
 */
#include "platform/ui/TextLabel.h"

#include "platform/ui/LabelTexts.h"

namespace Zelvane::Platform::UI {

void TextLabel::setText(std::string value) {
    _text = std::move(value);
    AnnounceText(*this, _text);
}

} // namespace Zelvane::Platform::UI
