/*
 * Reads one field's value from YAML, checks its shape and turns a mismatch into a ContentError
 * through Fail. A reader holds the node, its path and the context that resolves names; list
 * elements, call entries and text keys get child readers with a longer path, so a fault points at
 * the innermost value. A lookup the context leaves unset means the file may not name that kind of
 * thing. The context is kept by reference and must outlive the reader.
 */
#include "app/content/YamlFieldReader.h"

#include <cmath>

#include "app/content/ContentError.h"
#include "app/support/ClosestNames.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::App {

namespace {

// yaml-cpp counts lines from 0 and gives -1 to a node without a position: the third line of a file
// is marked 2 and comes out as 3, an unplaced node as 0.
int LineOf(const YAML::Node& node) {
    const YAML::Mark mark = node.Mark();
    return mark.line >= 0 ? mark.line + 1 : 0;
}

// Counts up to four are spelled out: 3 gives "three", 5 gives "several".
const char* CountWord(std::size_t count) {
    static const char* const kWords[] = {"no", "one", "two", "three", "four"};
    return count < std::size(kWords) ? kWords[count] : "several";
}

} // namespace

// A field the mapping leaves out leaves `_node` null, so it reads like an explicit YAML null:
// IsNull holds and Size is 0.
YamlFieldReader::YamlFieldReader(const YamlFields& owner, const std::string& field,
                                 const AuthoringContext& context, Platform::SceneObject* from)
    : _file(owner.file()), _path(owner.FieldPath(field)), _context(context), _from(from),
      _fallbackLine(owner.line()) {
    if (owner.node().IsMap())
        for (const auto& pair : owner.node())
            if (pair.first.IsScalar() && pair.first.Scalar() == field) _node = pair.second;
}

YamlFieldReader::YamlFieldReader(const YAML::Node& node, std::string file, std::string path,
                                 const AuthoringContext& context, Platform::SceneObject* from)
    : _node(node), _file(std::move(file)), _path(std::move(path)), _context(context), _from(from) {}

int YamlFieldReader::line() const { return _node.IsDefined() ? LineOf(_node) : _fallbackLine; }

void YamlFieldReader::Fail(const std::string& problem) { throw ContentError(_file, line(), _path, problem); }

bool YamlFieldReader::IsNull() const { return !_node.IsDefined() || _node.IsNull(); }

// Only a scalar can be quoted in a fault; a list or a mapping shows as three dots.
std::string YamlFieldReader::ScalarText() const { return _node.IsScalar() ? _node.Scalar() : "..."; }

// Null counts as an empty list, so Each and Calls do nothing for a field without a value; a single
// scalar is still refused.
std::size_t YamlFieldReader::Size() {
    if (IsNull()) return 0;
    if (!_node.IsSequence()) Fail("must be a list");
    return _node.size();
}

// A failed conversion is swallowed by the empty handler and reaches the same Fail as a list, a
// mapping or null. Integer works the same way.
bool YamlFieldReader::Boolean() {
    try {
        if (_node.IsScalar()) return _node.as<bool>();
    } catch (const YAML::Exception&) {
    }
    Fail("must be true or false");
}

// The conversion must use up the whole text, so 2.5 fails rather than giving 2; a number beyond
// the range of int fails too.
int YamlFieldReader::Integer() {
    try {
        if (_node.IsScalar()) return _node.as<int>();
    } catch (const YAML::Exception&) {
    }
    Fail("must be a whole number, not '" + ScalarText() + "'");
}

float YamlFieldReader::Number() {
    float number = 0;
    try {
        // Thrown into the handler below, so that a value of the wrong shape ends in the same fault
        // as a text that is no number.
        if (!_node.IsScalar()) throw YAML::Exception(_node.Mark(), "not a number");
        number = _node.as<float>();
    } catch (const YAML::Exception&) {
        Fail("must be a number, not '" + ScalarText() + "'");
    }
    // .nan and .inf read as floats, and so does a number beyond the float range.
    if (!std::isfinite(number)) Fail("must be a finite number, not '" + _node.Scalar() + "'");
    return number;
}

// A scalar is taken as written, whatever it looks like: 12 gives "12" and true gives "true". Null
// is refused, but a quoted empty text passes.
std::string YamlFieldReader::Word() {
    if (!_node.IsScalar() || _node.IsNull()) Fail("must be a text");
    return _node.Scalar();
}

// A mapping such as {key: greeting} is a reference looked up through the context; a scalar is the
// text itself. The lookup gets the reader of the key, so its fault can point at the key instead of
// the whole field.
std::string YamlFieldReader::ShownText() {
    if (_node.IsMap()) {
        if (!_context.text) Fail("must be a text (texts of texts.yaml are for scenes)");
        if (_node.size() != 1 || !_node["key"]) Fail("must be a text or {key: NAME} of texts.yaml");
        YamlFieldReader key(_node["key"], _file, _path + ".key", _context, _from);
        return _context.text(key.Word(), key);
    }
    return Word();
}

// The list must have exactly `count` entries: with a count of 2, [1, 2, 3] fails. The message is
// built first because the size test and the conversion share it.
std::vector<float> YamlFieldReader::Numbers(std::size_t count, const std::string& shape) {
    const std::string problem = "must be a list of " + std::string(CountWord(count)) + " numbers " + shape;
    if (!_node.IsSequence() || _node.size() != count) Fail(problem);
    std::vector<float> numbers;
    try {
        for (std::size_t i = 0; i < count; ++i) numbers.push_back(_node[i].as<float>());
    } catch (const YAML::Exception&) {
        Fail(problem);
    }
    for (float number : numbers)
        if (!std::isfinite(number))
            Fail("must be a list of " + std::string(CountWord(count)) + " finite numbers " + shape);
    return numbers;
}

// Gives the position in `names`, matched exactly and with case: of left and right, "right" gives
// 1. `known` collects the names passed over, so it holds the full list once the loop ends without
// a match.
std::size_t YamlFieldReader::Choice(const std::vector<std::string>& names) {
    const std::string text = Word();
    std::string known;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return i;
        known += (known.empty() ? "" : ", ") + names[i];
    }
    Fail("'" + text + "' is not one of " + known);
}

void YamlFieldReader::Each(const std::function<void(FieldReader& element)>& read) {
    const std::size_t count = Size();
    for (std::size_t i = 0; i < count; ++i) {
        // The path carries the index, so the second element of points is points[1]. The reader
        // lives for one round only; `read` must not keep a reference to it.
        YamlFieldReader element(_node[i], _file, _path + "[" + std::to_string(i) + "]", _context, _from);
        read(element);
    }
}

Platform::SceneObject& YamlFieldReader::Object() {
    const std::string name = Word();
    // Names are looked up as seen from an object, so a reader without `_from` cannot resolve one
    // even if the context has a lookup.
    if (!_from || !_context.object) Fail("names an object, and this file has none");
    if (Platform::SceneObject* found = _context.object(name, *_from)) return *found;
    Fail("no object named '" + name + "'" +
         (_context.missingObject ? _context.missingObject(name, *_from) : ""));
}

Platform::Component&
YamlFieldReader::ComponentOf(std::type_index type,
                             const std::function<Platform::Component*(const Platform::SceneObject&)>& find) {
    // The object is resolved first, so a wrong name and a missing component give different faults.
    // The second needs `_context.types` to be set.
    Platform::SceneObject& object = Object();
    if (Platform::Component* component = find(object)) return *component;
    Fail("object '" + object.name() + "' has no " + _context.types->NameOf(type));
}

std::any YamlFieldReader::Asset(std::type_index type) {
    if (!_context.asset) Fail("names an asset, and this file can name none");
    return _context.asset(type, *this);
}

std::vector<std::function<void()>> YamlFieldReader::Calls() {
    std::vector<std::function<void()>> calls;
    const std::size_t count = Size();
    for (std::size_t i = 0; i < count; ++i) {
        YamlFieldReader call(_node[i], _file, _path + "[" + std::to_string(i) + "]", _context, _from);
        // Call checks the entry at once, so one faulty entry fails the whole field and no partial
        // list is returned.
        calls.push_back(Call(call));
    }
    return calls;
}

// {object: NAME, call: TYPE.OPERATION, args: [...]}: checked now, run when the event comes.
std::function<void()> YamlFieldReader::Call(YamlFieldReader& call) {
    if (!call._node.IsMap()) call.Fail("must be a mapping {object: NAME, call: TYPE.OPERATION, args: [...]}");
    const YamlFields fields(call._node, _file, call._path);
    fields.RejectUnknown({"object", "call", "args"});
    YamlFieldReader objectField(fields, "object", _context, _from);
    YamlFieldReader operationField(fields, "call", _context, _from);
    if (objectField.IsNull()) objectField.Fail("is required");
    if (operationField.IsNull()) operationField.Fail("is required");
    // The object is resolved before the operation is looked up, so with both names wrong the fault
    // is about the object.
    Platform::SceneObject& object = objectField.Object();
    const std::string operationName = operationField.Word();
    const auto found = _context.types->FindOperation(operationName);
    if (!found)
        operationField.Fail("unknown operation '" + operationName + "'" +
                            DidYouMean(operationName, _context.types->OperationNames()));
    const Platform::ComponentType& type = *found->type;
    // An operation belongs to a component type, so a known operation still fails here when the
    // object lacks that type.
    if (!type.IsOn(object)) objectField.Fail("object '" + object.name() + "' has no " + type.name);

    YamlFieldReader argsField(fields, "args", _context, _from);
    const std::vector<Platform::ArgumentInfo>& expected = found->operation->arguments;
    // A left-out args has size 0, so an operation without arguments needs no args key, while one
    // that takes two fails here before an element is read.
    if (argsField.Size() != expected.size())
        argsField.Fail(operationName + " takes " + std::to_string(expected.size()) + " argument" +
                       (expected.size() == 1 ? "" : "s") +
                       (expected.empty() ? "" : " (" + found->operation->Usage() + ")"));
    std::vector<Platform::OperationArgument> arguments;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        YamlFieldReader argument(argsField._node[i], _file, argsField._path + "[" + std::to_string(i) + "]",
                                 _context, _from);
        // Read as text and typed only by the declared kind, so 5 and "5" give the same argument.
        const std::string text = argument.Word();
        auto value = Platform::ParseArgument(expected[i].kind, text);
        if (!value)
            argument.Fail(expected[i].kind == Platform::ArgumentKind::Boolean
                              ? "expected true or false, not '" + text + "'"
                              : expected[i].name + " must be a whole number, not '" + text + "'");
        arguments.push_back(std::move(*value));
    }
    // The object is checked again when the event comes: it, or its component, may be gone by then.
    return [target = Platform::Ref<Platform::SceneObject>(object), find = type.find,
            every = type.onEveryObject, run = found->operation->run, arguments = std::move(arguments)] {
        // When a test fails the call does nothing and raises no fault. `target` is tested before
        // it is dereferenced, and `find` is not asked for a type that is on every object. The
        // captures are the function's own, so it can outlive this reader.
        if (target && (every || find(*target))) run(*target, arguments);
    };
}

} // namespace Zelvane::App
