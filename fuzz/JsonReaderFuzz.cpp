// Feeds arbitrary bytes to the json reader. Every input must end in a document or
// in one of the reader's own error kinds; a document must survive the writer (its
// indented form reads back to the same text). Anything else, and every crash or
// sanitizer report, is a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/JsonErrors.h"
#include "json/JsonReader.h"
#include "json/JsonWriter.h"

namespace {

using namespace Zelvane::Json;

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

void Check(const JsonReader& reader, std::string_view text) {
    std::shared_ptr<JsonObject> document;
    try {
        document = reader.Parse(text);
    } catch (const std::exception& error) {
        if (IsReaderError(error)) return;
        std::fprintf(stderr, "foreign error: %s\n", error.what());
        Finding("an error of a kind the reader does not own");
    }
    if (document == nullptr) Finding("no document and no error");
    const std::string written = JsonWriter::WriteIndented(*document);
    std::shared_ptr<JsonObject> reread;
    try {
        reread = reader.Parse(written);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "written text fails: %s\n", error.what());
        Finding("the writer's output does not read back");
    }
    if (JsonWriter::WriteIndented(*reread) != written) Finding("the writer's output reads back differently");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const JsonReader strict;
    static const JsonReader lenient = [] {
        JsonReader reader;
        reader.AllowUnusedCommas = true;
        reader.SetMaxDepth(8);
        return reader;
    }();
    Check(strict, text);
    Check(lenient, text);
    return 0;
}
