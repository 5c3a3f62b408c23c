/*
 * Checks how a URL travels from the engine's browser service to whatever opens it. The first test
 * uses the backend that a fresh engine provides and compares what was announced with what that
 * backend recorded. The others drive the desktop backend directly: a table of URLs for its filter,
 * a script in place of the real opener to see the arguments it receives, and a log subscription to
 * see how failures are reported.
 */
#include "platform/browser/Browser.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/browser/DesktopBrowserBackend.h"
#include "platform/core/Engine.h"

using namespace Zelvane::Platform;
using ::testing::ElementsAre;

namespace {

TEST(Browser, HeadlessByDefaultRecordsAndAnnouncesEachUrlUnchanged) {
    Engine engine;
    Browser& browser = engine.GetService<Browser>();
    std::vector<std::string> announced;
    browser.urlOpened.Subscribe([&](const std::string& url) { announced.push_back(url); });
    browser.OpenUrl("https://example.org/a b");
    browser.OpenUrl("not even a url");
    EXPECT_THAT(announced, ElementsAre("https://example.org/a b", "not even a url"));
    // The cast to a reference throws if a new engine comes with any other backend, so it also
    // checks the default.
    const auto& headless = dynamic_cast<const HeadlessBrowserBackend&>(browser.backend());
    EXPECT_EQ(headless.opened(), announced);
}

struct OpenableCase {
    const char* url;
    bool openable;
};

class DesktopOpenable : public ::testing::TestWithParam<OpenableCase> {};

TEST_P(DesktopOpenable, OnlyWebAndMailLinksAreOpened) {
    EXPECT_EQ(DesktopBrowserBackend::IsOpenable(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Urls, DesktopOpenable,
                         ::testing::Values(OpenableCase{"https://www.instagram.com/someone/", true},
                                           OpenableCase{"HTTP://EXAMPLE.ORG", true},
                                           OpenableCase{"mailto:a@b.example", true}, OpenableCase{"", false},
                                           OpenableCase{"https://", false},
                                           OpenableCase{"file:///etc/passwd", false},
                                           OpenableCase{"javascript:alert(1)", false},
                                           OpenableCase{"-h", false}, OpenableCase{"www.example.org", false},
                                           OpenableCase{"https://example.org/\nsecond line", false}));

// The backend with a stand-in opener: a script that writes its arguments, one a
// line, to a file. Shows the URL reaches the opener as one untouched argument.
TEST(DesktopBrowserBackend, PassesTheUrlAsOneArgumentWithoutAShell) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zelvane-browser-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path opener = folder / "opener.sh";
    const std::filesystem::path written = folder / "args.txt";
    {
        std::ofstream script(opener);
        // The arguments go to a ".part" file that is then renamed, so the file waited for below
        // appears only once it is complete.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << written.string()
               << ".part'\nmv '" << written.string() << ".part' '" << written.string() << "'\n";
    }
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    EngineLog log;
    log.setEchoToStderr(false);
    // A shell would run the touch and id commands, end the command at the semicolon and split at
    // the space. Each of these would change the recorded text or leave a file named "pwned".
    const std::string url = "https://example.org/?q=$(touch pwned);x=`id`&y=a b";
    {
        // The backend stays alive while the result is awaited, for up to 6000 waits of 10 ms,
        // about a minute.
        DesktopBrowserBackend backend(log, opener.string());
        backend.Open(url);
        // The opener runs on its own: waited for, however long a loaded machine takes to start it.
        for (int i = 0; i < 6000 && !std::filesystem::exists(written); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(written);
    std::stringstream lines;
    lines << in.rdbuf();
    // The script ends each argument with a newline, so a URL split in two would give an extra
    // line.
    EXPECT_EQ(lines.str(), url + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    std::filesystem::remove_all(folder);
}

TEST(DesktopBrowserBackend, RefusedOrUnstartableOpenersAreReportedInTheLog) {
    EngineLog log;
    log.setEchoToStderr(false);
    std::vector<LogEntry> lines;
    log.lineWritten.Subscribe([&](const LogEntry& entry) { lines.push_back(entry); });
    DesktopBrowserBackend backend(log, "/nonexistent/opener");
    // The scheme is checked before the opener is tried, so this gives a warning about the link and
    // not an error about the missing program.
    backend.Open("file:///etc/passwd");
    backend.Open("https://example.org");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[0].message,
              "Not opening \"file:///etc/passwd\": only http, https and mailto links are opened");
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_THAT(lines[1].message,
                ::testing::StartsWith("Could not start /nonexistent/opener for \"https://example.org\""));
}

} // namespace
