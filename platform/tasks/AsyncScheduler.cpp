/*
 * Moves suspended frames from _waiting, where they stay until their operation is done, to _ready,
 * and from there resumes or destroys them. The two frame hooks and the destructor each set up an
 * Activation, through which the static Continue finds the running scheduler and queues an awaiting
 * frame instead of resuming it deeper on the stack. The lists hold plain pointers, so a frame
 * leaves them before it is resumed or destroyed.
 */
#include "platform/tasks/AsyncScheduler.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"

namespace Zelvane::Platform {

namespace {
// The scheduler whose pass, sweep or shutdown is running on this thread.
thread_local AsyncScheduler* t_active = nullptr;
thread_local bool t_closing = false;
} // namespace

// Restores the previous values at the end, so activations can nest, also those of different
// schedulers.
class AsyncScheduler::Activation {
public:
    explicit Activation(AsyncScheduler& scheduler) : _previous(t_active), _previousClosing(t_closing) {
        t_active = &scheduler;
        t_closing = scheduler._closing;
    }
    ~Activation() {
        t_active = _previous;
        t_closing = _previousClosing;
    }
    Activation(const Activation&) = delete;
    Activation& operator=(const Activation&) = delete;

private:
    AsyncScheduler* _previous;
    bool _previousClosing;
};

namespace Detail {

Engine* AsyncFrame::FindEngine() const {
    if (engine) return engine;
    // The owner is checked first because ownerComponent is a plain pointer that dangles once the
    // component is gone.
    if (owned && owner) return &ownerComponent->engine();
    return nullptr;
}

void AsyncStateBase::Finish(Status outcome, std::exception_ptr failure) {
    status = outcome;
    error = std::move(failure);
    // The outcome is stored before this, as the awaiting frame reads it when it resumes. The link
    // is cleared first because Continue may destroy that frame.
    if (AsyncFrame* next = std::exchange(continuation, nullptr)) AsyncScheduler::Continue(*next);
}

void Abandon(AsyncFrame& frame) {
    // Held here because destroying the frame drops its own reference to the state, which Finish
    // still needs.
    const std::shared_ptr<AsyncStateBase> state = frame.State();
    const std::coroutine_handle<> handle = frame.handle;
    handle.destroy(); // the frame, its promise and its locals are gone from here on
    state->Finish(AsyncStateBase::Status::Canceled,
                  std::make_exception_ptr(OperationCanceledException("The awaited task was abandoned")));
}

void ResumeOrAbandon(AsyncFrame& frame) {
    if (frame.OwnerGone())
        Abandon(frame);
    else
        frame.handle.resume();
}

} // namespace Detail

AsyncScheduler::AsyncScheduler(Engine& engine) : _engine(engine) {
    _passHook = engine.AddFrameHook(FramePhase::Continuations, [this] { RunPass(); });
    _sweepHook = engine.AddFrameHook(FramePhase::EndOfFrame, [this] { AbandonOrphans(); });
}

AsyncScheduler::~AsyncScheduler() {
    _engine.RemoveFrameHook(_passHook);
    _engine.RemoveFrameHook(_sweepHook);
    // Must come before the Activation, which copies it: Continue then abandons awaiting frames at
    // once instead of queueing them.
    _closing = true;
    Activation active(*this);
    while (!_waiting.empty() || !_ready.empty()) {
        // Taken out first, since destroying a frame makes its awaiter call Forget, which would
        // erase from the list being walked.
        const auto waiting = std::move(_waiting);
        _waiting.clear();
        for (const Waiting& entry : waiting) Detail::Abandon(*entry.frame);
        while (!_ready.empty()) {
            Detail::AsyncFrame* frame = _ready.front();
            _ready.pop_front();
            Detail::Abandon(*frame);
        }
    }
}

void AsyncScheduler::WaitFor(const AsyncOperation& operation, Detail::AsyncFrame& frame) {
    // Surfaces in the awaiting task at its co_await, so no frame joins the list during shutdown.
    if (_closing) throw OperationCanceledException("The engine is shutting down");
    _waiting.push_back({&operation, &frame});
}

void AsyncScheduler::Forget(const Detail::AsyncFrame& frame) {
    std::erase_if(_waiting, [&](const Waiting& entry) { return entry.frame == &frame; });
    std::erase(_ready, &frame);
}

void AsyncScheduler::Continue(Detail::AsyncFrame& frame) {
    if (!t_active) {
        // Finished outside any pass of ours (only when driven by hand): go on at once.
        Detail::ResumeOrAbandon(frame);
    } else if (t_closing || frame.OwnerGone()) {
        Detail::Abandon(frame);
    } else {
        t_active->_ready.push_back(&frame);
    }
}

void AsyncScheduler::RunPass() {
    Activation active(*this);
    for (std::size_t i = 0; i < _waiting.size();) {
        if (_waiting[i].operation->IsDone()) {
            _ready.push_back(_waiting[i].frame);
            // The next entry slides into slot i, so i stays: if B of A, B, C is done, C is checked
            // next at index 1.
            _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Collecting is over by now, so a task that waits on another operation here is looked at in
    // the next pass. Tasks finishing in this loop can add their awaiters to _ready, and those
    // still run in it.
    while (!_ready.empty()) {
        Detail::AsyncFrame* frame = _ready.front();
        _ready.pop_front();
        Detail::ResumeOrAbandon(*frame);
    }
}

void AsyncScheduler::AbandonOrphans() {
    Activation active(*this);
    // Gathered first, because Forget changes _waiting. Living tasks that awaited an orphan are
    // queued in _ready and resume in the next pass.
    std::vector<Detail::AsyncFrame*> orphans;
    for (const Waiting& entry : _waiting)
        if (entry.frame->OwnerGone()) orphans.push_back(entry.frame);
    for (Detail::AsyncFrame* frame : orphans) {
        Forget(*frame);
        Detail::Abandon(*frame);
    }
}

} // namespace Zelvane::Platform
