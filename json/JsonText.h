#pragma once

#include <string>
#include <string_view>

#include "json/JsonValue.h"

namespace Zelvane::Json {

// A property's name: a text of 16 bytes that reads as a string view and converts to
// a string. Like a String value, a short name lives inside it and a long one is
// shared, with its document when it comes from one.
class JsonText final {
public:
    JsonText() noexcept : _value(std::string_view()) {}
    JsonText(std::string_view text) : _value(text) {}
    JsonText(const std::string& text) : _value(std::string_view(text)) {}
    // A null text is the empty text.
    JsonText(const char* text) : _value(text != nullptr ? std::string_view(text) : std::string_view()) {}

    std::string_view View() const noexcept { return _value.Text(); }
    operator std::string_view() const noexcept { return View(); }
    operator std::string() const { return std::string(View()); }

    friend bool operator==(const JsonText& text, std::string_view other) noexcept {
        return text.View() == other;
    }
    friend bool operator==(const JsonText& text, const std::string& other) noexcept {
        return text.View() == other;
    }
    friend bool operator==(const JsonText& text, const char* other) noexcept {
        return text.View() == std::string_view(other);
    }
    friend bool operator==(const JsonText& text, const JsonText& other) noexcept {
        return text.View() == other.View();
    }

private:
    friend class JsonDocumentBuilder;
    friend struct JsonProperty;

    explicit JsonText(const JsonCell& cell) noexcept : _value(cell) {}

    JsonValue _value;
};

} // namespace Zelvane::Json
