#pragma once

#include <string>

#include "json/JsonObject.h"

namespace Zelvane::Json {

// Prints a document as indented json, two spaces a level. Strings and names are
// written back between quotes exactly as the reader kept them (escapes stay as
// written), floats so that they read back as floats, so reading the output gives
// the same document again.
class JsonWriter final {
public:
    static std::string WriteIndented(const JsonObject& root);
};

} // namespace Zelvane::Json
