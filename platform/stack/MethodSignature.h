#pragma once
// The parts of a frame's demangled method signature: declaring type with its
// namespace, the method's name and its parameter types.
//
// A demangled name does not tell a class from a namespace, so the part just
// before the method's name is taken as its declaring type. A name without
// qualifiers (a C function, "main") has no declaring type.

#include <string>
#include <vector>

namespace Zelvane::Platform {

struct MethodSignature {
    std::string declaringType; // qualified, for example "Zelvane::Routines::Routine"
    std::string name;
    std::vector<std::string> parameterTypes; // as written, qualified

    bool HasDeclaringType() const { return !declaringType.empty(); }

    // An empty `method` gives an empty name.
    static MethodSignature Parse(const std::string& method);

    // `method` without the compiler's tags: ABI tags ("[abi:cxx11]"), clone marks
    // (" [clone .cold]", " [clone .actor]") and the frame parameter of a coroutine's body.
    static std::string WithoutCompilerTags(std::string method);
};

} // namespace Zelvane::Platform
