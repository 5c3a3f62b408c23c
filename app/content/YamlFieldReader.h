#pragma once
// A component table's field read from a YAML value of a pack file: every shape
// fault is a ContentError naming the file, the value's line and the field's path.
// What names point at (objects, assets, texts, operations) comes from the
// AuthoringContext of the file being read.

#include <functional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "app/content/YamlFields.h"
#include "platform/core/ComponentTypes.h"
#include "platform/core/FieldTable.h"

namespace Zelvane::App {

class YamlFieldReader;

struct AuthoringContext {
    const Platform::ComponentTypes* types = nullptr;
    // An asset of a C++ type named by the value the reader holds; fails through the reader.
    std::function<std::any(std::type_index type, YamlFieldReader& reader)> asset;
    // The object a name or path means, seen from the object whose field names it; null when none.
    std::function<Platform::SceneObject*(const std::string& name, Platform::SceneObject& from)> object;
    // What a fault adds after "no object named 'X'": where it was looked for, or the closest names.
    std::function<std::string(const std::string& name, Platform::SceneObject& from)> missingObject;
    // A shown text written as {key: NAME}; none when the file may not name texts.
    std::function<std::string(const std::string& key, YamlFieldReader& reader)> text;
};

class YamlFieldReader final : public Platform::FieldReader {
public:
    // Field `field` of `owner`, read for a component of `from`.
    YamlFieldReader(const YamlFields& owner, const std::string& field, const AuthoringContext& context,
                    Platform::SceneObject* from);
    YamlFieldReader(const YAML::Node& node, std::string file, std::string path,
                    const AuthoringContext& context, Platform::SceneObject* from);

    const YAML::Node& node() const { return _node; }
    const std::string& file() const { return _file; }
    const std::string& path() const { return _path; }
    int line() const;
    // The object whose component reads the field (null for a record of a data file).
    Platform::SceneObject* from() const { return _from; }

    bool IsNull() const override;
    std::size_t Size() override;
    bool Boolean() override;
    int Integer() override;
    float Number() override;
    std::string Word() override;
    std::string ShownText() override;
    std::vector<float> Numbers(std::size_t count, const std::string& shape) override;
    std::size_t Choice(const std::vector<std::string>& names) override;
    void Each(const std::function<void(FieldReader& element)>& read) override;
    Platform::SceneObject& Object() override;
    Platform::Component&
    ComponentOf(std::type_index type,
                const std::function<Platform::Component*(const Platform::SceneObject&)>& find) override;
    std::any Asset(std::type_index type) override;
    std::vector<std::function<void()>> Calls() override;
    [[noreturn]] void Fail(const std::string& problem) override;

private:
    std::string ScalarText() const;
    std::function<void()> Call(YamlFieldReader& call);

    YAML::Node _node;
    std::string _file;
    std::string _path;
    const AuthoringContext& _context;
    Platform::SceneObject* _from;
    int _fallbackLine = 0; // of the mapping that leaves the field out
};

} // namespace Zelvane::App
