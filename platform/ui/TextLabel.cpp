/*
 * Stores a plain text, announces its writes, and describes the label's fields, with setText as the
 * setter of the text.
 */
#include "platform/ui/TextLabel.h"

#include "platform/core/ComponentType.h"
#include "platform/ui/LabelTexts.h"
#include "platform/ui/UiFields.h"

namespace Zelvane::Platform::UI {

void TextLabel::setText(std::string value) {
    // Stored before the announcement; a text equal to the old one is announced too.
    _text = std::move(value);
    AnnounceText(*this, _text);
}

ComponentType TextLabel::Describe() {
    ComponentTable<TextLabel> table("TextLabel", "a plain text");
    GraphicFields(table)
        .ShownText("text", &TextLabel::text, &TextLabel::setText)
        .Add("fontSize", &TextLabel::fontSize, FieldRange::Above(0));
    AlignmentFields(table);
    return table;
}

} // namespace Zelvane::Platform::UI
