// Our reader side by side with three widely used json parsers, reading the same
// in-memory documents into a document model. Each parser builds and drops a
// whole document per iteration. By default every benchmark runs 15 times, the
// runs of all parsers interleaved in random order, and the median stands for it.
// After the run a table gives our throughput against each peer and each parser's
// peak heap during one parse, relative to the input size, and the goals
// are checked against the table.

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

    // One parse from nothing: for simdjson that includes its parser object and the
    // padded copy of the input it needs.
    AllocationCounter::Start();
    ParseWith(parser, document.text)();
    AllocationCounter::Stop();
    state.counters["peak_heap_per_input_byte"] =
        static_cast<double>(AllocationCounter::Peak()) / static_cast<double>(document.text.size());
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

double Found(const std::map<std::string, double>& values, const std::string& name) {
    const auto found = values.find(name);
    return found != values.end() ? found->second : 0.0;
}

// A goal of the issue: our speed at least `least` times the peer's, or our peak
// heap at most `most` times the input.
struct Goal {
    std::string document;
    std::string peer; // empty for the memory goal
    double bound;
};

const Goal goals[] = {
    {"config_1KB", "rapidjson", 1.0},
    {"config_1KB", "nlohmann", 5.0},
    {"generated_1MB", "rapidjson", 1.0},
    {"generated_1MB", "nlohmann", 5.0},
    {"generated_20MB", "rapidjson", 1.0},
    {"generated_20MB", "nlohmann", 5.0},
    {"generated_20MB", "simdjson", 0.5},
    {"generated_20MB", "", 3.0},
    {"canada", "rapidjson", 1.0},
    {"canada", "nlohmann", 5.0},
    {"canada", "", 3.0},
};

void PrintSummary(const std::vector<Document>& documents, const CollectingReporter& reporter) {
    std::printf("\n%-16s %9s", "document", "size");
    for (const char* parser : parsers) std::printf(" %10s", parser);
    std::printf("   %-32s %s\n", "zelvane / rapidjson nlohmann simdjson",
                "peak heap / input: zelvane rapidjson nlohmann simdjson");
    std::map<std::string, double> ratios;
    for (const Document& document : documents) {
        std::map<std::string, double> speed;
        for (const char* parser : parsers)
            speed[parser] = Found(reporter.megabytesPerSecond, BenchmarkName(document, parser));
        if (speed["zelvane"] == 0.0) continue;
        const double size = static_cast<double>(document.text.size());
        std::printf("%-16s %6.1f %s", document.name.c_str(), size < 1e6 ? size / 1e3 : size / 1e6,
                    size < 1e6 ? "KB" : "MB");
        for (const char* parser : parsers) std::printf(" %5.0f MB/s", speed[parser]);
        std::printf("  ");
        for (const char* peer : {"rapidjson", "nlohmann", "simdjson"}) {
            const double ratio = speed[peer] > 0 ? speed["zelvane"] / speed[peer] : 0.0;
            ratios[document.name + "/" + peer] = ratio;
            std::printf(" %9.2fx", ratio);
        }
        std::printf("  ");
        for (const char* parser : parsers) {
            const double peak = Found(reporter.peakHeap, BenchmarkName(document, parser));
            if (std::string(parser) == "zelvane") ratios[document.name + "/"] = peak;
            std::printf(" %9.2fx", peak);
        }
        std::printf("\n");
    }
    std::printf("\ngoals:\n");
    for (const Goal& goal : goals) {
        const auto found = ratios.find(goal.document + "/" + goal.peer);
        if (found == ratios.end()) continue;
        const bool memory = goal.peer.empty();
        const bool met = memory ? found->second <= goal.bound : found->second >= goal.bound;
        if (memory) {
            std::printf("  %-15s peak heap %.2fx the input, at most %.1fx: %s\n", goal.document.c_str(),
                        found->second, goal.bound, met ? "met" : "MISSED");
        } else {
            std::printf("  %-15s %.2fx %s, at least %.1fx: %s\n", goal.document.c_str(), found->second,
                        goal.peer.c_str(), goal.bound, met ? "met" : "MISSED");
        }
    }
}

} // namespace
} // namespace Zelvane::Json::Bench

// Defaults that make one plain run a fair side-by-side measurement; any of them
// may be given on the command line instead.
std::vector<char*> WithDefaults(int argc, char** argv) {
    static const char* const defaults[] = {
        "--benchmark_repetitions=15", "--benchmark_enable_random_interleaving=true",
        "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.1"};
    std::vector<char*> arguments(argv, argv + argc);
    for (const char* option : defaults) {
        const std::string name = std::string(option).substr(0, std::string(option).find('='));
        bool given = false;
        for (int i = 1; i < argc; ++i) given |= std::string(argv[i]).rfind(name, 0) == 0;
        if (!given) arguments.push_back(const_cast<char*>(option));
    }
    return arguments;
}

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
    std::vector<char*> arguments = WithDefaults(argc, argv);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(documents, reporter);
    benchmark::Shutdown();
    return 0;
}
