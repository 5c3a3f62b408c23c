/*
 * Turns pointer positions into press, release and click calls on scene objects. A raycast lists
 * the objects under the point, topmost first; from the top one the search climbs through its
 * parents to the nearest object with a suitable handler, and every active handler there is called.
 * The press list links the two halves of a click: PointerDown records the click target for a
 * pointer id, and PointerUp removes it and clicks only if the release resolves to the same target.
 */
#include "platform/ui/PointerDispatcher.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GroupFader.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace Zelvane::Platform::UI {

namespace {

// The live components of kind T on the object itself, not on its descendants.
template <class T> std::vector<T*> OwnComponents(const SceneObject& object) {
    std::vector<T*> found;
    object.GetComponentsInChildren(found, true);
    // The search above covers the whole subtree; without this filter a parent would be credited
    // with its children's graphics and handlers.
    std::erase_if(found, [&object](T* component) { return &component->gameObject() != &object; });
    return found;
}

// Enabled graphics decide first: if none of them is a raycast target, the hit passes through even
// when the object has handlers. Disabled graphics count as absent, which leaves the decision to
// the handlers.
bool StopsHits(const SceneObject& object) {
    const std::vector<Graphic*> graphics = OwnComponents<Graphic>(object);
    const bool anyGraphic =
        std::any_of(graphics.begin(), graphics.end(), [](const Graphic* g) { return g->enabled(); });
    const bool anyTarget = std::any_of(graphics.begin(), graphics.end(),
                                       [](const Graphic* g) { return g->enabled() && g->raycastTarget; });
    if (anyGraphic && !anyTarget) return false;
    // A bare rectangle (a canvas, a layout group) is a target only when it handles presses itself.
    if (!anyGraphic) {
        const std::vector<Component*> components = OwnComponents<Component>(object);
        const bool handles =
            std::any_of(components.begin(), components.end(), [](const Component* component) {
                return component->isActiveAndEnabled() &&
                       (dynamic_cast<const IPointerDownHandler*>(component) ||
                        dynamic_cast<const IPointerUpHandler*>(component) ||
                        dynamic_cast<const IPointerClickHandler*>(component));
            });
        if (!handles) return false;
    }
    // The walk starts at the object itself, and one enabled group that lets hits through is
    // enough; a blocking group nested inside it cannot win them back.
    for (const SceneObject* up = &object; up; up = up->parent())
        if (const GroupFader* group = up->GetComponent<GroupFader>();
            group && group->enabled() && !group->blocksRaycasts)
            return false;
    return true;
}

// Parents come before their children and earlier siblings before later ones; an inactive object
// removes its whole subtree.
void CollectInDrawOrder(SceneObject& object, std::vector<SceneObject*>& out) {
    if (!object.activeInHierarchy()) return;
    out.push_back(&object);
    for (SceneObject* child : object.children()) CollectInDrawOrder(*child, out);
}

} // namespace

std::vector<SceneObject*> PointerDispatcher::RaycastAll(Vector2 screenPoint) const {
    std::vector<SceneObject*> drawn;
    for (SceneObject* root : _engine.scene().RootObjects()) CollectInDrawOrder(*root, drawn);
    std::vector<SceneObject*> hits;
    // Walking the draw order backwards puts what is drawn last, and so lies on top, at the front
    // of the hits.
    for (auto object = drawn.rbegin(); object != drawn.rend(); ++object) {
        const RectTransform* area = (*object)->GetComponent<RectTransform>();
        if (!area || !area->enabled() || !area->ContainsScreenPoint(screenPoint) || !StopsHits(**object))
            continue;
        // What a mask hides takes no press either.
        if (const std::optional<Rect> visible = RectMask::VisibleArea(**object);
            visible && !visible->Contains(screenPoint))
            continue;
        hits.push_back(*object);
    }
    return hits;
}

// A press on a label inside a button finds no handler on the label and climbs to the button. The
// nearest handler wins, so outer ones are not reached.
template <class Handler> SceneObject* PointerDispatcher::HandlerObject(SceneObject* hit) const {
    for (SceneObject* object = hit; object; object = object->parent())
        for (Component* component : OwnComponents<Component>(*object))
            if (component->isActiveAndEnabled() && dynamic_cast<Handler*>(component)) return object;
    return nullptr;
}

template <class Handler, class Call> void PointerDispatcher::Deliver(SceneObject* target, Call call) {
    if (!IsAlive(target)) return;
    for (Component* component : OwnComponents<Component>(*target)) {
        if (!component->isActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<Handler*>(component);
        if (!handler) continue;
        // Caught per component, so one failing handler is logged and the rest on the object still
        // run.
        try {
            call(*handler);
        } catch (const std::exception& error) {
            _engine.log().Exception(error, component);
        }
    }
}

SceneObject* PointerDispatcher::PointerDown(Vector2 screenPoint, int pointerId) {
    const std::vector<SceneObject*> hits = RaycastAll(screenPoint);
    // Forgetting the pointer's earlier press even when nothing is hit keeps at most one press per
    // id and stops an old one from completing a click.
    std::erase_if(_presses, [pointerId](const Press& press) { return press.pointerId == pointerId; });
    if (hits.empty()) return nullptr;
    SceneObject* top = hits.front();
    // Stored before any handler runs, so the click target is the one found at the moment of
    // pressing, whatever the press handlers then change.
    _presses.push_back({pointerId, screenPoint, Ref<SceneObject>(HandlerObject<IPointerClickHandler>(top))});
    const PointerEventData data{pointerId, screenPoint, screenPoint};
    Deliver<IPointerDownHandler>(HandlerObject<IPointerDownHandler>(top),
                                 [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
    return top;
}

SceneObject* PointerDispatcher::PointerUp(Vector2 screenPoint, int pointerId) {
    const auto press = std::find_if(_presses.begin(), _presses.end(),
                                    [pointerId](const Press& p) { return p.pointerId == pointerId; });
    // The press is copied out and erased before handlers run, since they may alter the list; a
    // release over nothing still uses it up.
    std::optional<Press> pressed;
    if (press != _presses.end()) {
        pressed = *press;
        _presses.erase(press);
    }
    const std::vector<SceneObject*> hits = RaycastAll(screenPoint);
    if (hits.empty()) return nullptr;
    SceneObject* top = hits.front();
    const PointerEventData data{pointerId, screenPoint, pressed ? pressed->position : screenPoint};
    Deliver<IPointerUpHandler>(HandlerObject<IPointerUpHandler>(top),
                               [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    // Handler objects are compared, not hit objects: pressing a button's label and releasing on
    // its background still clicks, while releasing on another button does not. The search is
    // repeated after the release handlers because they may have destroyed or disabled something.
    if (pressed && pressed->clickTarget && IsAlive(top) &&
        HandlerObject<IPointerClickHandler>(top) == pressed->clickTarget.get())
        Deliver<IPointerClickHandler>(pressed->clickTarget.get(),
                                      [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
    return top;
}

SceneObject* PointerDispatcher::Tap(Vector2 screenPoint, int pointerId) {
    SceneObject* top = PointerDown(screenPoint, pointerId);
    if (!top) return nullptr;
    // The release casts its own ray, so if the press handlers changed the scene it may land
    // elsewhere; the object returned is the one pressed.
    PointerUp(screenPoint, pointerId);
    return top;
}

} // namespace Zelvane::Platform::UI
