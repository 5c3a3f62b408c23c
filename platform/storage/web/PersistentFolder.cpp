/*
 * Bridges C++ to Emscripten's IDBFS. Mount loads the stored files asynchronously and reports back
 * through an exported C function, which calls the stored callback. Persist copies the other way,
 * guided by a state object on Module that exists only after a successful mount; before that it
 * does nothing.
 */
#include "platform/storage/web/PersistentFolder.h"

#include <utility>

#include <emscripten.h>

namespace Zelvane::Platform {

namespace {

std::function<void(const std::string&)>& ReadyCallback() {
    static std::function<void(const std::string&)> callback;
    return callback;
}

// clang-format off
EM_JS(void, ZelvaneMountPersistent, (const char* path), {
    const folder = UTF8ToString(path);
    const done = (problem) => {
        const text = problem ? String(problem) : "";
        const size = lengthBytesUTF8(text) + 1;
        const pointer = _malloc(size);
        stringToUTF8(text, pointer, size);
        _ZelvanePersistentReady(pointer);
        _free(pointer);
    };
    try {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
    } catch (error) {
        // Reports before Mount returns, and leaves the state object unset.
        done(error.message || error);
        return;
    }
    Module.zelvanePersistent = {running: false, again: false, finished: 0};
    FS.syncfs(true, (error) => done(error ? (error.message || String(error)) : ""));
});

EM_JS(void, ZelvanePersistNow, (), {
    const state = Module.zelvanePersistent;
    if (!state) return;
    if (state.running) {
        // Calls during a copy collapse into one flag: three of them cause one further copy, not
        // three.
        state.again = true;
        return;
    }
    state.running = true;
    // A copy that fails (a file renamed while it was read) is made again a moment later.
    const copy = () => FS.syncfs(false, (error) => {
        state.finished += 1;
        if (error) console.warn('The data folder could not be kept in IndexedDB, trying again:', error);
        if (error || state.again) {
            // Cleared before the next copy starts, so a call made during that copy is noticed.
            // Running stays true through the 500 ms wait after an error, which keeps a second copy
            // from starting.
            state.again = false;
            setTimeout(copy, error ? 500 : 0);
        } else {
            state.running = false;
        }
    });
    copy();
});

EM_JS(int, ZelvanePersistedCount, (), {
    return Module.zelvanePersistent ? Module.zelvanePersistent.finished : 0;
});
// clang-format on

} // namespace

// The slot is emptied before the call, so each callback runs once and may itself call Mount. The
// text is freed when this returns.
extern "C" EMSCRIPTEN_KEEPALIVE void ZelvanePersistentReady(const char* problem) {
    if (const auto callback = std::exchange(ReadyCallback(), nullptr)) callback(problem);
}

void PersistentFolder::Mount(const std::string& path, std::function<void(const std::string& problem)> ready) {
    ReadyCallback() = std::move(ready);
    ZelvaneMountPersistent(path.c_str());
}

void PersistentFolder::Persist() { ZelvanePersistNow(); }

// Failed copies count too; 0 until mounted.
int PersistentFolder::persisted() { return ZelvanePersistedCount(); }

} // namespace Zelvane::Platform
