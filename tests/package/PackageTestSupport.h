#pragma once
// Shared pieces of the package tests: an engine whose log is captured and bound
// as the package's log output, a routine with a scripted body, and an
// asynchronous operation finished by hand.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "package/LogOutput.h"
#include "package/Routines/Routine.h"
#include "platform/core/Engine.h"
#include "platform/tasks/AsyncOperation.h"
#include "platform/tasks/ResumableTask.h"

namespace Zelvane::Testing {

class CapturedLog {
public:
    explicit CapturedLog(Platform::EngineLog& log) : _bind(log) {
        log.setEchoToStderr(false);
        log.lineWritten.Subscribe([this](const Platform::LogEntry& entry) { entries.push_back(entry); });
    }
    std::vector<Platform::LogEntry> entries;

private:
    Package::LogOutput::Scope _bind;
};

struct EngineWithLog {
    Platform::Engine engine;
    CapturedLog log{engine.log()};
};

// A routine whose body comes from `makeBody` (null: nothing to do) and that notes
// its hooks in `journal`.
class ScriptedRoutine final : public Routines::Routine {
public:
    using BodyFactory = std::function<std::shared_ptr<Platform::StepSequence>()>;

    ScriptedRoutine(std::vector<std::string>& journal, BodyFactory makeBody, std::string label = "r")
        : _journal(journal), _makeBody(std::move(makeBody)), _label(std::move(label)) {}

    int bodiesMade = 0;

protected:
    std::shared_ptr<Platform::StepSequence> RoutineUpdate() override {
        ++bodiesMade;
        return _makeBody ? _makeBody() : nullptr;
    }
    void OnForcedComplete() override { _journal.push_back(_label + ".forced"); }

private:
    std::vector<std::string>& _journal;
    BodyFactory _makeBody;
    std::string _label;
};

template <class Body> ScriptedRoutine::BodyFactory Bodies(Body body) {
    return [body] { return std::make_shared<Platform::ResumableTask>(body()); };
}

// Notes hooks of `routine` in `journal` as "<label>.update" and "<label>.callback".
inline void NoteHooks(Routines::Routine& routine, std::vector<std::string>& journal,
                      const std::string& label) {
    routine.SetUpdate([&journal, label] { journal.push_back(label + ".update"); });
    routine.SetCallback([&journal, label] { journal.push_back(label + ".callback"); });
}

class ManualOperation : public Platform::AsyncOperation {
public:
    bool IsDone() const override { return done; }
    bool done = false;
};

} // namespace Zelvane::Testing
