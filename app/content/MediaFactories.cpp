// Content components for video, dissolve and shapes:
//   VideoSurface         a fragment surface: VideoPlayer, a Renderer with a shared
//                        material, and a DissolveHandler (dissolveTime, startDelay)
//   CachedVideo          the fragment playlist: urls (names on the video store) and
//                        surfaces (child objects carrying a VideoSurface, in order)
//   PlayFragmentsWhenPlaced   caches the fragments and starts the rotation when the
//                        content is placed on its picture
//   BlendshapeAnimator   a pulsing shape (cycleDuration)
#include "Materials/OcclusionMaskShader/DissolveShader.h"
#include "Scripts/BlendshapeAnimator.h"
#include "Scripts/CachedVideo.h"
#include "app/content/ComponentFactories.h"
#include "app/content/ContentPack.h"
#include "app/content/PlayFragmentsWhenPlaced.h"
#include "platform/media/Renderer.h"
#include "platform/media/VideoPlayer.h"

namespace Zelvane::App {

namespace {

// Checks the fields while the pack is read and returns a builder that later adds the components to
// an object. Faulty values are thus reported with their place in the file, before any object is
// built.
ComponentBuilder VideoSurface(const YamlFields& fields, const ContentPack& pack) {
    fields.RejectUnknown({"type", "material", "dissolveTime", "startDelay"});
    const std::string materialName = fields.Text("material", "Dissolve");
    // Surfaces naming the same material share one instance, held in the pack: two that both omit
    // the field get the single "Dissolve" material. The first use creates the entry and gives it
    // its shader.
    auto& material = pack.materials[materialName];
    if (!material) {
        material = std::make_shared<Platform::Material>(materialName);
        material->setShader(OcclusionMask::kDissolveShader);
    }
    const float dissolveTime = fields.Float("dissolveTime", 2);
    const float startDelay = fields.Float("startDelay", 1);
    if (dissolveTime < 0) fields.Fail("dissolveTime", "must not be negative");
    if (startDelay < 0) fields.Fail("startDelay", "must not be negative");
    // The capture copies the shared pointer, not the reference into the pack's table, so the
    // builder itself keeps the material alive.
    return [material, dissolveTime, startDelay](Platform::SceneObject& object) {
        object.AddComponent<Platform::VideoPlayer>();
        object.AddComponent<Platform::Renderer>().setSharedMaterial(material);
        auto& dissolve = object.AddComponent<DissolveHandler>();
        dissolve.dissolveTime = dissolveTime;
        dissolve.startDelay = startDelay;
    };
}

// Records the fragment names and checks the list lengths at once, but resolves surface names only
// in the builder, because the child objects do not exist until a template is being built.
ComponentBuilder CachedVideoFactory(const YamlFields& fields, const ContentPack& pack) {
    fields.RejectUnknown({"type", "urls", "surfaces"});
    const std::vector<std::string> urls = fields.TextList("urls");
    // Each name is kept with its file, line and indexed field path, for example one ending in
    // "urls[2]", so MissingFragments can point at the exact entry.
    for (std::size_t i = 0; i < urls.size(); ++i)
        pack.fragments.push_back({urls[i], fields.file(), fields.FieldLine("urls"),
                                  fields.FieldPath("urls") + "[" + std::to_string(i) + "]"});
    const std::vector<std::string> surfaces = fields.TextList("surfaces");
    // Playlist position i plays on surface i, and finding a picture uses surface 1.
    if (surfaces.size() < 2) fields.Fail("surfaces", "needs at least two surfaces");
    // Three fragments with two surfaces are refused; one fragment with two surfaces is accepted,
    // as spare surfaces do no harm to the pairing.
    if (surfaces.size() < urls.size())
        fields.Fail("surfaces", "has " + std::to_string(surfaces.size()) + " surfaces for " +
                                    std::to_string(urls.size()) +
                                    " fragments: the playlist could outgrow them");
    // The builder captures copies of the file, line and path, so it can still report a faulty
    // surface without the YAML fields.
    const std::string& file = fields.file();
    const int line = fields.line();
    const std::string path = fields.FieldPath("surfaces");
    return [urls, surfaces, file, line, path](Platform::SceneObject& object) {
        auto& video = object.AddComponent<Calendar::CachedVideo>();
        video._urls = urls;
        for (std::size_t i = 0; i < surfaces.size(); ++i) {
            // The named child must exist and already have its VideoSurface components when this
            // builder runs, so children have to be built before the object with the playlist.
            Platform::SceneObject* surface = object.FindChild(surfaces[i]);
            auto* player = surface ? surface->GetComponent<Platform::VideoPlayer>() : nullptr;
            auto* dissolve = surface ? surface->GetComponent<DissolveHandler>() : nullptr;
            if (!player || !dissolve)
                throw ContentError(file, line, path + "[" + std::to_string(i) + "]",
                                   surface ? "object '" + surfaces[i] + "' is no VideoSurface"
                                           : "no object named '" + surfaces[i] + "' under this one");
            // Both lists grow together, so index i means the same surface in each. A surface
            // lacking either component was refused above.
            video._videoPlayers.emplace_back(player);
            video._dissolveHandlers.emplace_back(dissolve);
        }
    };
}

// The component has no settings; a field other than type is refused instead of being ignored.
ComponentBuilder PlayWhenPlaced(const YamlFields& fields, const ContentPack&) {
    fields.RejectUnknown({"type"});
    return [](Platform::SceneObject& object) { object.AddComponent<PlayFragmentsWhenPlaced>(); };
}

ComponentBuilder Blendshape(const YamlFields& fields, const ContentPack&) {
    fields.RejectUnknown({"type", "cycleDuration"});
    const float cycle = fields.Float("cycleDuration", 1);
    // Zero is refused here, unlike the times of a VideoSurface, which may be zero.
    if (cycle <= 0) fields.Fail("cycleDuration", "must be above 0");
    return [cycle](Platform::SceneObject& object) {
        object.AddComponent<BlendshapeAnimator>().cycleDuration = cycle;
    };
}

} // namespace

// These strings are the names under which the builders are found, so renaming one breaks the
// content files that use it.
void RegisterMediaFactories(ComponentFactories& factories) {
    factories.Register("VideoSurface", VideoSurface);
    factories.Register("CachedVideo", CachedVideoFactory);
    factories.Register("PlayFragmentsWhenPlaced", PlayWhenPlaced);
    factories.Register("BlendshapeAnimator", Blendshape);
}

} // namespace Zelvane::App
