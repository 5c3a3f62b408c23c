#pragma once
// A step sequence: the shape of every resumable task. MoveNext runs the next
// step and returns false once the sequence has ended; Current is the value the
// last step handed out (empty before the first step); Reset starts over.
//
// Step values tell the engine when to resume the task:
//   empty (std::monostate)        the next frame
//   WaitForSeconds                after that much scaled time
//   WaitForSecondsRealtime        after that much real time
//   a step sequence               run it as a nested task; resume when it has ended
//   an AsyncOperation             when the operation is done

#include <memory>
#include <variant>

#include "platform/tasks/AsyncOperation.h"
#include "platform/tasks/WaitValues.h"

namespace Zelvane::Platform {

class StepSequence;

using StepValue = std::variant<std::monostate, WaitForSeconds, WaitForSecondsRealtime,
                               std::shared_ptr<StepSequence>, std::shared_ptr<AsyncOperation>>;

class StepSequence {
public:
    virtual ~StepSequence() = default;
    virtual bool MoveNext() = 0;
    virtual const StepValue& Current() const = 0;
    virtual void Reset() = 0;
};

} // namespace Zelvane::Platform
