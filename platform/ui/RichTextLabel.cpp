/*
 * Keeps a label's markup beside its parsed form and finds the link under a screen point. The
 * lookup turns the point into a row and column of fixed-size cells, replays the line breaks to
 * find the character in that cell, then searches for the link whose range holds it. Styles play no
 * part, so a size tag does not move the cells.
 */
#include "platform/ui/RichTextLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/LabelTexts.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFields.h"

namespace Zelvane::Platform::UI {

void RichTextLabel::setText(std::string markup) {
    _text = std::move(markup);
    // Parsed before the announcement, so code that reads the label in response finds content that
    // matches the new text.
    _content = ParseRichText(_text);
    AnnounceText(*this, _text);
}

int RichTextLabel::CharacterAt(int row, int column, int charactersPerLine) const {
    int currentRow = 0, currentColumn = 0;
    for (std::size_t i = 0; i < _content.characters.size(); ++i) {
        if (_content.characters[i] == "\n") {
            ++currentRow;
            currentColumn = 0;
            continue;
        }
        // A full line wraps only when another character comes, so a line break right after it adds
        // no empty row: with 3 per line, "abc", a break and "d" put "d" on row 1.
        if (currentColumn >= charactersPerLine) {
            ++currentRow;
            currentColumn = 0;
        }
        if (currentRow > row) return -1;
        if (currentRow == row && currentColumn == column) return static_cast<int>(i);
        ++currentColumn;
    }
    return -1;
}

int RichTextLabel::FindIntersectingLink(Vector2 screenPoint) const {
    const RectTransform* area = gameObject().GetComponent<RectTransform>();
    // The division below needs a positive fontSize; the field is public, so code can write it
    // without the range given in Describe.
    if (!area || fontSize <= 0 || _content.links.empty()) return -1;
    const std::optional<Vector2> local = area->ScreenToLocalPoint(screenPoint);
    if (!local) return -1;
    const Rect bounds = area->rect();
    const float cellWidth = fontSize * 0.5f;
    const float fromLeft = local->x - bounds.xMin();
    const float fromTop = bounds.yMax() - local->y;
    if (fromLeft < 0 || fromLeft >= bounds.width || fromTop < 0) return -1;
    // At least one, so a rectangle narrower than a cell still gets lines. A width of 100 at font
    // size 36 gives 5 cells of 18; the last 10 pixels hold no character.
    const int charactersPerLine = std::max(1, static_cast<int>(bounds.width / cellWidth));
    const int character = CharacterAt(static_cast<int>(fromTop / fontSize),
                                      static_cast<int>(fromLeft / cellWidth), charactersPerLine);
    if (character < 0) return -1;
    for (std::size_t i = 0; i < _content.links.size(); ++i) {
        const RichTextLink& link = _content.links[i];
        if (character >= link.firstCharacter && character < link.firstCharacter + link.characterCount)
            return static_cast<int>(i);
    }
    return -1;
}

ComponentType RichTextLabel::Describe() {
    ComponentTable<RichTextLabel> table("RichTextLabel", "text with bold, italic, colour, size and links");
    GraphicFields(table)
        .ShownText("text", &RichTextLabel::text, &RichTextLabel::setText)
        .Add("fontSize", &RichTextLabel::fontSize, FieldRange::Above(0));
    AlignmentFields(table);
    return table;
}

} // namespace Zelvane::Platform::UI
