#pragma once

// The failure kinds of the json package. The package depends on nothing but the
// standard library, so it carries its own kinds; each derives from the standard
// exception of the same meaning, so callers may catch them generically.

#include <stdexcept>
#include <string>

namespace Zelvane::Json {

// A malformed document or a missing property.
class JsonException : public std::runtime_error {
public:
    JsonException() : std::runtime_error("json text is not valid") {}
    explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

// The text ended where the reader still expected a character.
class JsonIndexOutOfRangeException : public std::out_of_range {
public:
    JsonIndexOutOfRangeException() : std::out_of_range("json text ended too early") {}
};

// An argument outside its allowed range; names the parameter.
class JsonArgumentOutOfRangeException : public std::invalid_argument {
public:
    JsonArgumentOutOfRangeException(const std::string& paramName, const std::string& message)
        : std::invalid_argument(message), _paramName(paramName) {}

    const std::string& ParamName() const noexcept { return _paramName; }

private:
    std::string _paramName;
};

// A number that does not fit its 32-bit type.
class JsonOverflowException : public std::overflow_error {
public:
    explicit JsonOverflowException(const std::string& message) : std::overflow_error(message) {}
};

// A number whose digits the conversion does not accept.
class JsonFormatException : public std::runtime_error {
public:
    explicit JsonFormatException(const std::string& message) : std::runtime_error(message) {}
};

// A value asked for a payload of another type.
class JsonInvalidOperationException : public std::logic_error {
public:
    explicit JsonInvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

// True for the kinds a parse can fail with: a reader never throws anything else.
inline bool IsReaderError(const std::exception& error) {
    return dynamic_cast<const JsonException*>(&error) ||
           dynamic_cast<const JsonIndexOutOfRangeException*>(&error) ||
           dynamic_cast<const JsonOverflowException*>(&error) ||
           dynamic_cast<const JsonFormatException*>(&error);
}

} // namespace Zelvane::Json
