#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "json/JsonTestSupport.h"

namespace Zelvane::Json {
namespace {

std::vector<std::filesystem::path> InputsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> inputs;
    if (!std::filesystem::exists(folder)) return inputs;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// Every file of the public parsing suite, valid json or not, must end in a
// document or in one of the reader's own errors, with either comma setting.
TEST(JsonTestSuite, EveryFileGivesADocumentOrAReaderError) {
    const auto inputs = InputsIn(Testing::FixturePath("JSONTestSuite/test_parsing"));
    ASSERT_GT(inputs.size(), 300u);
    JsonReader strict;
    JsonReader lenient;
    lenient.AllowUnusedCommas = true;
    for (const auto& path : inputs) {
        const std::string text = Testing::ReadFile(path);
        Testing::ExpectDocumentOrReaderError(strict, text, path.filename().string());
        Testing::ExpectDocumentOrReaderError(lenient, text, path.filename().string());
    }
}

// Inputs the fuzzer found are kept here and must stay fixed.
TEST(JsonFuzzFindings, EveryKeptInputGivesADocumentOrAReaderError) {
    JsonReader strict;
    JsonReader lenient;
    lenient.AllowUnusedCommas = true;
    for (const auto& path : InputsIn(Testing::FixturePath("crashes"))) {
        const std::string text = Testing::ReadFile(path);
        Testing::ExpectDocumentOrReaderError(strict, text, path.filename().string());
        Testing::ExpectDocumentOrReaderError(lenient, text, path.filename().string());
    }
}

} // namespace
} // namespace Zelvane::Json
