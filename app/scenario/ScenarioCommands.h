#pragma once
// The scenario commands: each parses its arguments once, before the first frame
// runs, into a step that later acts on the running app.

#include <functional>
#include <map>
#include <string>

#include "app/scenario/ScenarioArgs.h"

namespace Zelvane::App {

class AppSession;

// What a parser may know about the run before it starts.
struct ScenarioParseState {
    std::function<bool(int buildIndex)> hasScene;
    bool started = false;
    bool camera = false; // the camera drives tracking, so `track` lines have nothing to script
};

// Whether the app runs another frame for the step that asked: called before each of them.
using FrameCondition = std::function<bool()>;

// A parsed command, run against the app; a run-time fault throws ScenarioError. A
// command that lets time pass (frames, wait) has, instead of `run`, `frames`: what
// decides, frame by frame, how long it lasts, so whoever runs the frames (at once,
// or one a page's frame apart) runs them the same way.
struct ScenarioStep {
    std::string file;
    int line = 0;
    std::function<void(AppSession& session, const ScenarioStep& self)> run;
    std::function<FrameCondition(AppSession& session, const ScenarioStep& self)> frames;
};

using ScenarioCommandParser =
    std::function<std::function<void(AppSession&, const ScenarioStep&)>(ScenarioArgs&, ScenarioParseState&)>;
using ScenarioFramesParser = std::function<std::function<FrameCondition(AppSession&, const ScenarioStep&)>(
    ScenarioArgs&, ScenarioParseState&)>;

class ScenarioCommands {
public:
    void Register(std::string name, std::string usage, ScenarioCommandParser parser);
    // A command that runs frames.
    void RegisterFrames(std::string name, std::string usage, ScenarioFramesParser parser);
    // Throws ScenarioError for an unknown command or bad arguments.
    ScenarioStep Parse(const ScenarioLine& line, ScenarioParseState& state) const;
    const std::map<std::string, std::string>& usages() const { return _usages; }

    static const ScenarioCommands& Standard();

private:
    std::map<std::string, ScenarioCommandParser> _parsers;
    std::map<std::string, ScenarioFramesParser> _framesParsers;
    std::map<std::string, std::string> _usages;
};

} // namespace Zelvane::App
