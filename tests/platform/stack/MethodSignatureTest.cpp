/*
 * Checks how the text of a demangled function name is taken apart into declaring type, method name
 * and parameter types, and how qualified type names are split. The table feeds one parameterised
 * test, which parses each text and compares all three parts. The tests after it cover the removal
 * of compiler tags and the splitting of names at "::".
 */
#include "platform/stack/MethodSignature.h"

#include <gtest/gtest.h>

#include "platform/stack/TypeName.h"

using namespace Zelvane::Platform;

namespace {

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits; an empty declaringType stands for a function outside any type or namespace.
struct SignatureCase {
    const char* name;
    const char* method;
    const char* declaringType;
    const char* methodName;
    std::vector<std::string> parameters;
};

class Signature : public testing::TestWithParam<SignatureCase> {};

TEST_P(Signature, SplitsIntoDeclaringTypeNameAndParameters) {
    const MethodSignature parsed = MethodSignature::Parse(GetParam().method);
    EXPECT_EQ(parsed.declaringType, GetParam().declaringType);
    EXPECT_EQ(parsed.name, GetParam().methodName);
    EXPECT_EQ(parsed.parameterTypes, GetParam().parameters);
}

// Commas count as separators only outside brackets: the row "Parameters" has four commas but
// yields three types, as those within std::map<...> and void (*)(int, int) belong to their type. A
// leading return type is dropped, a lone void means no parameters, and text without parentheses is
// taken whole as the name.
INSTANTIATE_TEST_SUITE_P(
    MethodSignature, Signature,
    testing::Values(
        SignatureCase{
            "Member", "Zelvane::Routines::Routine::MoveNext()", "Zelvane::Routines::Routine", "MoveNext", {}},
        SignatureCase{
            "Parameters",
            "a::B::Run(std::map<int, std::pair<int, int> > const&, char const*, void (*)(int, int))",
            "a::B",
            "Run",
            {"std::map<int, std::pair<int, int> > const&", "char const*", "void (*)(int, int)"}},
        SignatureCase{
            "QualifiersAndTags", "a::B::Get[abi:cxx11]() const && [clone .cold]", "a::B", "Get", {}},
        SignatureCase{
            "TemplateWithReturnType", "void a::B::Run<int, char>(int)", "a::B", "Run<int, char>", {"int"}},
        SignatureCase{"AnonymousNamespace",
                      "(anonymous namespace)::Helper::Do(int&)",
                      "(anonymous namespace)::Helper",
                      "Do",
                      {"int&"}},
        SignatureCase{"Lambda",
                      "a::B::Start()::{lambda(int)#1}::operator()(int) const",
                      "a::B::Start()::{lambda(int)#1}",
                      "operator()",
                      {"int"}},
        SignatureCase{"VoidParameterList", "Thing::Make(void)", "Thing", "Make", {}},
        SignatureCase{"CFunction", "__libc_start_main", "", "__libc_start_main", {}},
        SignatureCase{"FreeFunction", "main()", "", "main", {}}),
    [](const testing::TestParamInfo<SignatureCase>& info) { return std::string(info.param.name); });

} // namespace

TEST(MethodSignature, DropsCompilerTagsWhereverTheyStand) {
    EXPECT_EQ(MethodSignature::WithoutCompilerTags(
                  "f[abi:cxx11](std::string[abi:cxx11]) [clone .isra.0] [clone .cold]"),
              "f(std::string)");
    EXPECT_EQ(MethodSignature::WithoutCompilerTags("g() [clone .actor]"), "g()");
    // Square brackets alone do not make a tag: an array bound has to survive.
    EXPECT_EQ(MethodSignature::WithoutCompilerTags("h(int [3])"), "h(int [3])");
    // The body of a coroutine takes a pointer to its frame, whose type name contains the original
    // function. The result is that function's signature, Body(int), in place of the frame
    // parameter.
    EXPECT_EQ(MethodSignature::WithoutCompilerTags(
                  "(anonymous namespace)::B::Body((anonymous "
                  "namespace)::B::Body(int)::_ZN12_GLOBAL__N_11B4BodyEi.Frame*) [clone .actor]"),
              "(anonymous namespace)::B::Body(int)");
}

TEST(TypeName, SplitsQualifiedNamesOutsideTemplateArguments) {
    // The "::" inside the angle brackets does not split, so the name has three parts and the last
    // keeps its whole argument. The namespace is all but the last part, and is empty for a bare
    // name.
    const std::string name = "Zelvane::Platform::Event<Zelvane::Platform::LogEntry const&>";
    EXPECT_EQ(TypeName::Split(name),
              (std::vector<std::string>{"Zelvane", "Platform", "Event<Zelvane::Platform::LogEntry const&>"}));
    EXPECT_EQ(TypeName::Namespace(name), "Zelvane::Platform");
    EXPECT_EQ(TypeName::Short(name), "Event<Zelvane::Platform::LogEntry const&>");
    EXPECT_EQ(TypeName::Namespace("Loader"), "");
    EXPECT_EQ(TypeName::Short("Loader"), "Loader");
    EXPECT_EQ(TypeName::Of(typeid(std::vector<int>)), "std::vector<int, std::allocator<int> >");
}
