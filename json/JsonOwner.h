#pragma once

#include <atomic>
#include <cstddef>

namespace Zelvane::Json {

// Memory that values share: a read document, or the holder of a text or container
// made outside a reader. It counts the holds on it and frees itself when the last
// one is dropped, on whichever thread drops it.
class JsonOwner {
public:
    JsonOwner(const JsonOwner&) = delete;
    JsonOwner& operator=(const JsonOwner&) = delete;

    void Hold() noexcept { _holds.fetch_add(1, std::memory_order_relaxed); }
    void Drop() noexcept {
        if (_holds.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

protected:
    // Starts with the one hold of its creator.
    JsonOwner() noexcept = default;
    virtual ~JsonOwner() = default;

private:
    std::atomic<std::size_t> _holds{1};
};

} // namespace Zelvane::Json
