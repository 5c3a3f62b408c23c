// The scenes as files of the pack: what a maker changes there is what the app shows
// and does, texts come in the phone's language, and every slip names its file,
// line and field.
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunSupport.h"
#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"

using namespace Zelvane::App;
using namespace RunSupport;
using ::testing::HasSubstr;

namespace {

// The quotes belong to the value: the path has spaces in it, and the scenario line must read it as
// one word after `expect widget`.
const char* const kLoadingText = "\"Canvas/Loading Screen/Progress/Loading Text\"";
const char* const kWelcome = "\"Onboarding Canvas/Onboarding/Page Welcome/Title\"";

struct LanguageCase {
    // nullptr leaves the `language` line out altogether, which is a case of its own beside naming
    // English.
    const char* device;    // the scenario's `language` line, or none
    // When false, the copy keeps its line `English: ru`, so an English phone is expected to show
    // Russian.
    bool englishInEnglish; // texts.yaml maps English phones to its English texts
    const char* loading;
    const char* welcome;
};

class ShownTexts : public ::testing::TestWithParam<LanguageCase> {};

// One run checks two moments: the loading text two frames after scene 0 starts, then, 3.2 seconds
// and two frames later, the onboarding title. The chosen language must therefore hold beyond the
// loading screen.
TEST_P(ShownTexts, AreThoseOfThePhonesLanguageAsTheTextsFileMapsIt) {
    const LanguageCase& c = GetParam();
    const DemoPackCopy pack("texts");
    // The indent and the line end are part of the match, so only that whole line of the language
    // map is meant, not a longer value that begins the same way.
    if (c.englishInEnglish) pack.Replace("texts.yaml", "  English: ru\n", "  English: eng\n");
    // The parentheses matter, as + binds tighter than ?:, and the string is built from `device`
    // only when it is not null. The row {"English", true} gives "language English", "start 0",
    // "frames 2" and then the first expectation, each on its own line.
    const std::string scenario = WriteScenario(
        std::string(c.device ? "language " + std::string(c.device) + "\n" : "") + "start 0\nframes 2\n" +
        "expect widget " + kLoadingText + " text \"" + c.loading + "\"\n" + "wait 3.2\nframes 2\n" +
        "expect widget " + kWelcome + " text \"" + c.welcome + "\"\n");
    const RunResult run = RunZelvane({scenario, "--content", pack.root().string(), "-q"});
    // The texts are compared inside the run by its `expect` lines; here a mismatch shows only as a
    // non-zero code, with the run's own errors as the explanation.
    EXPECT_EQ(run.code, 0) << run.err;
}

// Rows two and four name the same phone and differ only in the map, which shows that the file
// decides and not the phone's language alone.
INSTANTIATE_TEST_SUITE_P(Table, ShownTexts,
                         ::testing::Values(
                             // The demo pack shows Russian as the legacy menu starts: English phones too.
                             LanguageCase{nullptr, false, "Загрузка календаря…", "Календарь оживает"},
                             LanguageCase{"English", false, "Загрузка календаря…", "Календарь оживает"},
                             LanguageCase{"Russian", true, "Загрузка календаря…", "Календарь оживает"},
                             LanguageCase{"English", true, "Loading the calendar…",
                                          "The calendar comes alive"},
                             // A language the file does not map shows its default.
                             LanguageCase{"German", true, "Загрузка календаря…", "Календарь оживает"}));

TEST(PackScenesTest, AButtonRunsTheCallsItsSceneFileWires) {
    const DemoPackCopy pack("wiring");
    // The film button now plays the second sound track instead of switching the film on.
    pack.Replace("scenes/main.yaml", "{object: Full-Screen Film, call: GameObject.SetActive, args: [true]}",
                 "{object: Sound, call: AudioManager.StartTrack_audio, args: [2]}");
    // Onboarding is hidden and given a second to go before the press. The last two lines belong
    // together: the sound must start and the film must not, so the new call has replaced the old
    // one instead of joining it.
    const std::string scenario =
        WriteScenario("start 1\nframes 2\ncall Onboarding CustomSlider.hide\nwait 1\n"
                      "press \"Watch Film\"\nframes 2\n"
                      "expect event media river-wind\n"
                      "expect no event media calendar.mp4\n");
    const RunResult run = RunZelvane({scenario, "--content", pack.root().string(), "-q"});
    EXPECT_EQ(run.code, 0) << run.err;
}

struct SceneSlip {
    const char* file;
    // Carries enough of its surroundings to pick out the intended spot, as with the start of the
    // colour after `type: RoundedImage`.
    const char* from;
    const char* to;
    const char* expected; // after the file's path
};

class SceneSlips : public ::testing::TestWithParam<SceneSlip> {};

// Loads the pack directly instead of through a run, so the exception's own text can be compared.
TEST_P(SceneSlips, NameTheFileLineAndField) {
    const SceneSlip& slip = GetParam();
    const DemoPackCopy pack("slips");
    // No edit in the table adds or removes a line, so the expected numbers are those of the demo
    // pack's own files. Inserting a line above one of these spots there means updating the number
    // here.
    pack.Replace(slip.file, slip.from, slip.to);
    try {
        ContentPackLoader().Load(pack.root());
        // Without this, a slip that the loader accepts would skip the catch block and the test
        // would pass.
        FAIL() << "the pack loaded";
    } catch (const ContentError& error) {
        // The whole message must match, suggestion included. `expected` begins with a colon
        // because it follows the path directly, as in "loading.yaml:34: field ...".
        EXPECT_EQ(std::string(error.what()), (pack.root() / slip.file).string() + slip.expected);
    }
}

// Indexes in field paths count from zero, so the lone argument in `args: [two]` is `args[0]`. A
// reference that leads nowhere is reported where it is written: the misspelt `Rings` is blamed on
// the `fillImage` line. The `Logo` row differs in that the object exists but lacks the needed
// component, so no other name is suggested.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneSlips,
    ::testing::Values(
        SceneSlip{
            "scenes/loading.yaml", "type: RoundedImage, color: [0.1", "type: RoundImage, color: [0.1",
            ":34: field 'objects[1].objects[0].objects[0].objects[0].components[1].type': unknown component "
            "type 'RoundImage', did you mean 'RoundedImage'? (zelvane content fields lists them)"},
        SceneSlip{
            "scenes/loading.yaml", "borderWidth: 26", "borderWith: 26",
            ":42: field 'objects[1].objects[0].objects[0].objects[2].components[1].borderWith': unknown "
            "field of RoundedImage, did you mean 'borderWidth'?"},
        SceneSlip{
            "scenes/loading.yaml", "fillImage: Canvas/Loading Screen/Progress/Ring",
            "fillImage: Canvas/Loading Screen/Progress/Rings",
            ":21: field 'objects[1].objects[0].objects[0].components[1].fillImage': no object named "
            "'Canvas/Loading Screen/Progress/Rings', did you mean 'Canvas/Loading Screen/Progress/Ring'?"},
        SceneSlip{"scenes/loading.yaml", "progressBar: Canvas/Loading Screen/Progress",
                  "progressBar: Canvas/Loading Screen/Logo",
                  ":71: field 'objects[2].components[0].progressBar': object 'Logo' has no RadialProgress"},
        SceneSlip{
            "scenes/loading.yaml", "fillAmount: 0}", "fillAmount: 2}",
            ":42: field 'objects[1].objects[0].objects[0].objects[2].components[1].fillAmount': must be "
            "between 0 and 1"},
        SceneSlip{
            "scenes/loading.yaml", "call: AsyncSceneLoader.SetComplete",
            "call: AsyncSceneLoader.SetCompleted",
            ":59: field 'objects[1].objects[0].objects[1].components[1].OnCompleteEvent[0].call': unknown "
            "operation 'AsyncSceneLoader.SetCompleted', did you mean 'AsyncSceneLoader.SetComplete'?"},
        SceneSlip{"scenes/loading.yaml", "{object: Loader, call: AsyncSceneLoader.SetComplete}",
                  "{object: Loader, call: AsyncSceneLoader.SetComplete, args: [1]}",
                  ":59: field 'objects[1].objects[0].objects[1].components[1].OnCompleteEvent[0].args': "
                  "AsyncSceneLoader.SetComplete takes 0 arguments"},
        SceneSlip{
            "scenes/main.yaml", "args: [2]}", "args: [two]}",
            ":241: field 'objects[11].objects[1].components[2].onClick[0].args[0]': TRACK must be a whole "
            "number, not 'two'"},
        SceneSlip{"scenes/loading.yaml", "text: {key: loading}", "text: {key: loadin}",
                  ":50: field 'objects[1].objects[0].objects[0].objects[4].components[1].text.key': no text "
                  "'loadin' in texts.yaml, did you mean 'loading'?"},
        SceneSlip{"texts.yaml", "film: {ru: \"<icon=film> Фильм\", eng: \"<icon=film> Film\"}",
                  "film: {eng: Film}",
                  ":12: field 'texts.film': has no 'ru' text, and a phone may be shown that language"},
        SceneSlip{"pack.yaml", "scenes/camera-view.yaml]", "scenes/camera-veiw.yaml]",
                  ":5: field 'scenes[3]': scene file 'scenes/camera-veiw.yaml' not found"}));

} // namespace
