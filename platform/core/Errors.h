#pragma once
// The failure kinds of the engine and of the app's components. Each carries the
// verbatim message; callers tell kinds apart by type only where they must.

#include <stdexcept>
#include <string>

namespace Zelvane::Platform {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // The kind's name as the engine log shows it.
    virtual const char* KindName() const noexcept { return "Exception"; }
};

#define ZELVANE_EXCEPTION_KIND(Name, Base)                                                                   \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        const char* KindName() const noexcept override { return #Name; }                                     \
    }

class ArgumentException : public Exception {
public:
    explicit ArgumentException(const std::string& message, std::string paramName = {})
        : Exception(message), _paramName(std::move(paramName)) {}
    const std::string& ParamName() const noexcept { return _paramName; }
    const char* KindName() const noexcept override { return "ArgumentException"; }

private:
    std::string _paramName;
};

// The message of an argument-null failure is the parameter's name.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& paramName) : ArgumentException(paramName, paramName) {}
    ArgumentNullException(const std::string& paramName, const std::string& message)
        : ArgumentException(message, paramName) {}
    const char* KindName() const noexcept override { return "ArgumentNullException"; }
};

// Names the parameter and carries the offending value as text.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    ArgumentOutOfRangeException(const std::string& paramName, std::string actualValue,
                                const std::string& message = {})
        : ArgumentException(message.empty() ? paramName : message, paramName),
          _actualValue(std::move(actualValue)) {}
    const std::string& ActualValue() const noexcept { return _actualValue; }
    const char* KindName() const noexcept override { return "ArgumentOutOfRangeException"; }

private:
    std::string _actualValue;
};

ZELVANE_EXCEPTION_KIND(InvalidOperationException, Exception);
ZELVANE_EXCEPTION_KIND(KeyNotFoundException, Exception);
ZELVANE_EXCEPTION_KIND(IndexOutOfRangeException, Exception);
ZELVANE_EXCEPTION_KIND(NotImplementedException, Exception);
ZELVANE_EXCEPTION_KIND(NotSupportedException, Exception);
ZELVANE_EXCEPTION_KIND(FormatException, Exception);
ZELVANE_EXCEPTION_KIND(OverflowException, Exception);
ZELVANE_EXCEPTION_KIND(OperationCanceledException, Exception);
ZELVANE_EXCEPTION_KIND(NullReferenceException, Exception);

#undef ZELVANE_EXCEPTION_KIND

// The message a missing dictionary key produces.
std::string KeyNotFoundMessage(const std::string& key);

} // namespace Zelvane::Platform
