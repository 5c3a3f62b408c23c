#pragma once
// Typed reads of one YAML mapping, each failure a ContentError naming file, line and field.

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "app/content/ContentError.h"
#include "platform/core/Math.h"

namespace Zelvane::App {

class YamlFields {
public:
    YamlFields(const YAML::Node& node, std::string file, std::string path = {});

    const YAML::Node& node() const { return _node; }
    const std::string& file() const { return _file; }
    int line() const;

    bool Has(const std::string& field) const;
    // The mapping's keys in order; a key that is no plain text is a fault naming its line.
    std::vector<std::string> Keys() const;
    std::string RequiredText(const std::string& field) const;
    std::string Text(const std::string& field, const std::string& fallback = {}) const;
    // Absent and the YAML null both read as no text.
    std::optional<std::string> NullableText(const std::string& field) const;
    int Integer(const std::string& field, int fallback) const;
    float Float(const std::string& field, float fallback) const;
    bool Boolean(const std::string& field, bool fallback) const;
    Platform::Vector3 Vector(const std::string& field, Platform::Vector3 fallback) const;
    // A list of texts (empty when absent).
    std::vector<std::string> TextList(const std::string& field) const;
    // The child mappings of a sequence field (empty when absent).
    std::vector<YamlFields> Sequence(const std::string& field) const;
    YamlFields Mapping(const std::string& field) const;

    // Fails for any key not in `known`, so a typo is never silently ignored; the fault names
    // the closest known fields and lists them all.
    void RejectUnknown(std::initializer_list<const char*> known) const;

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;
    // The full path of a field of this mapping, as errors name it, and its line (the mapping's when absent).
    std::string FieldPath(const std::string& field) const { return Qualified(field); }
    int FieldLine(const std::string& field) const;

private:
    YAML::Node Field(const std::string& field) const;
    std::string Qualified(const std::string& field) const;
    int LineOf(const YAML::Node& node) const;
    std::string KeyText(const YAML::Node& key) const;

    YAML::Node _node;
    std::string _file;
    std::string _path;
};

// "unknown field, did you mean 'b'? (known: a, b, c)": the closest known names, then all of them.
std::string UnknownField(const std::string& key, const std::vector<std::string>& known);

// Loads one YAML file; a syntax error becomes a ContentError with its line and column.
YAML::Node LoadYamlFile(const std::string& path, const std::string& displayName);
// A fault yaml-cpp found in `file`, at its line and column when it knows them.
ContentError YamlSyntaxError(const std::string& file, const YAML::Exception& error);

} // namespace Zelvane::App
