#pragma once
// An async task: a coroutine that runs at once when called, up to its first
// `co_await` of something unfinished, and then goes on at the FramePhase::Tasks
// moment of a later frame, always on the main thread (see AsyncScheduler.h).
//
//     AsyncTask<> Loader::Fetch(std::string url) {     // Loader is a component
//         auto request = engine().GetService<HttpService>().Get(url);
//         request->Send();
//         co_await request;             // fails here if the request failed
//         Use(request->Data());
//     }
//
// It can await an AsyncOperation (by reference or shared_ptr; the operation's
// Failure() is raised in the awaiting task) and other async tasks (their result,
// or their error, comes out of the co_await). An error that leaves the body is
// kept in the task and raised in whoever awaits it or reads Result().
//
// A member coroutine of a component is owned by that component, as is one that
// takes a component argument: it is abandoned, not resumed, once the owner is
// destroyed. A task needs an engine to wait on an operation: its owner's, or an
// Engine& argument.

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/tasks/AsyncFrame.h"
#include "platform/tasks/AsyncOperation.h"
#include "platform/tasks/AsyncScheduler.h"

namespace Zelvane::Platform {

template <class T = void> class AsyncTask;

namespace Detail {

template <class T> struct AsyncTaskAwaiter {
    std::shared_ptr<AsyncState<T>> state;
    bool moveResult;
    AsyncFrame* waiting = nullptr;

    AsyncTaskAwaiter(std::shared_ptr<AsyncState<T>> awaited, bool move)
        : state(std::move(awaited)), moveResult(move) {}
    AsyncTaskAwaiter(const AsyncTaskAwaiter&) = delete;
    AsyncTaskAwaiter& operator=(const AsyncTaskAwaiter&) = delete;
    ~AsyncTaskAwaiter() {
        if (waiting && state->continuation == waiting) state->continuation = nullptr;
    }

    bool await_ready() const noexcept { return state->status != AsyncStateBase::Status::Running; }
    template <class Promise> void await_suspend(std::coroutine_handle<Promise> awaiting) {
        if (state->continuation)
            throw InvalidOperationException("An async task can be awaited by one task at a time");
        waiting = &awaiting.promise();
        state->continuation = waiting;
    }
    T await_resume() {
        waiting = nullptr;
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) {
            if (moveResult) return std::move(*state->value);
            return *state->value;
        }
    }
};

template <class Operation> struct OperationAwaiter {
    Operation* operation;
    std::shared_ptr<Operation> keepAlive;
    AsyncScheduler* scheduler = nullptr;
    AsyncFrame* waiting = nullptr;

    OperationAwaiter(Operation* awaited, std::shared_ptr<Operation> keep)
        : operation(awaited), keepAlive(std::move(keep)) {}
    OperationAwaiter(const OperationAwaiter&) = delete;
    OperationAwaiter& operator=(const OperationAwaiter&) = delete;
    ~OperationAwaiter() {
        if (waiting) scheduler->Forget(*waiting);
    }

    bool await_ready() const { return operation->IsDone(); }
    template <class Promise> void await_suspend(std::coroutine_handle<Promise> awaiting) {
        AsyncFrame& frame = awaiting.promise();
        Engine* engine = frame.FindEngine();
        if (!engine)
            throw InvalidOperationException("An async task that waits needs an engine: make it a member of a "
                                            "component or give it an Engine& parameter");
        scheduler = &engine->GetService<AsyncScheduler>();
        scheduler->WaitFor(*operation, frame);
        waiting = &frame;
    }
    Operation& await_resume() {
        waiting = nullptr;
        if (std::exception_ptr failure = operation->Failure()) std::rethrow_exception(failure);
        return *operation;
    }
};

template <class T> struct AsyncPromiseBase : AsyncFrame {
    std::shared_ptr<AsyncState<T>> state = std::make_shared<AsyncState<T>>();
    std::exception_ptr failure;

    std::shared_ptr<AsyncStateBase> State() const override { return state; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { failure = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise> void await_suspend(std::coroutine_handle<Promise> finished) noexcept {
            const std::shared_ptr<AsyncState<T>> outcome = finished.promise().state;
            std::exception_ptr error = std::move(finished.promise().failure);
            const auto status = error ? AsyncStateBase::Status::Faulted : AsyncStateBase::Status::Succeeded;
            finished.destroy(); // gone before anyone awaiting it goes on
            outcome->Finish(status, std::move(error));
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    template <class U> AsyncTaskAwaiter<U> await_transform(AsyncTask<U>& task) {
        return {task._state, false};
    }
    template <class U> AsyncTaskAwaiter<U> await_transform(AsyncTask<U>&& task) {
        return {task._state, true};
    }
    template <class Operation>
    requires std::is_base_of_v<AsyncOperation, Operation> OperationAwaiter<Operation>
    await_transform(Operation& operation) {
        return {&operation, nullptr};
    }
    template <class Operation>
    requires std::is_base_of_v<AsyncOperation, Operation> OperationAwaiter<Operation>
    await_transform(const std::shared_ptr<Operation>& operation) {
        if (!operation) throw ArgumentNullException("operation");
        return {operation.get(), operation};
    }
};

template <class T> struct AsyncPromise : AsyncPromiseBase<T> {
    template <class... Args> explicit AsyncPromise(Args&... arguments) { (this->Capture(arguments), ...); }
    AsyncTask<T> get_return_object();
    template <class U> void return_value(U&& value) { this->state->value.emplace(std::forward<U>(value)); }
};

template <> struct AsyncPromise<void> : AsyncPromiseBase<void> {
    template <class... Args> explicit AsyncPromise(Args&... arguments) { (this->Capture(arguments), ...); }
    AsyncTask<void> get_return_object();
    void return_void() noexcept {}
};

} // namespace Detail

template <class T> class AsyncTask {
public:
    using promise_type = Detail::AsyncPromise<T>;

    bool IsCompleted() const { return _state->status != Status::Running; }
    bool IsCompletedSuccessfully() const { return _state->status == Status::Succeeded; }
    bool IsFaulted() const { return _state->status == Status::Faulted; }
    bool IsCanceled() const { return _state->status == Status::Canceled; }
    // The error the task ended with, or null.
    std::exception_ptr Exception() const { return _state->error; }

    // The result of a finished task; raises its error. Fails with an
    // invalid-operation error while the task still runs.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw InvalidOperationException("The async task has not finished");
        if (_state->error) std::rethrow_exception(_state->error);
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*_state->value);
    }

private:
    using Status = Detail::AsyncStateBase::Status;
    friend struct Detail::AsyncPromise<T>;
    friend struct Detail::AsyncPromiseBase<T>;
    template <class> friend struct Detail::AsyncPromiseBase;

    explicit AsyncTask(std::shared_ptr<Detail::AsyncState<T>> state) : _state(std::move(state)) {}
    std::shared_ptr<Detail::AsyncState<T>> _state;
};

namespace Detail {

template <class T> AsyncTask<T> AsyncPromise<T>::get_return_object() {
    this->handle = std::coroutine_handle<AsyncPromise>::from_promise(*this);
    return AsyncTask<T>(this->state);
}

inline AsyncTask<void> AsyncPromise<void>::get_return_object() {
    this->handle = std::coroutine_handle<AsyncPromise>::from_promise(*this);
    return AsyncTask<void>(this->state);
}

} // namespace Detail

} // namespace Zelvane::Platform
