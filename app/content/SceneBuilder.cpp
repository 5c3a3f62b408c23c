/*
 * Builds a scene in stages: objects with their components, then the fields, then activation. The
 * context's callbacks find the assets, objects and texts that fields name. Some of them refer to
 * locals and parameters of BuildScene, so the context must not be kept beyond the call.
 */
#include "app/content/SceneBuilder.h"

#include "app/content/AppComponentTypes.h"
#include "app/content/PackAssets.h"
#include "app/support/ClosestNames.h"
#include "app/support/ObjectNames.h"

namespace Zelvane::App {

void BuildScene(const SceneFile& file, ContentPack& pack, Platform::Scene& scene, const SceneBuild& build) {
    const PackAssets assets(pack, build.faulty);
    AuthoringContext context;
    context.types = &AppComponentTypes();
    context.asset = [&](std::type_index type, YamlFieldReader& reader) -> std::any {
        // The scene's own templates first.
        if (type == typeid(Platform::TemplateRef) && !reader.IsNull())
            if (const auto found = file.templates.find(reader.Word()); found != file.templates.end())
                return found->second;
        return assets.Find(type, reader);
    };
    context.object = [](const std::string& name, Platform::SceneObject& from) {
        return from.scene().Find(name);
    };
    context.missingObject = [](const std::string& name, Platform::SceneObject& from) {
        return DidYouMean(name, ObjectNames(from.scene()));
    };
    context.text = [&](const std::string& key, YamlFieldReader& reader) {
        const std::string* text = pack.texts.Find(key, build.language);
        if (!text && build.faulty && build.faulty("text:" + key)) throw AlreadyReported{};
        if (!text) reader.Fail("no text '" + key + "' in texts.yaml" + DidYouMean(key, pack.texts.Keys()));
        return *text;
    };

    std::vector<Platform::SceneObject*> roots;
    std::vector<MadeComponent> made;
    for (const AuthoredObject& authored : file.objects) {
        Platform::SceneObject& root = scene.CreateObject(authored.name, nullptr, false);
        PlaceAuthoredObject(authored, root);
        MakeAuthoredTree(authored, root, BuildOrder::ParentFirst, made);
        roots.push_back(&root);
    }
    // Fields are read only after every tree exists, so a field can name an object that stands
    // later in the file.
    ReadAuthoredFields(made, context);
    // Runs even when the scene is not to be activated.
    if (build.beforeActivation) build.beforeActivation(scene);
    if (!build.activate) return;
    // The loop above adds one root per authored object, so index i means the same object in both
    // lists.
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (file.objects[i].active) roots[i]->SetActive(true);
}

} // namespace Zelvane::App
