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
    void AddAuthoredCallback(Callback callback) {
        if (_invoking > 0)
            _pending.push_back({Change::Authored, 0, std::move(callback)});
        else
            _authored.push_back(std::move(callback));
    }

    ListenerId AddListener(Callback callback) {
        const ListenerId id = ++_lastId;
        if (_invoking > 0)
            _pending.push_back({Change::Add, id, std::move(callback)});
        else
            _listeners.push_back({id, std::move(callback)});
        return id;
    }

    void RemoveListener(ListenerId id) {
        if (_invoking > 0)
            _pending.push_back({Change::Remove, id, nullptr});
        else
            std::erase_if(_listeners, [id](const Listener& listener) { return listener.id == id; });
    }

    void RemoveAllListeners() {
        if (_invoking > 0)
            _pending.push_back({Change::RemoveAll, 0, nullptr});
        else
            _listeners.clear();
    }

    std::size_t AuthoredCount() const { return _authored.size(); }
    std::size_t ListenerCount() const { return _listeners.size(); }

    // A callback may add or remove listeners; those changes count from the next
    // invoke (they wait until the outermost invoke ends, so the lists never move
    // while one of their callbacks runs, and invoking allocates nothing). A
    // failing callback ends the invoke and its exception reaches the caller.
    void Invoke(Args... args) const {
        if (_authored.empty() && _listeners.empty()) return;
        struct Guard {
            const HookList& list;
            explicit Guard(const HookList& l) : list(l) { ++list._invoking; }
            ~Guard() {
                if (--list._invoking == 0) const_cast<HookList&>(list).ApplyPending();
            }
        } guard(*this);
        for (const Callback& callback : _authored)
            if (callback) callback(args...);
        for (const Listener& listener : _listeners)
            if (listener.callback) listener.callback(args...);
    }

private:
    struct Listener {
        ListenerId id;
        Callback callback;
    };
    enum class Change { Authored, Add, Remove, RemoveAll };
    struct Pending {
        Change change;
        ListenerId id;
        Callback callback;
    };

    void ApplyPending() {
        for (Pending& pending : _pending) {
            switch (pending.change) {
            case Change::Authored:
                _authored.push_back(std::move(pending.callback));
                break;
            case Change::Add:
                _listeners.push_back({pending.id, std::move(pending.callback)});
                break;
            case Change::Remove:
                std::erase_if(_listeners,
                              [id = pending.id](const Listener& listener) { return listener.id == id; });
                break;
            case Change::RemoveAll:
                _listeners.clear();
                break;
            }
        }
        _pending.clear();
    }

    std::vector<Callback> _authored;
    std::vector<Listener> _listeners;
    std::vector<Pending> _pending;
    ListenerId _lastId = 0;
    mutable int _invoking = 0;
};

} // namespace Zelvane::Platform::UI
