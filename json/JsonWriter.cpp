/*
 * Turns a JsonObject into indented text with a loop over a stack of open containers. Each round
 * takes the top level and either writes its next member or element through WriteValue, or closes
 * the container and pops it. WriteValue pushes a level when it meets a container, so a child is
 * finished before its parent goes on.
 */
#include "json/JsonWriter.h"

#include <cmath>
#include <variant>
#include <vector>

#include "json/JsonArray.h"

namespace Zelvane::Json {

namespace {

// A container being written and how far; the writer keeps its own stack so that
// deep documents cannot exhaust the call stack.
struct Level {
    // Not owning: the tree under the root keeps each container alive while it is walked.
    std::variant<const JsonObject*, const JsonArray*> container;
    // Must hold the same alternative as the container, object with object and array with array, or
    // std::get throws.
    std::variant<JsonObject::const_iterator, JsonArray::const_iterator> next;
};

void Indent(std::string& out, std::size_t depth) {
    out.push_back('\n');
    out.append(depth * 2, ' ');
}

void WriteNumber(std::string& out, JsonNumber number) {
    // The reader never makes an infinity or NaN, and json cannot hold one.
    if (!number.IsInteger() && !std::isfinite(number.FloatValue())) {
        out += "null";
        return;
    }
    // The classic locale keeps the decimal point a dot whatever the global locale is.
    const std::string text = number.ToString(std::locale::classic());
    out += text;
    // A float whose text is "3" becomes "3.0", since it would otherwise read back as an integer; a
    // text with a dot or an exponent stays as it is.
    if (!number.IsInteger() && text.find_first_of(".e") == std::string::npos) out += ".0";
}

// Writes a scalar, or opens a container and pushes it as a new level.
void WriteValue(std::string& out, const JsonValue& value, std::vector<Level>& levels) {
    switch (value.Type()) {
    case JsonValueType::Null:
        out += "null";
        return;
    case JsonValueType::Boolean:
        out += value.BooleanValue() ? "true" : "false";
        return;
    case JsonValueType::Number:
        WriteNumber(out, value.NumberValue());
        return;
    case JsonValueType::String:
        // A String holding null is written as a bare null, which keeps it apart from the empty
        // text, written as two quotes.
        if (const auto text = value.StringValue()) {
            out.push_back('"');
            out += *text;
            out.push_back('"');
        } else {
            out += "null";
        }
        return;
    case JsonValueType::Object:
        if (const auto& object = value.ObjectValue()) {
            out.push_back('{');
            levels.push_back({object.get(), object->begin()});
            return;
        }
        out += "null";
        return;
    case JsonValueType::Array:
        if (const auto& array = value.ArrayValue()) {
            out.push_back('[');
            levels.push_back({array.get(), array->begin()});
            return;
        }
        out += "null";
        return;
    }
}

} // namespace

std::string JsonWriter::WriteIndented(const JsonObject& root) {
    std::string out = "{";
    // The root is already on the stack, so the depth is 1 for its members and they are indented by
    // two spaces.
    std::vector<Level> levels{{&root, root.begin()}};
    while (!levels.empty()) {
        Level& level = levels.back();
        const std::size_t depth = levels.size();
        const JsonValue* value = nullptr;
        bool first = false;
        bool finished = false;
        char close = '}';
        if (const auto* object = std::get_if<const JsonObject*>(&level.container)) {
            auto& it = std::get<JsonObject::const_iterator>(level.next);
            first = it == (*object)->begin();
            finished = it == (*object)->end();
            if (!finished) {
                if (!first) out.push_back(',');
                Indent(out, depth);
                out.push_back('"');
                out += it->Name;
                out += "\": ";
                // The iterator moves on before the value is written, so when a nested container
                // has been closed this level resumes at the next member.
                value = &(it++)->Value;
            }
        } else {
            const JsonArray* array = std::get<const JsonArray*>(level.container);
            auto& it = std::get<JsonArray::const_iterator>(level.next);
            close = ']';
            first = it == array->begin();
            finished = it == array->end();
            if (!finished) {
                if (!first) out.push_back(',');
                Indent(out, depth);
                value = &*it++;
            }
        }
        if (finished) {
            levels.pop_back();
            // At the end and still first means empty, which prints as {} or [] on one line.
            // Otherwise the closing bracket goes on its own line, one step less indented than the
            // members.
            if (!first) Indent(out, depth - 1);
            out.push_back(close);
            continue;
        }
        // May push a level and so reallocate the stack; level and its iterator must not be used
        // after this call. The value itself lies in the container, not in the stack.
        WriteValue(out, *value, levels);
    }
    return out;
}

} // namespace Zelvane::Json
