#pragma once
// A liveness-checked reference: reads as absent once its object is destroyed.
// Components keep scene objects and other components through it.

#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace Zelvane::Platform {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    Ref(T& object) { Reset(&object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _object(other._object), _alive(other._alive) {}

    // The object, or null when it was never set or has been destroyed.
    T* get() const { return (_alive && *_alive) ? _object : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // True when a reference was set, even if its object has since died.
    bool WasSet() const { return _object != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U> friend class Ref;

    void Reset(T* object) {
        _object = object;
        if (object) {
            const Object* base = object;
            _alive = base->_alive;
        } else {
            _alive.reset();
        }
    }

    T* _object = nullptr;
    std::shared_ptr<bool> _alive;
};

} // namespace Zelvane::Platform
