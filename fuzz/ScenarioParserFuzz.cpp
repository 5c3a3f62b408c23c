// Feeds arbitrary bytes to the scenario reader, as a file a user wrote: every input
// must end in steps or in a ScenarioError naming its line. Anything else, and every
// crash or sanitizer report, is a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioRunner.h"

namespace {

using namespace Zelvane::App;

void Check(const std::string& text, ScenarioParseState state) {
    try {
        ScenarioRunner::Parse(text, "fuzz.scn", state);
    } catch (const ScenarioError&) {
    } catch (const std::exception& error) {
        std::fprintf(stderr, "finding: an error that is no ScenarioError: %s\n", error.what());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScenarioParseState scripted;
    scripted.hasScene = [](int index) { return index >= 0 && index <= 2; };
    Check(text, scripted);
    // A camera run refuses `track` lines; a run already started refuses `start` and `screen`.
    ScenarioParseState camera = scripted;
    camera.camera = true;
    camera.started = true;
    Check(text, camera);
    return 0;
}
