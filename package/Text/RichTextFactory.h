/*
 * The styling and text calls forward to the owned builder and return the factory, so they can be
 * strung together. A style or colour affects only the Text calls that follow it. ToString reads
 * the result at the end of the chain.
 */
#pragma once
// A chaining front end over one rich-text builder:
//   RichTextFactory::New(64).Bold().Text("Title").NewLine().UnstyledText("body").ToString()

#include <cstddef>
#include <string>

#include "package/Text/RichTextBuilder.h"

namespace Zelvane::Text {

class RichTextFactory final {
public:
    static RichTextFactory New(std::size_t capacity) { return RichTextFactory(capacity); }
    RichTextFactory() : RichTextFactory(20) {}
    explicit RichTextFactory(std::size_t capacity) : _builder(capacity) {}

    // The break goes in without tags, whatever style is current.
    RichTextFactory& NewLine() { return UnstyledText("\n"); }
    // A colour can be replaced through this class but not taken off again, even by Clear.
    RichTextFactory& Color(Platform::Color color) {
        _builder.setColor(color);
        return *this;
    }
    RichTextFactory& Bold() { return Style(FontStyle::Bold); }
    // Replaces an earlier Bold, since the builder holds a single style.
    RichTextFactory& Italic() { return Style(FontStyle::Italic); }
    RichTextFactory& Style(FontStyle fontStyle) {
        _builder.setFontStyle(fontStyle);
        return *this;
    }
    RichTextFactory& Text(const std::string& s) {
        _builder.Append(s);
        return *this;
    }
    RichTextFactory& UnstyledText(const std::string& s) {
        _builder.AppendWithoutRich(s);
        return *this;
    }

    void Clear() { _builder.Clear(); }
    // The reference points into the builder, so copy the text if it must outlive the factory, as
    // with a chain on a temporary.
    const std::string& ToString() const { return _builder.ToString(); }
    // The text; emptied afterwards when `clear` is true.
    std::string ToString(bool clear) {
        // Copied first, since clearing empties the builder's own string.
        std::string text = _builder.ToString();
        if (clear) _builder.Clear();
        return text;
    }

private:
    RichTextBuilder _builder;
};

} // namespace Zelvane::Text
