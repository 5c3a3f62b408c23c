#pragma once
// An event hook list: the callbacks wired into the scene by its author, then the
// listeners added at run time, each group in the order it was added. Removing
// listeners touches only the run-time ones; the authored wiring stays.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Zelvane::Platform::UI {

template <class... Args> class HookList {
public:
    using Callback = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    // Wiring made by the scene's author (the runnable's scene builders).
    void AddAuthoredCallback(Callback callback) { _authored.push_back(std::move(callback)); }

    ListenerId AddListener(Callback callback) {
        _listeners.push_back({++_lastId, std::move(callback)});
        return _lastId;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(_listeners, [id](const Listener& listener) { return listener.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }

    std::size_t AuthoredCount() const { return _authored.size(); }
    std::size_t ListenerCount() const { return _listeners.size(); }

    // Runs over a snapshot, so a callback may add or remove listeners; those
    // changes count from the next invoke. A failing callback ends the invoke and
    // its exception reaches the caller.
    void Invoke(Args... args) const {
        if (_authored.empty() && _listeners.empty()) return;
        const std::vector<Callback> authored = _authored;
        const std::vector<Listener> listeners = _listeners;
        for (const Callback& callback : authored)
            if (callback) callback(args...);
        for (const Listener& listener : listeners)
            if (listener.callback) listener.callback(args...);
    }

private:
    struct Listener {
        ListenerId id;
        Callback callback;
    };
    std::vector<Callback> _authored;
    std::vector<Listener> _listeners;
    ListenerId _lastId = 0;
};

} // namespace Zelvane::Platform::UI
