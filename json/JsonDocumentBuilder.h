#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "json/JsonCell.h"
#include "json/JsonObject.h"

namespace Zelvane::Json {

class JsonDocument;

// Builds one document for the reader. The members of every open container wait
// on one stack, reused from container to container; when a container closes, its
// members are copied once into the document, at their exact number, right behind
// the container itself. Values built here borrow from the document and cost it
// nothing to drop.
class JsonDocumentBuilder final {
public:
    explicit JsonDocumentBuilder(std::size_t textBytes);
    JsonDocumentBuilder(const JsonDocumentBuilder&) = delete;
    JsonDocumentBuilder& operator=(const JsonDocumentBuilder&) = delete;
    // A document never finished (a failed parse) is dropped whole.
    ~JsonDocumentBuilder();

    // Where the members of a container that opens now begin on the stack.
    std::size_t Mark() const noexcept { return _stack.size(); }

    // A text value or name, a view of the text being read, which ends at textEnd; a
    // long one is copied into the document.
    JsonCell Text(std::string_view text, const char* textEnd) {
        if (text.size() > JsonCell::shortTextCapacity) return LongText(text);
        if (textEnd - text.data() >= 16) return JsonCell::ShortTextFromWideView(text.data(), text.size());
        return JsonCell::ShortText(text);
    }

    void PushElement(const JsonCell& value) { _stack.push_back(value); }
    void PushName(std::string_view name, const char* textEnd) { _stack.push_back(Text(name, textEnd)); }
    void PushProperty(std::string_view name, const char* textEnd, const JsonCell& value) {
        PushName(name, textEnd);
        _stack.push_back(value);
    }
    // A new top slot for a value to be written in place, before the next push.
    JsonCell& PushSlot() { return _stack.emplace_back(); }

    // The container of everything pushed since mark, which leaves the stack.
    JsonCell CloseObject(std::size_t mark);
    JsonCell CloseArray(std::size_t mark);

    // The finished document, by its root object; it holds the document.
    std::shared_ptr<JsonObject> Finish(const JsonCell& root);

private:
    JsonCell LongText(std::string_view text);

    JsonDocument* _document;
    std::vector<JsonCell> _stack;
};

} // namespace Zelvane::Json
