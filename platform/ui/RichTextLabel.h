#pragma once
// A rich-text label whose links can be found under a screen point.
//
// Headless glyph layout, used for that lookup: every shown character takes one
// cell fontSize × 0.5 pixels wide and fontSize pixels tall. Lines start at the
// top-left corner of the label's RectTransform and run down; a line ends at a
// "\n" (or <br>) or when the next cell would pass the rectangle's width. Lines
// below the rectangle still count, as overflowing text is still drawn.

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichTextMarkup.h"
#include "platform/ui/TextAlignment.h"

namespace Zelvane::Platform::UI {

class RichTextLabel : public Graphic {
public:
    static ComponentType Describe();
    float fontSize = 36;
    // Drawing only: the link lookup keeps the top-left layout above.
    TextAlignment alignment;
    const RichTextContent& content() const { return _content; }

    const std::string& text() const { return _text; }
    // Every write is announced through the engine's LabelTexts.
    void setText(std::string markup);
    // The text as shown, markup removed.
    std::string shownText() const { return _content.shownText(); }
    const std::vector<RichTextLink>& links() const { return _content.links; }

    // Index into links() of the link under the screen point, or −1 when the point
    // is on no link (or the label's object has no RectTransform).
    int FindIntersectingLink(Vector2 screenPoint) const;

private:
    int CharacterAt(int row, int column, int charactersPerLine) const;

    std::string _text;
    RichTextContent _content;
};

} // namespace Zelvane::Platform::UI
