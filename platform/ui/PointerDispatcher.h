#pragma once
// Delivers pointer presses at screen points to the UI under them (an engine service).
//
// Hits: active objects whose RectTransform contains the point and that carry an
// enabled graphic that is a raycast target, or no graphic but a pointer handler
// of their own (a bare rectangle such as a canvas lets presses through), except
// objects inside a group fader that does not block raycasts. Draw order is the scene's depth-first order
// (top-level objects in creation order, children after their parent, in order),
// so the topmost hit is the last drawn.
//
// An event goes to the topmost hit: to the handlers of that kind on it or, when
// it has none, on its nearest ancestor that has some, as a tap lands on one
// control. A click follows a release over the same click handler as the press.
// A handler that fails is written to the engine log; delivery goes on.

#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Service.h"
#include "platform/ui/PointerHandlers.h"

namespace Zelvane::Platform::UI {

class PointerDispatcher : public Service {
public:
    explicit PointerDispatcher(Engine& engine) : _engine(engine) {}

    // Objects under the point that stop pointer hits, topmost first.
    std::vector<SceneObject*> RaycastAll(Vector2 screenPoint) const;

    // Each returns the topmost hit, or null when the point is on no UI.
    SceneObject* PointerDown(Vector2 screenPoint, int pointerId = 0);
    SceneObject* PointerUp(Vector2 screenPoint, int pointerId = 0);
    // A press and a release at the same point: down, up and click.
    SceneObject* Tap(Vector2 screenPoint, int pointerId = 0);

private:
    struct Press {
        int pointerId;
        Vector2 position;
        Ref<SceneObject> clickTarget; // the object whose click handlers the press was on
    };

    template <class Handler> SceneObject* HandlerObject(SceneObject* hit) const;
    template <class Handler, class Call> void Deliver(SceneObject* target, Call call);

    Engine& _engine;
    std::vector<Press> _presses;
};

} // namespace Zelvane::Platform::UI
