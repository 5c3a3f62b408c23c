#pragma once

#include <vector>

namespace Zelvane::Package {

class ListExtensions {
public:
    // The first element for which `match` holds goes to `obj`; without one, `obj` is
    // the element type's default value and the result is false.
    template <class T, class Match> static bool TryFind(const std::vector<T>& list, Match&& match, T& obj) {
        for (const T& element : list) {
            if (match(element)) {
                obj = element;
                return true;
            }
        }
        obj = T{};
        return false;
    }

    // The same over a list of values that the caller goes on to change: `obj` points at
    // the first match, or is null.
    template <class T, class Match> static bool TryFind(std::vector<T>& list, Match&& match, T*& obj) {
        for (T& element : list) {
            if (match(element)) {
                obj = &element;
                return true;
            }
        }
        obj = nullptr;
        return false;
    }
};

} // namespace Zelvane::Package
