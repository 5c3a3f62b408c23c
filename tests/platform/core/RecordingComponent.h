/*
 * Appends "label.moment" to a journal owned by the test, so that components sharing one journal
 * also show their order relative to each other.
 */
#pragma once
// A component that writes each moment it sees into a shared journal.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Zelvane::Platform::Testing {

class RecordingComponent : public Component {
public:
    explicit RecordingComponent(std::vector<std::string>& journal, std::string label = "c")
        : _journal(journal), _label(std::move(label)) {}
    bool throwOnUpdate = false;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // Thrown after the note is written, so the journal shows the failing Update as well.
        if (throwOnUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* moment) { _journal.push_back(_label + "." + moment); }
    // Held by reference: the journal must outlive the component, whose later callbacks still write
    // to it.
    std::vector<std::string>& _journal;
    std::string _label;
};

} // namespace Zelvane::Platform::Testing
