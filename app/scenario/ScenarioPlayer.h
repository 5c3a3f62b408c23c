#pragma once
// Plays a scenario's steps against a session a frame at a time: each Step runs
// the commands up to the next frame one of them asks for, and that frame. The
// whole-run runner steps until the end at once; a page steps once per frame the
// browser draws, so the same scenario runs the same frames either way.

#include <cstddef>
#include <vector>

#include "app/scenario/ScenarioCommands.h"

namespace Zelvane::App {

class ScenarioPlayer {
public:
    explicit ScenarioPlayer(std::vector<ScenarioStep> steps) : _steps(std::move(steps)) {}

    // False once the scenario has ended: every step done, or the app quit (looked at
    // between steps). A control's operation that fails is written to the engine log
    // and the scenario goes on, as a wired button's would; a ScenarioError (a name
    // that exists only at run time) is thrown.
    bool Step(AppSession& session);

private:
    std::vector<ScenarioStep> _steps;
    std::size_t _next = 0;
    FrameCondition _another; // of the step whose frames are running
};

} // namespace Zelvane::App
