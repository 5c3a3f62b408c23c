#pragma once
// A multicast event: subscribers run synchronously in subscription order. A
// subscriber added or removed while the event runs takes effect from the next raise.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Zelvane::Platform {

using SubscriptionId = std::uint64_t;

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = ++_lastId;
        _handlers.push_back({id, std::move(handler)});
        return id;
    }

    // Runs before every earlier subscriber: for observers that report what is about to be handled.
    SubscriptionId SubscribeFront(Handler handler) {
        const SubscriptionId id = ++_lastId;
        _handlers.insert(_handlers.begin(), {id, std::move(handler)});
        return id;
    }

    void Unsubscribe(SubscriptionId id) {
        std::erase_if(_handlers, [id](const Entry& entry) { return entry.id == id; });
    }

    std::size_t SubscriberCount() const { return _handlers.size(); }

    // A failing subscriber ends the raise: its exception reaches the raiser.
    void Raise(Args... args) const {
        if (_handlers.empty()) return;
        const std::vector<Entry> snapshot = _handlers;
        for (const Entry& entry : snapshot) entry.handler(args...);
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
    };
    std::vector<Entry> _handlers;
    SubscriptionId _lastId = 0;
};

} // namespace Zelvane::Platform
