// Our reader side by side with three widely used json parsers, reading the same
// in-memory documents into a document model. Each parser builds and drops a
// whole document per iteration. After the run a table gives our throughput
// against each peer and the peak heap our reader holds while it parses,
// relative to the input size.

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <simdjson.h>

#include "AllocationCounter.h"
#include "BenchDocuments.h"
#include "json/JsonReader.h"

namespace Zelvane::Json::Bench {
namespace {

struct Document {
    std::string name;
    std::string text;
};

const char* const parsers[] = {"zelvane", "rapidjson", "nlohmann", "simdjson"};

std::vector<Document> Documents() {
    return {
        {"config_1KB", ConfigurationReply()},
        {"generated_1MB", GeneratedDocument(1u << 20)},
        {"generated_20MB", GeneratedDocument(20u << 20)},
        {"canada", DataFile("canada.json")},
    };
}

// One parse of the document with the named parser; false when it refused the text.
std::function<bool()> ParseWith(const std::string& parser, const std::string& text) {
    if (parser == "zelvane") {
        return [&text] {
            const auto document = JsonReader().Parse(std::string_view(text));
            benchmark::DoNotOptimize(document.get());
            return document != nullptr;
        };
    }
    if (parser == "rapidjson") {
        return [&text] {
            rapidjson::Document document;
            document.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(&document);
            return !document.HasParseError();
        };
    }
    if (parser == "nlohmann") {
        return [&text] {
            const auto document = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(&document);
            return document.is_object();
        };
    }
    // The parser object is reused across parses, as its interface intends; the
    // padded copy of the input is made once, outside the timed loop.
    auto padded = std::make_shared<simdjson::padded_string>(text);
    auto dom = std::make_shared<simdjson::dom::parser>();
    return [padded, dom] {
        simdjson::dom::element document;
        const auto error = dom->parse(*padded).get(document);
        benchmark::DoNotOptimize(&document);
        return error == simdjson::SUCCESS;
    };
}

void Run(benchmark::State& state, const std::string& parser, const Document& document) {
    const auto parse = ParseWith(parser, document.text);
    if (!parse()) {
        state.SkipWithError("the parser refused the document");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(parse());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.text.size()));

    if (parser == "zelvane") {
        AllocationCounter::Start();
        parse();
        AllocationCounter::Stop();
        state.counters["peak_heap_per_input_byte"] =
            static_cast<double>(AllocationCounter::Peak()) / static_cast<double>(document.text.size());
    }
}

// Keeps the throughput of every run for the table printed at the end; with
// repetitions, the median stands for the benchmark.
class CollectingReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string name = run.run_name.str();
            if (!median && medians.count(name) != 0) continue;
            if (median) medians.insert(name);
            const auto bytes = run.counters.find("bytes_per_second");
            if (bytes != run.counters.end()) megabytesPerSecond[name] = bytes->second.value / 1e6;
            const auto peak = run.counters.find("peak_heap_per_input_byte");
            if (peak != run.counters.end()) peakHeap[name] = peak->second.value;
        }
    }

    std::map<std::string, double> megabytesPerSecond;
    std::map<std::string, double> peakHeap;

private:
    std::set<std::string> medians;
};

std::string BenchmarkName(const Document& document, const std::string& parser) {
    return "Parse/" + document.name + "/" + parser;
}

void PrintSummary(const std::vector<Document>& documents, const CollectingReporter& reporter) {
    std::printf("\n%-16s %10s", "document", "size");
    for (const char* parser : parsers) std::printf(" %12s", (std::string(parser) + " MB/s").c_str());
    std::printf(" %10s %10s %10s %10s\n", "/rapidjson", "/nlohmann", "/simdjson", "peak heap");
    for (const Document& document : documents) {
        std::map<std::string, double> speed;
        for (const char* parser : parsers) {
            const auto found = reporter.megabytesPerSecond.find(BenchmarkName(document, parser));
            speed[parser] = found != reporter.megabytesPerSecond.end() ? found->second : 0.0;
        }
        if (speed["zelvane"] == 0.0) continue;
        const double size = static_cast<double>(document.text.size());
        std::printf("%-16s %7.1f %s", document.name.c_str(), size < 1e6 ? size / 1e3 : size / 1e6,
                    size < 1e6 ? "KB" : "MB");
        for (const char* parser : parsers) std::printf(" %12.1f", speed[parser]);
        for (const char* peer : {"rapidjson", "nlohmann", "simdjson"}) {
            std::printf(" %9.2fx", speed[peer] > 0 ? speed["zelvane"] / speed[peer] : 0.0);
        }
        const auto peak = reporter.peakHeap.find(BenchmarkName(document, "zelvane"));
        std::printf(" %9.1fx\n", peak != reporter.peakHeap.end() ? peak->second : 0.0);
    }
}

} // namespace
} // namespace Zelvane::Json::Bench

int main(int argc, char** argv) {
    using namespace Zelvane::Json::Bench;
    static const std::vector<Document> documents = Documents();
    for (const Document& document : documents) {
        for (const char* parser : parsers) {
            benchmark::RegisterBenchmark(
                BenchmarkName(document, parser).c_str(),
                [parser, &document](benchmark::State& state) { Run(state, parser, document); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(documents, reporter);
    benchmark::Shutdown();
    return 0;
}
