#pragma once
// The phone's system language reading (an engine service). Headless, it reads
// no locale of the machine: tests and the scenario runner set it, and
// components read it.

#include "platform/core/Event.h"
#include "platform/core/Service.h"
#include "platform/input/SystemLanguage.h"

namespace Zelvane::Platform {

class SystemLanguageService : public Service {
public:
    explicit SystemLanguageService(Engine&) {}

    SystemLanguage language() const { return _language; }
    void SetLanguage(SystemLanguage value) {
        if (_language == value) return;
        _language = value;
        changed.Raise(value);
    }

    // Raised when the reading changes, for observers such as the runner's timeline.
    Event<SystemLanguage> changed;

private:
    // A phone fresh from the factory.
    SystemLanguage _language = SystemLanguage::English;
};

} // namespace Zelvane::Platform
