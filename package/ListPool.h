#pragma once
// A process-wide pool of reusable lists per element type, so per-frame code does
// not allocate. Lists come back emptied but keep their capacity. Main thread only.

#include <memory>
#include <vector>

#include "package/ListPoolHandler.h"

namespace Zelvane::Package {

template <class T> class ListPool {
public:
    // The list on top of the pool, or a new one with capacity 10 when the pool is empty.
    static PooledList<T> Rent() {
        std::vector<PooledList<T>>& pool = Pool();
        if (pool.empty()) {
            auto list = std::make_shared<std::vector<T>>();
            list->reserve(10);
            return list;
        }
        PooledList<T> list = std::move(pool.back());
        pool.pop_back();
        return list;
    }

    // Rents into `list`; the handler gives it back.
    static ListPoolHandler<T> Get(PooledList<T>& list) {
        list = Rent();
        return ListPoolHandler<T>(list);
    }

    // Empties `list` and pushes it on the pool. Used by the package's own handlers.
    static void ReturnInternal(const PooledList<T>& list) {
        list->clear();
        Pool().push_back(list);
    }

private:
    static std::vector<PooledList<T>>& Pool() {
        // Per thread: each engine runs on its own and shares no lists with another.
        static thread_local std::vector<PooledList<T>> pool = [] {
            std::vector<PooledList<T>> made;
            made.reserve(2);
            return made;
        }();
        return pool;
    }
};

template <class T> void ListPoolHandler<T>::Dispose() {
    if (_disposed) return;
    _disposed = true;
    if (_list) ListPool<T>::ReturnInternal(_list);
}

} // namespace Zelvane::Package
