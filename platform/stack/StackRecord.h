#pragma once
// Errors that carry the call stack of the place where they were raised.
//
//   Raise(InvalidOperationException("..."));             // throws, recording the stack
//   std::throw_with_nested(WithStack(FormatException("..."))); // an outer error around the current one
//
// The thrown object derives from the error's own type, so handlers catch it as before;
// RecordedStackText finds the stack again, through any nesting wrapper.

#include <exception>
#include <string>
#include <typeinfo>
#include <utility>

#include "platform/stack/CallStack.h"
#include "platform/stack/TypeName.h"

namespace Zelvane::Platform {

class StackRecord {
public:
    StackRecord(std::string stackText, std::string errorTypeName)
        : _stackText(std::move(stackText)), _errorTypeName(std::move(errorTypeName)) {}
    virtual ~StackRecord() = default;

    const std::string& StackText() const noexcept { return _stackText; }
    const std::string& ErrorTypeName() const noexcept { return _errorTypeName; }

private:
    std::string _stackText;
    std::string _errorTypeName;
};

template <class E> class WithStackRecord : public E, public StackRecord {
public:
    WithStackRecord(E error, std::string stackText)
        : E(std::move(error)), StackRecord(std::move(stackText), TypeName::Of(typeid(E))) {}
};

// `error` with the stack of the caller recorded in it.
template <class E> [[gnu::noinline]] WithStackRecord<E> WithStack(E error) {
    return WithStackRecord<E>(std::move(error), CallStack::Text(CallStack::Capture(1)));
}

// Throws `error` with the stack of the caller recorded in it.
template <class E> [[noreturn, gnu::noinline]] void Raise(E error) {
    throw WithStackRecord<E>(std::move(error), CallStack::Text(CallStack::Capture(1)));
}

// The stack text recorded when `error` was raised, or null for an error raised without one.
inline const std::string* RecordedStackText(const std::exception& error) {
    const auto* record = dynamic_cast<const StackRecord*>(&error);
    return record ? &record->StackText() : nullptr;
}

// The full name of the error's type as it was raised, without the wrappers that carry
// its stack or a nested error.
std::string ErrorTypeName(const std::exception& error);

} // namespace Zelvane::Platform
