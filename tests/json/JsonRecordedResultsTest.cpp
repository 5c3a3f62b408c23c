#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "json/JsonTestSupport.h"

namespace Zelvane::Json {
namespace {

// The reader's results on every outside input the project keeps (the public
// parsing suite, the fuzz seeds, the fuzz findings), recorded once from a reader
// known to be exact: each input, read with the default settings and with the
// fuzz target's lenient ones, gives the same document (as the writer prints it)
// or the same error kind and message as then. A rewrite of the reader must not
// move any of them.
//
// To record them again, on purpose: ZELVANE_RECORD_JSON_RESULTS=1 json_tests
// --gtest_filter='JsonRecordedResults.*'

const std::filesystem::path sourceDir = ZELVANE_SOURCE_DIR;

std::vector<std::filesystem::path> RecordedInputs() {
    std::vector<std::filesystem::path> inputs;
    for (const char* folder :
         {"tests/fixtures/json/JSONTestSuite/test_parsing", "fuzz/corpus", "tests/fixtures/json/crashes"}) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(sourceDir / folder)) {
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                files.push_back(std::filesystem::relative(entry.path(), sourceDir));
        }
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    return inputs;
}

std::string ErrorKind(const std::exception& error) {
    if (dynamic_cast<const JsonException*>(&error)) return "generic";
    if (dynamic_cast<const JsonIndexOutOfRangeException*>(&error)) return "end-of-text";
    if (dynamic_cast<const JsonOverflowException*>(&error)) return "overflow";
    if (dynamic_cast<const JsonFormatException*>(&error)) return "format";
    return "foreign";
}

// One record: a header line, then the document or the message, length-prefixed
// so that any byte the input holds comes through unchanged.
std::string Outcome(const JsonReader& reader, const std::string& text) {
    std::string kind;
    std::string body;
    try {
        kind = "document";
        body = JsonWriter::WriteIndented(*reader.Parse(std::string_view(text)));
    } catch (const std::exception& error) {
        kind = "error " + ErrorKind(error);
        body = error.what();
    }
    return kind + " " + std::to_string(body.size()) + "\n" + body + "\n";
}

std::string AllOutcomes() {
    JsonReader strict;
    JsonReader lenient;
    lenient.AllowUnusedCommas = true;
    lenient.SetMaxDepth(8);
    std::string out;
    for (const auto& input : RecordedInputs()) {
        const std::string text = Testing::ReadFile(sourceDir / input);
        out += "== " + input.generic_string() + " strict\n" + Outcome(strict, text);
        out += "== " + input.generic_string() + " lenient\n" + Outcome(lenient, text);
    }
    return out;
}

// The records of the file, one per input and setting, keyed by their header.
std::vector<std::pair<std::string, std::string>> Split(const std::string& all) {
    std::vector<std::pair<std::string, std::string>> records;
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t headerEnd = all.find('\n', at);
        const std::size_t kindEnd = all.find('\n', headerEnd + 1);
        const std::string kindLine = all.substr(headerEnd + 1, kindEnd - headerEnd - 1);
        const std::size_t length = std::stoul(kindLine.substr(kindLine.rfind(' ') + 1));
        const std::size_t end = kindEnd + 1 + length + 1;
        records.emplace_back(all.substr(at, headerEnd - at), all.substr(headerEnd + 1, end - headerEnd - 1));
        at = end;
    }
    return records;
}

TEST(JsonRecordedResults, EveryKeptInputReadsAsRecorded) {
    const std::filesystem::path recorded = sourceDir / "tests/fixtures/json/recorded-results.txt";
    const std::string now = AllOutcomes();
    if (std::getenv("ZELVANE_RECORD_JSON_RESULTS") != nullptr) {
        std::ofstream(recorded, std::ios::binary) << now;
        GTEST_SKIP() << "recorded " << recorded;
    }
    const auto expected = Split(Testing::ReadFile(recorded));
    const auto actual = Split(now);
    ASSERT_GT(expected.size(), 600u);
    ASSERT_EQ(actual.size(), expected.size()) << "the kept inputs changed; record them again";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(actual[i].first, expected[i].first);
        EXPECT_EQ(actual[i].second, expected[i].second) << expected[i].first;
    }
}

} // namespace
} // namespace Zelvane::Json
