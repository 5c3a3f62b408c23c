/*
 * Reads typed values out of one YAML mapping and loads the files such mappings come from. The
 * typed reads find their value through Field, take absent and null alike as the fallback or an
 * empty result (RequiredText refuses both), and report a wrong shape as a ContentError with file,
 * line and full path. Sequence and Mapping hand out child YamlFields that carry the path on, so a
 * fault deep in a document still tells where it stands. LoadYamlFile turns unreadable files and
 * syntax errors into the same kind of error.
 */
#include "app/content/YamlFields.h"

#include <algorithm>
#include <cmath>

#include <yaml-cpp/depthguard.h>

#include "app/support/ClosestNames.h"
#include "app/support/TextFile.h"

namespace Zelvane::App {

YamlFields::YamlFields(const YAML::Node& node, std::string file, std::string path)
    : _node(node), _file(std::move(file)), _path(std::move(path)) {}

// yaml-cpp counts from 0, so 1 is added. A node made in code, such as the empty one from Mapping,
// has no position and gives 0.
int YamlFields::LineOf(const YAML::Node& node) const {
    const YAML::Mark mark = node.Mark();
    return mark.line >= 0 ? mark.line + 1 : 0;
}

int YamlFields::line() const { return LineOf(_node); }

// With the path objects[1], the field name gives objects[1].name and an empty field gives
// objects[1] itself; in a document's root the path is empty and the field stands alone.
std::string YamlFields::Qualified(const std::string& field) const {
    return _path.empty() ? field : field.empty() ? _path : _path + "." + field;
}

int YamlFields::FieldLine(const std::string& field) const {
    // An empty `field` stands for the mapping as a whole and is not looked up, so Fail can report
    // a fault of the mapping itself.
    const YAML::Node value = field.empty() ? YAML::Node(YAML::NodeType::Undefined) : Field(field);
    return value.IsDefined() ? LineOf(value) : line();
}

void YamlFields::Fail(const std::string& field, const std::string& problem) const {
    throw ContentError(_file, FieldLine(field), Qualified(field), problem);
}

// A null, a list or a mapping used as a key has no text to compare with a field name, so it is
// refused at its own line.
std::string YamlFields::KeyText(const YAML::Node& key) const {
    if (!key.IsScalar()) throw ContentError(_file, LineOf(key), _path, "a key must be a plain text");
    return key.Scalar();
}

std::vector<std::string> YamlFields::Keys() const {
    std::vector<std::string> keys;
    if (!_node.IsMap()) return keys;
    for (const auto& pair : _node) keys.push_back(KeyText(pair.first));
    return keys;
}

// Keys are compared by their text and the first match wins. The walk stops there, so a key that is
// no plain text throws only if it stands before the match or there is no match.
YAML::Node YamlFields::Field(const std::string& field) const {
    if (!_node.IsMap()) return YAML::Node(YAML::NodeType::Undefined);
    for (const auto& pair : _node)
        if (KeyText(pair.first) == field) return pair.second;
    return YAML::Node(YAML::NodeType::Undefined);
}

bool YamlFields::Has(const std::string& field) const { return Field(field).IsDefined(); }

// A quoted empty text passes, since it is present and a scalar.
std::string YamlFields::RequiredText(const std::string& field) const {
    const YAML::Node value = Field(field);
    if (!value.IsDefined() || value.IsNull()) Fail(field, "is required");
    if (!value.IsScalar()) Fail(field, "must be a text");
    return value.Scalar();
}

std::string YamlFields::Text(const std::string& field, const std::string& fallback) const {
    return NullableText(field).value_or(fallback);
}

std::optional<std::string> YamlFields::NullableText(const std::string& field) const {
    const YAML::Node value = Field(field);
    if (!value.IsDefined() || value.IsNull()) return std::nullopt;
    if (!value.IsScalar()) Fail(field, "must be a text");
    return value.Scalar();
}

int YamlFields::Integer(const std::string& field, int fallback) const {
    const YAML::Node value = Field(field);
    if (!value.IsDefined() || value.IsNull()) return fallback;
    try {
        // A list or mapping makes the conversion throw as well, so it needs no test of its own and
        // ends in the handler below.
        return value.as<int>();
    } catch (const YAML::Exception&) {
        Fail(field, "must be a whole number, not '" + (value.IsScalar() ? value.Scalar() : "...") + "'");
    }
}

float YamlFields::Float(const std::string& field, float fallback) const {
    const YAML::Node value = Field(field);
    if (!value.IsDefined() || value.IsNull()) return fallback;
    float number = 0;
    try {
        number = value.as<float>();
    } catch (const YAML::Exception&) {
        Fail(field, "must be a number, not '" + (value.IsScalar() ? value.Scalar() : "...") + "'");
    }
    // .nan and .inf read as floats, and so does a number beyond the float range.
    if (!std::isfinite(number)) Fail(field, "must be a finite number, not '" + value.Scalar() + "'");
    return number;
}

bool YamlFields::Boolean(const std::string& field, bool fallback) const {
    const YAML::Node value = Field(field);
    if (!value.IsDefined() || value.IsNull()) return fallback;
    try {
        return value.as<bool>();
    } catch (const YAML::Exception&) {
        Fail(field, "must be true or false");
    }
}

Platform::Vector3 YamlFields::Vector(const std::string& field, Platform::Vector3 fallback) const {
    const YAML::Node value = Field(field);
    if (!value.IsDefined() || value.IsNull()) return fallback;
    // The field is judged as a whole: [1, 2] and [1, 2, north] give the same fault, placed at the
    // list and not at the element.
    if (!value.IsSequence() || value.size() != 3) Fail(field, "must be a list of three numbers [x, y, z]");
    Platform::Vector3 vector;
    try {
        vector = {value[0].as<float>(), value[1].as<float>(), value[2].as<float>()};
    } catch (const YAML::Exception&) {
        Fail(field, "must be a list of three numbers [x, y, z]");
    }
    if (!std::isfinite(vector.x) || !std::isfinite(vector.y) || !std::isfinite(vector.z))
        Fail(field, "must be a list of three finite numbers [x, y, z]");
    return vector;
}

std::vector<std::string> YamlFields::TextList(const std::string& field) const {
    const YAML::Node value = Field(field);
    std::vector<std::string> items;
    if (!value.IsDefined() || value.IsNull()) return items;
    if (!value.IsSequence()) Fail(field, "must be a list of texts");
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Thrown directly because Fail would use the line of the list; this way the third item of
        // tags is named tags[2] at its own line. A null item is refused too.
        if (!value[i].IsScalar())
            throw ContentError(_file, LineOf(value[i]), Qualified(field) + "[" + std::to_string(i) + "]",
                               "must be a text");
        items.push_back(value[i].Scalar());
    }
    return items;
}

std::vector<YamlFields> YamlFields::Sequence(const std::string& field) const {
    const YAML::Node value = Field(field);
    std::vector<YamlFields> items;
    if (!value.IsDefined() || value.IsNull()) return items;
    if (!value.IsSequence()) Fail(field, "must be a list");
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The indexed path goes into the child, so nested reads build on it: the first child of
        // the second object is objects[1].objects[0].
        const std::string itemPath = Qualified(field) + "[" + std::to_string(i) + "]";
        if (!value[i].IsMap()) throw ContentError(_file, LineOf(value[i]), itemPath, "must be a mapping");
        items.emplace_back(value[i], _file, itemPath);
    }
    return items;
}

// Absent and null both give an empty mapping, so the caller can read its fields with their
// fallbacks without asking first whether it is there.
YamlFields YamlFields::Mapping(const std::string& field) const {
    const YAML::Node value = Field(field);
    if (value.IsDefined() && !value.IsNull() && !value.IsMap()) Fail(field, "must be a mapping");
    return YamlFields(value.IsDefined() && !value.IsNull() ? value : YAML::Node(YAML::NodeType::Map), _file,
                      Qualified(field));
}

void YamlFields::RejectUnknown(std::initializer_list<const char*> known) const {
    // Without a mapping there are no keys to refuse, so a wrong shape passes here and has to be
    // caught by a later read, as a required text does.
    if (!_node.IsMap()) return;
    for (const auto& pair : _node) {
        const std::string key = KeyText(pair.first);
        // The fault takes the line of the key, since its value may start further down.
        if (std::none_of(known.begin(), known.end(), [&](const char* name) { return key == name; }))
            throw ContentError(_file, LineOf(pair.first), Qualified(key),
                               UnknownField(key, std::vector<std::string>(known.begin(), known.end())));
    }
}

std::string UnknownField(const std::string& key, const std::vector<std::string>& known) {
    std::string list;
    for (const std::string& name : known) list += (list.empty() ? "" : ", ") + name;
    return "unknown field" + DidYouMean(key, known) + " (known: " + list + ")";
}

ContentError YamlSyntaxError(const std::string& file, const YAML::Exception& error) {
    const bool placed = error.mark.line >= 0;
    return {file, placed ? error.mark.line + 1 : 0, "", error.msg, placed ? error.mark.column + 1 : 0};
}

// `path` only opens the file; faults name it by `displayName`. The order of the handlers matters:
// DeepRecursion is itself a YAML::Exception, so the general handler has to stand last or it would
// take both.
YAML::Node LoadYamlFile(const std::string& path, const std::string& displayName) {
    try {
        return YAML::Load(ReadTextFile(path));
    } catch (const TextFileError& error) {
        throw ContentError(displayName, 0, "", "cannot be read (" + error.reason() + ")");
    } catch (const YAML::DeepRecursion& error) {
        // The reader's own message for this is "bad file".
        const ContentError placed = YamlSyntaxError(displayName, error);
        // depth() is the level at which reading gave up, so one less is the deepest level still
        // read: a depth of 500 is reported as more than 499.
        throw ContentError(displayName, placed.line(), "",
                           "nests more than " + std::to_string(error.depth() - 1) +
                               " levels of lists and mappings, deeper than YAML is read",
                           placed.column());
    } catch (const YAML::Exception& error) {
        throw YamlSyntaxError(displayName, error);
    }
}

} // namespace Zelvane::App
