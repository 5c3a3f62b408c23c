/*
 * Turns a mapping from a pack file into an object tree that can be built repeatedly.
 * ReadAuthoredObject checks names and shapes and keeps each component's mapping unread;
 * MakeAuthoredTree creates the objects and components; ReadAuthoredFields then sets the fields,
 * when every object a field may name exists. MakeTemplate ties the three together for templates,
 * and CheckTemplateBuilds runs the result once, so that bad values show up early.
 */
#include "app/content/AuthoredObject.h"

#include "app/content/PackRecords.h"
#include "app/support/ClosestNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace Zelvane::App {

namespace {

// Only the field names are checked here; their values wait for ReadAuthoredFields. The result
// points into `types`, so that table must outlive the tree. A type that has no `add` step counts
// as unknown.
AuthoredComponent ReadComponent(const YamlFields& fields, const Platform::ComponentTypes& types) {
    const std::string typeName = fields.RequiredText("type");
    const Platform::ComponentType* type = types.Find(typeName);
    if (!type || !type->add)
        fields.Fail("type", "unknown component type '" + typeName + "'" +
                                DidYouMean(typeName, types.Names()) + " (zelvane content fields lists them)");
    for (const std::string& key : fields.Keys())
        if (key != "type" && !type->Field(key))
            fields.Fail(key, "unknown field of " + typeName + DidYouMean(key, type->FieldNames()));
    return {type, fields};
}

} // namespace

AuthoredObject ReadAuthoredObject(const YamlFields& item, const Platform::ComponentTypes& types,
                                  const AuthoredTreeLimits& limits, int depth) {
    // Counted before anything of the object is read, so a callback that throws stops the expansion
    // at once. The root has depth 0, so with `deepest` at 32 the first object at depth 33 is
    // refused.
    if (limits.countPart) limits.countPart();
    if (depth > limits.deepest && limits.tooDeep) limits.tooDeep();
    static const AuthoringContext kNothingNamed;
    AuthoredObject authored;
    ReadEntry(ObjectFields(), item, kNothingNamed, authored, {"components", "objects"});
    authored.positionGiven = item.Has("position");
    for (const YamlFields& component : item.Sequence("components")) {
        if (limits.countPart) limits.countPart();
        authored.components.push_back(ReadComponent(component, types));
    }
    for (const YamlFields& child : item.Sequence("objects"))
        authored.children.push_back(ReadAuthoredObject(child, types, limits, depth + 1));
    return authored;
}

std::shared_ptr<Platform::Template> MakeTemplate(const YamlFields& item,
                                                 const Platform::ComponentTypes& types,
                                                 const AuthoredTreeLimits& limits,
                                                 std::shared_ptr<const AuthoringContext> context) {
    // Shared and const: copies of the recipe and repeated builds all read this one tree, which the
    // build step keeps alive.
    auto authored = std::make_shared<const AuthoredObject>(ReadAuthoredObject(item, types, limits));
    auto recipe = std::make_shared<Platform::Template>();
    recipe->name = authored->name;
    recipe->localPosition = authored->position;
    recipe->localRotation = Platform::Quaternion::Euler(authored->rotation);
    recipe->localScale = authored->scale;
    recipe->active = authored->active;
    // The root is passed in already made, so its placement and active flag travel in the recipe.
    // `made` is local, which keeps builds apart.
    recipe->build = [authored, context = std::move(context)](Platform::SceneObject& root) {
        std::vector<MadeComponent> made;
        MakeAuthoredTree(*authored, root, BuildOrder::ChildrenFirst, made);
        ReadAuthoredFields(made, *context);
    };
    return recipe;
}

void CheckTemplateBuilds(const Platform::Template& recipe) {
    Platform::Engine scratch;
    scratch.log().setEchoToStderr(false);
    // A copy, so switching it to inactive leaves the caller's recipe as written.
    Platform::Template dryRun = recipe;
    dryRun.active = false;
    scratch.scene().Instantiate(dryRun);
}

void PlaceAuthoredObject(const AuthoredObject& authored, Platform::SceneObject& object) {
    object.transform().setLocalPosition(authored.position);
    object.transform().setLocalEulerAngles(authored.rotation);
    object.transform().setLocalScale(authored.scale);
}

// For a root with component a and a child with component b, ChildrenFirst fills `made` with b, a
// and ParentFirst with a, b. The entries point into `authored`, which must stay in place until the
// fields are read.
void MakeAuthoredTree(const AuthoredObject& authored, Platform::SceneObject& object, BuildOrder order,
                      std::vector<MadeComponent>& made) {
    const auto addComponents = [&] {
        for (const AuthoredComponent& component : authored.components)
            made.push_back({&component.type->add(object), &component, &authored});
    };
    if (order == BuildOrder::ParentFirst) addComponents();
    for (const AuthoredObject& child : authored.children) {
        Platform::SceneObject& childObject = object.scene().CreateObject(child.name, &object, child.active);
        // Placed before its components are added, so they find the object where the file puts it.
        PlaceAuthoredObject(child, childObject);
        MakeAuthoredTree(child, childObject, order, made);
    }
    if (order == BuildOrder::ChildrenFirst) addComponents();
}

void ReadAuthoredFields(const std::vector<MadeComponent>& made, const AuthoringContext& context) {
    for (const MadeComponent& one : made) {
        const YamlFields& fields = one.authored->fields;
        Platform::SceneObject& object = one.component->gameObject();
        // Walks the table, not the file, so the order in which an author writes the fields has no
        // effect.
        for (const Platform::FieldInfo& field : one.authored->type->fields) {
            if (fields.Has(field.name)) {
                YamlFieldReader reader(fields, field.name, context, &object);
                field.read(*one.component, reader);
            } else if (field.required) {
                fields.Fail(field.name, "is required");
            } else if (field.readWhenAbsent) {
                // The default goes through the same reader as a written value, under the field's
                // own path, so a fault in it names the field.
                YamlFieldReader reader(YAML::Node(field.defaultValue), fields.file(),
                                       fields.FieldPath(field.name), context, &object);
                field.read(*one.component, reader);
            }
        }
    }
    // A separate pass, since a rectangle's position may hang on anchors and sizes of objects that
    // come later in `made`.
    for (const MadeComponent& one : made)
        if (one.object->positionGiven && dynamic_cast<Platform::LocalPositionKeeper*>(one.component))
            one.component->transform().setLocalPosition(one.object->position);
}

} // namespace Zelvane::App
