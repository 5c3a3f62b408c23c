#pragma once
// A multicast event: subscribers run synchronously in subscription order. A
// subscriber added or removed while the event runs takes effect from the next
// raise. Raising allocates nothing, so per-frame events cost no heap traffic.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Zelvane::Platform {

using SubscriptionId = std::uint64_t;

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler) { return Add(std::move(handler), false); }

    // Runs before every earlier subscriber: for observers that report what is about to be handled.
    SubscriptionId SubscribeFront(Handler handler) { return Add(std::move(handler), true); }

    void Unsubscribe(SubscriptionId id) {
        if (_raising > 0) {
            _removedWhileRaising.push_back(id);
            return;
        }
        std::erase_if(_handlers, [id](const Entry& entry) { return entry.id == id; });
        std::erase_if(_addedWhileRaising, [id](const Entry& entry) { return entry.id == id; });
    }

    std::size_t SubscriberCount() const { return _handlers.size() + _addedWhileRaising.size(); }

    // A failing subscriber ends the raise: its exception reaches the raiser.
    void Raise(Args... args) const {
        if (_handlers.empty()) return;
        // Changes made by subscribers wait until the outermost raise ends, so the
        // list never moves while one of its handlers runs.
        struct Guard {
            const Event& event;
            explicit Guard(const Event& e) : event(e) { ++event._raising; }
            ~Guard() {
                if (--event._raising == 0) const_cast<Event&>(event).ApplyChanges();
            }
        } guard(*this);
        for (const Entry& entry : _handlers) entry.handler(args...);
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
        bool front = false;
    };

    SubscriptionId Add(Handler handler, bool front) {
        const SubscriptionId id = ++_lastId;
        Entry entry{id, std::move(handler), front};
        if (_raising > 0)
            _addedWhileRaising.push_back(std::move(entry));
        else if (front)
            _handlers.insert(_handlers.begin(), std::move(entry));
        else
            _handlers.push_back(std::move(entry));
        return id;
    }

    void ApplyChanges() {
        if (_addedWhileRaising.empty() && _removedWhileRaising.empty()) return;
        for (Entry& entry : _addedWhileRaising) {
            if (entry.front)
                _handlers.insert(_handlers.begin(), std::move(entry));
            else
                _handlers.push_back(std::move(entry));
        }
        _addedWhileRaising.clear();
        for (const SubscriptionId id : _removedWhileRaising)
            std::erase_if(_handlers, [id](const Entry& entry) { return entry.id == id; });
        _removedWhileRaising.clear();
    }

    std::vector<Entry> _handlers;
    std::vector<Entry> _addedWhileRaising;
    std::vector<SubscriptionId> _removedWhileRaising;
    SubscriptionId _lastId = 0;
    mutable int _raising = 0;
};

} // namespace Zelvane::Platform
