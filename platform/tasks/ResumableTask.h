#pragma once
// A resumable task written as a coroutine: each `co_yield` ends one step and
// hands the engine its wait, so a body reads like its list of steps:
//
//     ResumableTask Fade(Ref<AudioSource> source) {
//         source->setVolume(0);
//         while (source && source->volume() < 1) {
//             source->setVolume(source->volume() + 0.05f);
//             co_yield WaitForSeconds{0.1f};
//         }
//     }
//
// `co_yield nullptr` waits one frame; yielding another ResumableTask (or any
// step sequence) runs it nested; yielding a shared_ptr to an AsyncOperation waits
// for it. The body does not run until the first MoveNext, which the task runner
// makes inside its Start call. An error raised by the body ends the sequence and
// comes out of the MoveNext that ran it.

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/tasks/StepSequence.h"

namespace Zelvane::Platform {

class ResumableTask final : public StepSequence {
public:
    struct promise_type {
        StepValue current;
        std::exception_ptr error;

        ResumableTask get_return_object() {
            return ResumableTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) noexcept {
            current = std::monostate{};
            return {};
        }
        std::suspend_always yield_value(WaitForSeconds wait) noexcept {
            current = wait;
            return {};
        }
        std::suspend_always yield_value(WaitForSecondsRealtime wait) noexcept {
            current = wait;
            return {};
        }
        std::suspend_always yield_value(ResumableTask&& nested) {
            current = std::shared_ptr<StepSequence>(std::make_shared<ResumableTask>(std::move(nested)));
            return {};
        }
        template <class T>
        requires std::is_base_of_v<StepSequence, T> std::suspend_always yield_value(std::shared_ptr<T> nested)
        noexcept {
            current = std::shared_ptr<StepSequence>(std::move(nested));
            return {};
        }
        template <class T>
        requires std::is_base_of_v<AsyncOperation, T> std::suspend_always
        yield_value(std::shared_ptr<T> operation)
        noexcept {
            current = std::shared_ptr<AsyncOperation>(std::move(operation));
            return {};
        }
        std::suspend_always yield_value(StepValue value) noexcept {
            current = std::move(value);
            return {};
        }
    };

    ResumableTask(ResumableTask&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    ResumableTask& operator=(ResumableTask&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ResumableTask(const ResumableTask&) = delete;
    ResumableTask& operator=(const ResumableTask&) = delete;
    ~ResumableTask() override {
        if (_handle) _handle.destroy();
    }

    bool MoveNext() override;
    const StepValue& Current() const override;
    // A coroutine cannot run its body again: fails with a not-supported error.
    void Reset() override;

private:
    explicit ResumableTask(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    std::coroutine_handle<promise_type> _handle;
};

} // namespace Zelvane::Platform
