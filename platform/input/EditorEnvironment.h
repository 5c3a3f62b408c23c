#pragma once
// Whether the app runs inside the authoring editor (an engine service). In the
// editor the mouse stands in for the finger; on a device (the default) it does not.

#include "platform/core/Service.h"

namespace Zelvane::Platform {

class EditorEnvironment : public Service {
public:
    explicit EditorEnvironment(Engine&) {}

    bool isEditor() const { return _isEditor; }
    void setIsEditor(bool value) { _isEditor = value; }

private:
    bool _isEditor = false;
};

} // namespace Zelvane::Platform
