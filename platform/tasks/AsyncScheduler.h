#pragma once
// The engine service that resumes async tasks, always on the main thread, at
// the FramePhase::Continuations moment (after the resumable tasks of the frame).
//
// In each pass it first collects, in the order they began to wait, the tasks
// whose awaited operation is done, then resumes them one by one; a task that
// finishes during the pass lets the task awaiting it go on in the same pass.
// An awaited operation that is already done, or a task that has already
// finished, does not suspend the awaiting task at all.
//
// A task owned by a component whose owner is destroyed is abandoned: its frame
// is destroyed without running further (at the end of the frame at the latest,
// before the owner's memory goes), and a task awaiting it fails with an
// operation-cancelled error. Tasks still waiting when the engine shuts down are
// abandoned the same way.

#include <deque>
#include <vector>

#include "platform/core/FramePhase.h"
#include "platform/core/Service.h"
#include "platform/tasks/AsyncFrame.h"
#include "platform/tasks/AsyncOperation.h"

namespace Zelvane::Platform {

class AsyncScheduler : public Service {
public:
    explicit AsyncScheduler(Engine& engine);
    ~AsyncScheduler() override;

    // Used by the awaiters of AsyncTask.h.
    void WaitFor(const AsyncOperation& operation, Detail::AsyncFrame& frame);
    void Forget(const Detail::AsyncFrame& frame);
    // Hands on a frame whose awaited task has finished.
    static void Continue(Detail::AsyncFrame& frame);

    std::size_t WaitingCount() const { return _waiting.size(); }

private:
    struct Waiting {
        const AsyncOperation* operation;
        Detail::AsyncFrame* frame;
    };
    class Activation;

    void RunPass();
    void AbandonOrphans();

    Engine& _engine;
    std::vector<Waiting> _waiting;
    std::deque<Detail::AsyncFrame*> _ready;
    bool _closing = false;
    FrameHookId _passHook = 0;
    FrameHookId _sweepHook = 0;
};

} // namespace Zelvane::Platform
