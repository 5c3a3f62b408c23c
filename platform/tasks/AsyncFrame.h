#pragma once
// The parts of an async task that the scheduler works with: the outcome an
// async task leaves behind, and the promise base every task's frame carries.

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Zelvane::Platform {
class Engine;
}

namespace Zelvane::Platform::Detail {

struct AsyncFrame;

struct AsyncStateBase {
    enum class Status { Running, Succeeded, Faulted, Canceled };

    Status status = Status::Running;
    std::exception_ptr error;
    // The frame that awaits this task, if one does.
    AsyncFrame* continuation = nullptr;

    // Records the outcome and hands the awaiting frame to the scheduler.
    void Finish(Status outcome, std::exception_ptr failure);
};

template <class T> struct AsyncState : AsyncStateBase { std::optional<T> value; };
template <> struct AsyncState<void> : AsyncStateBase {};

struct AsyncFrame {
    virtual ~AsyncFrame() = default;
    virtual std::shared_ptr<AsyncStateBase> State() const = 0;

    // An owned frame whose owner is destroyed must never run again.
    bool OwnerGone() const { return owned && !owner; }
    Engine* FindEngine() const;

    // The owner is the first component among the coroutine's arguments (for a
    // member coroutine of a component, the component itself); the engine is an
    // Engine& argument or the owner's engine.
    template <class Arg> void Capture(Arg& argument) {
        using Plain = std::remove_cv_t<Arg>;
        if constexpr (std::is_base_of_v<Component, Plain>) {
            if (!owned) {
                owned = true;
                owner = Ref<const Object>(static_cast<const Object*>(&argument));
                ownerComponent = &argument;
            }
        } else if constexpr (std::is_same_v<Plain, Engine>) {
            if (!engine) engine = &argument;
        }
    }

    std::coroutine_handle<> handle;
    Ref<const Object> owner;
    const Component* ownerComponent = nullptr;
    bool owned = false;
    Engine* engine = nullptr;
};

// Destroys a suspended frame: its task ends cancelled and its awaiter is told.
void Abandon(AsyncFrame& frame);
// Resumes a suspended frame, or abandons it when its owner is gone.
void ResumeOrAbandon(AsyncFrame& frame);

} // namespace Zelvane::Platform::Detail
