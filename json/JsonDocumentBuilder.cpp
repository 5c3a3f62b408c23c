/*
 * Turns runs of stacked cells into containers laid out in one document. Closing cuts the stack
 * back to the mark, so inner containers must close before outer ones, and the caller pushes the
 * returned cell as a member of the parent. The builder keeps one hold on the document until Finish
 * or the destructor gives it up.
 */
#include "json/JsonDocumentBuilder.h"

#include <algorithm>
#include <new>

#include "json/JsonArray.h"
#include "json/JsonDocument.h"

namespace Zelvane::Json {

namespace {

// A document takes somewhat more memory than its text; a first block of about that
// size serves small documents whole, and later blocks grow.
std::size_t FirstBlockBytes(std::size_t textBytes) noexcept {
    // 100 bytes of text give 1024, 5000 give 10000, and 40000 are capped at 65536.
    return std::clamp(textBytes * 2, std::size_t{1024}, std::size_t{64} << 10);
}

// The members of most containers fit here without the stack growing.
constexpr std::size_t initialStackCells = 256;

} // namespace

JsonDocumentBuilder::JsonDocumentBuilder(std::size_t textBytes)
    : _document(JsonDocument::Create(FirstBlockBytes(textBytes))) {
    try {
        _stack.reserve(initialStackCells);
    } catch (...) {
        // A constructor that throws never gets its destructor run, so the hold is given up here.
        _document->Drop();
        throw;
    }
}

JsonDocumentBuilder::~JsonDocumentBuilder() {
    if (_document != nullptr) _document->Drop();
}

JsonCell JsonDocumentBuilder::LongText(std::string_view text) {
    return JsonCell::Pointing(JsonCellKind::DocumentText, _document->CopyText(text), text.size());
}

JsonCell JsonDocumentBuilder::CloseObject(std::size_t mark) {
    // Names and values alternate: with mark 4 and 10 cells stacked, 3 properties are built.
    const std::size_t count = (_stack.size() - mark) / 2;
    void* piece = _document->Allocate(sizeof(JsonObject) + count * sizeof(JsonProperty));
    auto* properties = reinterpret_cast<JsonProperty*>(static_cast<char*>(piece) + sizeof(JsonObject));
    const JsonCell* cell = _stack.data() + mark;
    for (std::size_t i = 0; i < count; ++i, cell += 2) new (properties + i) JsonProperty(cell[0], cell[1]);
    auto* object = new (piece) JsonObject(properties, properties + count, _document);
    _stack.resize(mark);
    return JsonCell::Pointing(JsonCellKind::DocumentObject, object);
}

JsonCell JsonDocumentBuilder::CloseArray(std::size_t mark) {
    const std::size_t count = _stack.size() - mark;
    void* piece = _document->Allocate(sizeof(JsonArray) + count * sizeof(JsonValue));
    auto* values = reinterpret_cast<JsonValue*>(static_cast<char*>(piece) + sizeof(JsonArray));
    const JsonCell* cell = _stack.data() + mark;
    for (std::size_t i = 0; i < count; ++i) new (values + i) JsonValue(cell[i]);
    auto* array = new (piece) JsonArray(values, values + count, _document);
    _stack.resize(mark);
    return JsonCell::Pointing(JsonCellKind::DocumentArray, array);
}

std::shared_ptr<JsonObject> JsonDocumentBuilder::Finish(const JsonCell& root) {
    // Share takes its own hold before the builder's is dropped; the other way round the count
    // could reach zero and free the document. The result points at the root but counts on the
    // document.
    std::shared_ptr<JsonDocument> shared = _document->Share();
    _document->Drop();
    _document = nullptr;
    return std::shared_ptr<JsonObject>(std::move(shared), root.Pointer<JsonObject>());
}

} // namespace Zelvane::Json
