/*
 * Builds, shares and releases the payload behind a JsonValue's cell, and gives typed access to it.
 * A constructor either puts a small payload into the cell or points it at something an owner keeps
 * alive. Copies then go through Acquire, which holds that owner and marks the cell as holding, and
 * the destructor calls Release on such cells. Accessors pass Require first, so a cell is read only
 * as the type its kind stands for.
 */
#include "json/JsonValue.h"

#include "json/JsonArray.h"
#include "json/JsonDocument.h"
#include "json/JsonErrors.h"
#include "json/JsonObject.h"

namespace Zelvane::Json {

namespace {

// Keeps a container that was handed over by its own shared reference.
template <class Container> class SharedHolder final : public JsonOwner {
public:
    explicit SharedHolder(std::shared_ptr<Container> shared) noexcept : container(std::move(shared)) {}

    std::shared_ptr<Container> container;
};

// A null container allocates no holder; the cell keeps its kind with a null pointer, so the value
// still reports Object or Array.
template <class Container> JsonCell SharedCell(JsonCellKind kind, std::shared_ptr<Container> container) {
    if (container == nullptr) return JsonCell::Pointing(kind, nullptr);
    return JsonCell::Pointing(kind, new SharedHolder<Container>(std::move(container)));
}

template <class Container> std::shared_ptr<Container> FromShared(const JsonCell& cell) {
    const auto* holder = cell.Pointer<SharedHolder<Container>>();
    return holder != nullptr ? holder->container : nullptr;
}

// A document's container, with a reference that holds its document.
template <class Container> std::shared_ptr<Container> FromDocument(const JsonCell& cell) {
    // The aliasing constructor counts the document but points at the container, so the container
    // is never deleted by itself. The pointer is followed unchecked and must not be null.
    auto* container = cell.Pointer<Container>();
    return std::shared_ptr<Container>(container->DocumentInternal()->Share(), container);
}

// Finds whose count keeps the payload alive. The default branch takes the pointer itself as the
// owner, which is right for Shared kinds, where it may be null, but not for plain cells such as
// numbers or short texts.
JsonOwner* OwnerOf(const JsonCell& cell) noexcept {
    switch (cell.Kind()) {
    case JsonCellKind::DocumentText:
    case JsonCellKind::HeldText:
        return JsonDocument::OwnerOfText(cell.Pointer<const char>());
    case JsonCellKind::DocumentObject:
    case JsonCellKind::HeldObject:
        return cell.Pointer<JsonObject>()->DocumentInternal();
    case JsonCellKind::DocumentArray:
    case JsonCellKind::HeldArray:
        return cell.Pointer<JsonArray>()->DocumentInternal();
    default:
        return cell.Pointer<JsonOwner>();
    }
}

constexpr JsonCellKind HeldKind(JsonCellKind kind) noexcept {
    switch (kind) {
    case JsonCellKind::DocumentText:
        return JsonCellKind::HeldText;
    case JsonCellKind::DocumentObject:
        return JsonCellKind::HeldObject;
    case JsonCellKind::DocumentArray:
        return JsonCellKind::HeldArray;
    default:
        return kind;
    }
}

} // namespace

// Null and empty differ: no text leaves NullText, while an empty text becomes a ShortText of
// length 0.
JsonValue::JsonValue(std::optional<std::string_view> text) : _cell(JsonCell::Of(JsonCellKind::NullText)) {
    if (text) SetText(*text);
}

JsonValue::JsonValue(std::string_view text) : _cell(JsonCell::Of(JsonCellKind::Null)) { SetText(text); }

JsonValue::JsonValue(const char* text) : _cell(JsonCell::Of(JsonCellKind::Null)) {
    if (text != nullptr) SetText(text);
}

JsonValue::JsonValue(std::shared_ptr<JsonObject> object)
    : _cell(SharedCell(JsonCellKind::SharedObject, std::move(object))) {}

JsonValue::JsonValue(std::shared_ptr<JsonArray> array)
    : _cell(SharedCell(JsonCellKind::SharedArray, std::move(array))) {}

// Overwrites the cell without releasing it, so the cell must hold nothing yet, as in the
// constructors.
void JsonValue::SetText(std::string_view text) {
    if (text.size() <= JsonCell::shortTextCapacity) {
        _cell = JsonCell::ShortText(text);
        return;
    }
    // A text of its own is a document of one piece, held by this value.
    JsonDocument* document = JsonDocument::Create(JsonDocument::TextBytes(text.size()));
    // The cell is a holding one from the start, without Acquire, so the destructor's Release pairs
    // with the reference the document was created with.
    _cell = JsonCell::Pointing(JsonCellKind::HeldText, document->CopyText(text), text.size());
}

// The owner is missing when a Shared value holds null; there is nothing to count then. Held and
// Shared kinds keep their kind, so a copy of a copy holds too.
void JsonValue::Acquire() noexcept {
    if (JsonOwner* owner = OwnerOf(_cell)) owner->Hold();
    _cell.SetKind(HeldKind(_cell.Kind()));
}

// Leaves the cell pointing at the payload, which may be gone now, so the value must not be read
// afterwards.
void JsonValue::Release() noexcept {
    if (JsonOwner* owner = OwnerOf(_cell)) owner->Drop();
}

// For example, NumberValue on a true value throws "cant cast json value from Boolean to Number".
void JsonValue::Require(JsonValueType type) const {
    if (Type() != type) {
        throw JsonInvalidOperationException("cant cast json value from " + std::string(ToString(Type())) +
                                            " to " + std::string(ToString(type)));
    }
}

std::optional<std::string_view> JsonValue::StringValue() const {
    Require(JsonValueType::String);
    if (_cell.Kind() == JsonCellKind::NullText) return std::nullopt;
    return Text();
}

std::shared_ptr<JsonObject> JsonValue::ObjectValue() const {
    Require(JsonValueType::Object);
    // A Shared cell points at a holder, not at the object, so it needs its own path; one holding
    // null gives a null reference.
    if (_cell.Kind() == JsonCellKind::SharedObject) return FromShared<JsonObject>(_cell);
    return FromDocument<JsonObject>(_cell);
}

std::shared_ptr<JsonArray> JsonValue::ArrayValue() const {
    Require(JsonValueType::Array);
    if (_cell.Kind() == JsonCellKind::SharedArray) return FromShared<JsonArray>(_cell);
    return FromDocument<JsonArray>(_cell);
}

JsonNumber JsonValue::NumberValue() const {
    Require(JsonValueType::Number);
    return _cell.Kind() == JsonCellKind::Integer ? JsonNumber(_cell.IntegerValue())
                                                 : JsonNumber(_cell.FloatValue());
}

bool JsonValue::BooleanValue() const {
    Require(JsonValueType::Boolean);
    return _cell.BooleanValue();
}

} // namespace Zelvane::Json
