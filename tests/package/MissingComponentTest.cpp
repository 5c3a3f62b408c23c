/*
 * Checks the helper that returns an object's component and adds it first if there is none. The
 * tests run it on a live object, on one whose component was destroyed, on null and on a destroyed
 * object, and the last two must fail with different errors. No frame is ticked, so destroyed
 * things still occupy their memory while they are compared.
 */
#include <gtest/gtest.h>

#include "package/SceneObjectExtensions.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using namespace Zelvane::Platform;

namespace {
class Marker : public Component {};
} // namespace

TEST(MissingComponent, AddsTheComponentOnlyWhenTheObjectHasNone) {
    Engine engine;
    SceneObject& object = engine.scene().CreateObject("holder");
    Marker& added = SceneObjectExtensions::MissingComponent<Marker>(&object);
    EXPECT_EQ(object.GetComponent<Marker>(), &added);
    EXPECT_EQ(&SceneObjectExtensions::MissingComponent<Marker>(&object), &added);
}

TEST(MissingComponent, ADestroyedComponentIsReplaced) {
    Engine engine;
    SceneObject& object = engine.scene().CreateObject("holder");
    Marker& first = object.AddComponent<Marker>();
    engine.scene().Destroy(first);
    Marker& replacement = SceneObjectExtensions::MissingComponent<Marker>(&object);
    // The destroyed component has not been freed yet, so its address cannot be reused and a
    // different address really means a new component.
    EXPECT_NE(&replacement, &first);
    EXPECT_TRUE(replacement.IsAlive());
}

TEST(MissingComponent, FailsForAnAbsentObjectNamingTheParameter) {
    try {
        SceneObjectExtensions::MissingComponent<Marker>(nullptr);
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "no error";
    } catch (const ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "sceneObject");
        EXPECT_EQ(error.ParamName(), "sceneObject");
    }
}

TEST(MissingComponent, FailsForADestroyedObjectWithoutAddingAComponent) {
    Engine engine;
    SceneObject& object = engine.scene().CreateObject("holder");
    // Taken while the object is alive, so the call receives a reference to something destroyed and
    // not a null one.
    const Ref<SceneObject> reference(object);
    engine.scene().Destroy(object);
    try {
        SceneObjectExtensions::MissingComponent<Marker>(reference);
        FAIL() << "no error";
    } catch (const ArgumentNullException&) {
        // This handler stands first so that a null error cannot be accepted by the more general
        // handler after it.
        FAIL() << "a destroyed object is not an absent one";
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "sceneObject");
    }
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr); // memory lives until the end of the frame
}
