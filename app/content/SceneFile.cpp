/*
 * Turns a parsed scene document into a SceneFile: unknown keys are refused first, then the
 * templates are made and checked one by one, then the object trees are read. A fault throws, so
 * the caller gets no half-read scene.
 */
#include "app/content/SceneFile.h"

#include "app/content/AppComponentTypes.h"

namespace Zelvane::App {

SceneFile SceneFile::Read(const YamlFields& document, const AuthoredTreeLimits& limits,
                          const std::shared_ptr<const AuthoringContext>& templateContext) {
    document.RejectUnknown({"name", "templates", "objects"});
    SceneFile scene;
    scene.file = document.file();
    scene.name = document.RequiredText("name");
    for (const YamlFields& item : document.Sequence("templates")) {
        auto recipe = MakeTemplate(item, AppComponentTypes(), limits, templateContext);
        // Without this test a second template of the same name would silently replace the first in
        // the map.
        if (scene.templates.contains(recipe->name))
            item.Fail("name", "template '" + recipe->name + "' is defined twice");
        CheckTemplateBuilds(*recipe);
        scene.templates[recipe->name] = std::move(recipe);
    }
    for (const YamlFields& item : document.Sequence("objects"))
        scene.objects.push_back(ReadAuthoredObject(item, AppComponentTypes(), limits));
    return scene;
}

} // namespace Zelvane::App
