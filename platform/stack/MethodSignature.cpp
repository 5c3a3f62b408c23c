/*
 * Takes demangled signatures apart by scanning characters and counting brackets, so that spaces,
 * commas and parentheses inside template arguments or nested parameter lists do not split
 * anything. Parse first removes compiler tags and trailing qualifiers, then cuts off the parameter
 * list, then the return type, and leaves the remaining qualified name to TypeName::Split. The
 * order matters: each step expects the text to end where the step before it left off.
 */
#include "platform/stack/MethodSignature.h"

#include <string_view>

#include "platform/stack/TypeName.h"

namespace Zelvane::Platform {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Drops the qualifiers after the parameter list: " const", " &&", ...
std::string_view StripSuffixes(std::string_view text) {
    // Repeats until nothing matches, since qualifiers stack up: "f() const &" loses " &" in the
    // first round and " const" in the second.
    for (bool changed = true; changed;) {
        changed = false;
        text = Trim(text);
        for (std::string_view qualifier : {" const", " volatile", " noexcept", " &&", " &"}) {
            if (EndsWith(text, qualifier)) {
                text.remove_suffix(qualifier.size());
                changed = true;
            }
        }
    }
    return text;
}

// Index of the '(' that opens the parameter list closed by the last character.
std::size_t OpeningParenthesis(std::string_view text) {
    // Scans from the right so that nested pairs close first: in "f(void (*)(int))" the depth
    // returns to 0 only at the parenthesis after f.
    int depth = 0;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == ')') ++depth;
        if (text[i] == '(' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// The qualified name after a return type ("void ns::f<int>" gives "ns::f<int>").
std::string_view WithoutReturnType(std::string_view text) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<' || c == '(' || c == '[' || c == '{') ++depth;
        if ((c == '>' || c == ')' || c == ']' || c == '}') && depth > 0) --depth;
        // Only spaces outside brackets count, so "std::map<int, long> ns::f" starts at "ns::f" and
        // not at "long".
        if (c == ' ' && depth == 0) start = i + 1;
    }
    return text.substr(start);
}

std::vector<std::string> SplitParameters(std::string_view list) {
    std::vector<std::string> parameters;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= list.size(); ++i) {
        // A comma is imagined past the end so that the last parameter is stored by the same branch
        // as the others.
        const char c = i < list.size() ? list[i] : ',';
        if (c == '<' || c == '(' || c == '[' || c == '{') ++depth;
        if ((c == '>' || c == ')' || c == ']' || c == '}') && depth > 0) --depth;
        if (c == ',' && depth == 0) {
            const std::string_view parameter = Trim(list.substr(start, i - start));
            // Both "()" and "(void)" give no parameters.
            if (!parameter.empty() && parameter != "void") parameters.emplace_back(parameter);
            start = i + 1;
        }
    }
    return parameters;
}

} // namespace

std::string MethodSignature::WithoutCompilerTags(std::string method) {
    for (std::string_view tag : {std::string_view(" [clone "), std::string_view("[abi:")}) {
        // The search resumes where the text was cut, so repeated tags all go: "f[abi:cxx11](int)"
        // becomes "f(int)". A tag without its closing bracket stays.
        for (std::size_t at = method.find(tag); at != std::string::npos; at = method.find(tag, at)) {
            const std::size_t end = method.find(']', at);
            if (end == std::string::npos) break;
            method.erase(at, end + 1 - at);
        }
    }
    // A coroutine's body is a function of its frame, "f(f(int)::_Z...Frame*)": keep f(int).
    if (method.ends_with(".Frame*)")) {
        // The clone marks had to go first, as they stand after the final parenthesis. In
        // "f(f(int)::_Z1fi.Frame*)" the opening one is at 1 and "::_Z" at 8, so the six characters
        // from 2 remain: "f(int)".
        const std::size_t open = OpeningParenthesis(method);
        const std::size_t mangled = method.rfind("::_Z");
        if (open != std::string::npos && mangled != std::string::npos && open < mangled)
            method = method.substr(open + 1, mangled - open - 1);
    }
    return method;
}

// For "void a::B::f(int) const" this gives the declaring type "a::B", the name "f" and one
// parameter type, "int".
MethodSignature MethodSignature::Parse(const std::string& method) {
    MethodSignature signature;
    const std::string untagged = WithoutCompilerTags(method);
    // `text` and `qualifiedName` are views into `untagged`, which must stay alive and unchanged
    // until the end.
    std::string_view text = StripSuffixes(untagged);
    std::string_view qualifiedName = text;
    if (EndsWith(text, ")")) {
        if (const std::size_t open = OpeningParenthesis(text); open != std::string_view::npos) {
            signature.parameterTypes = SplitParameters(text.substr(open + 1, text.size() - open - 2));
            qualifiedName = text.substr(0, open);
        }
    }
    const std::vector<std::string> parts = TypeName::Split(std::string(WithoutReturnType(qualifiedName)));
    // Split returns at least one part even for an empty name, so back() is valid.
    signature.name = parts.back();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (i > 0) signature.declaringType += "::";
        signature.declaringType += parts[i];
    }
    return signature;
}

} // namespace Zelvane::Platform
