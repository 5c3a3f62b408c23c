#pragma once
// Gives a rented list back to its pool when disposed, or at the latest when the
// handler goes out of scope, so a list is returned also when an error unwinds.

#include <memory>
#include <utility>
#include <vector>

namespace Zelvane::Package {

// Lists are shared by reference: the renter and the handler hold the same list.
template <class T> using PooledList = std::shared_ptr<std::vector<T>>;

template <class T> class ListPool;

template <class T> class ListPoolHandler {
public:
    explicit ListPoolHandler(PooledList<T> listFromHandler) : _list(std::move(listFromHandler)) {}
    ListPoolHandler(ListPoolHandler&& other) noexcept
        : _list(std::move(other._list)), _disposed(std::exchange(other._disposed, true)) {}
    ListPoolHandler(const ListPoolHandler&) = delete;
    ListPoolHandler& operator=(const ListPoolHandler&) = delete;
    ListPoolHandler& operator=(ListPoolHandler&&) = delete;
    ~ListPoolHandler() { Dispose(); }

    // Returns the held list, if any, to the pool. Only the first call does: a list
    // given back twice would later be handed to two renters at once.
    void Dispose();

private:
    PooledList<T> _list;
    bool _disposed = false;
};

} // namespace Zelvane::Package
