#pragma once
// Base of everything the scene owns: a name and a liveness flag that outlives
// the object, so references can tell a destroyed object from a live one.

#include <memory>
#include <string>

namespace Zelvane::Platform {

class Object {
public:
    explicit Object(std::string name = {}) : _name(std::move(name)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    virtual const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    // False from the moment the object is destroyed, even while its memory lives on.
    bool IsAlive() const { return *_alive; }

protected:
    void MarkDestroyed() { *_alive = false; }

private:
    template <class T> friend class Ref;
    std::string _name;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// True when the pointer is set and the object is not destroyed.
inline bool IsAlive(const Object* object) { return object != nullptr && object->IsAlive(); }

} // namespace Zelvane::Platform
