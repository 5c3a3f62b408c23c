#pragma once
// Base of engine-wide services (tween runner, task runner, HTTP layer, ...): the
// engine makes each on first use, with a constructor taking Engine&, and destroys
// them after its scene, newest first.

namespace Zelvane::Platform {

class Engine;

class Service {
public:
    virtual ~Service() = default;
};

} // namespace Zelvane::Platform
