// Runs the calendar app through a scenario file with one call and listens to
// what it does: each event arrives as it happens, with its frame, time, kind,
// readable text and fields (nothing to parse back from printed lines), and the
// call hands back how the run ended and what it counted.
//
//   run_scenario SCENARIO [CONTENT_FOLDER]   (default: the installed demo pack)

#include <iostream>
#include <string>

#include "app/scenario/ScenarioRun.h"

namespace {

using namespace Zelvane;

// Shows the pictures found, the content placed and the links opened, as they happen.
class Highlights : public App::TimelineListener {
public:
    void OnEvent(const App::TimelineEvent& event) override {
        if (event.kind != "picture" && event.kind != "placed" && event.kind != "url") return;
        std::cout << "frame " << event.frame << ": " << event.kind;
        for (const App::TimelineField& field : event.fields)
            if (field.key == "headline" || field.key == "object" || field.key == "url")
                std::cout << " " << field.value;
        std::cout << "\n";
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: run_scenario SCENARIO [CONTENT_FOLDER]\n";
        return 2;
    }
    App::ScenarioRunOptions options;
    if (argc > 2) options.content = argv[2];
    Highlights listener;
    const App::ScenarioRunResult result = App::RunScenarioFile(argv[1], options, &listener);
    if (result.status != 0) {
        std::cerr << "run_scenario: " << result.message << "\n";
        return result.status;
    }
    const App::TimelineSummary& done = result.summary;
    std::cout << "ran " << done.frames << " frames: " << done.pictures << " pictures, " << done.placed
              << " placed, " << done.requests << " requests, " << done.warnings << " warnings, "
              << done.errors << " errors\n";
    return 0;
}
