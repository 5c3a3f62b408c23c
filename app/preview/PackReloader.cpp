/*
 * Finds edits by comparing the write times of the pack's files with those noted at the last load.
 * Poll looks at most once per kLookEvery and calls Load only when two looks in a row find the same
 * change. Load reads the whole pack first and gives it to the session only when that worked, so a
 * faulty pack leaves the one in use alone.
 */
#include "app/preview/PackReloader.h"

#include <algorithm>

#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderService.h"

namespace Zelvane::App {

namespace {

// Files an edit of the pack touches: not the fragments nor the scenarios, nor an editor's
// own files beside them (hidden ones, backups ending in ~).
bool Watched(const std::filesystem::path& relative) {
    const std::string top = relative.begin()->string();
    if (top == "videos" || top == "scenarios") return false;
    for (const auto& part : relative)
        if (part.string().starts_with(".")) return false;
    return !relative.filename().string().ends_with("~");
}

} // namespace

PackReloader::PackReloader(AppSession& session)
    : _session(session), _root(session.pack().root), _loaded(Look()), _nextLook(Clock::now() + kLookEvery) {}

PackReloader::Stamps PackReloader::Look() const {
    Stamps stamps;
    // Files can vanish while an editor saves, so the calls here report errors through a code
    // instead of throwing. A failed step ends the walk with the stamps gathered so far.
    std::error_code failure;
    for (auto entry = std::filesystem::recursive_directory_iterator(_root, failure);
         !failure && entry != std::filesystem::recursive_directory_iterator(); entry.increment(failure)) {
        const std::filesystem::path relative = entry->path().lexically_relative(_root);
        if (!Watched(relative)) {
            // Keeps the walk out of an unwatched folder altogether, so its contents are never
            // visited.
            if (entry->is_directory(failure)) entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_regular_file(failure)) stamps[relative] = entry->last_write_time(failure);
    }
    return stamps;
}

std::optional<PackReloader::Reload> PackReloader::Poll(Clock::time_point now) {
    if (now < _nextLook) return std::nullopt;
    _nextLook = now + kLookEvery;
    Stamps stamps = Look();
    if (stamps == _loaded) {
        // The files are back as they were loaded, so a change that was waiting is forgotten.
        _seen.reset();
        return std::nullopt;
    }
    // A first sighting, or files still changing, only starts the wait anew. An edit found at one
    // look and unchanged at the next, about 200 ms later, is loaded then.
    if (!_seen || *_seen != stamps) {
        _seen = std::move(stamps);
        return std::nullopt;
    }
    std::vector<std::string> changed;
    for (const auto& [file, stamp] : stamps)
        if (const auto was = _loaded.find(file); was == _loaded.end() || was->second != stamp)
            changed.push_back(file.string());
    // The loop above finds edited and new files; this one adds those deleted.
    for (const auto& [file, stamp] : _loaded)
        if (!stamps.contains(file)) changed.push_back(file.string());
    // Noted before the load and whatever its result, so a faulty pack is reported once and tried
    // again only after another edit.
    _loaded = std::move(stamps);
    _seen.reset();
    return Load(std::move(changed));
}

PackReloader::Reload PackReloader::Load(std::vector<std::string> changed) {
    std::unique_ptr<ContentPack> pack;
    try {
        pack = ContentPackLoader().Load(_root);
    } catch (const ContentError& error) {
        std::string place = std::filesystem::path(error.file()).lexically_relative(_root).string();
        // A file outside the pack has no useful relative path, so it is named as the error gave
        // it.
        if (place.empty() || place.starts_with("..")) place = error.file();
        if (error.line() > 0) place += ":" + std::to_string(error.line());
        const auto* all = dynamic_cast<const ContentProblems*>(&error);
        // The first problem is spelled out and the rest are counted: three problems end in "(and 2
        // more in the timeline)".
        const std::size_t more = all ? all->problems().size() - 1 : 0;
        return {std::move(changed), std::string(error.what()),
                place + ": " + error.problem() +
                    (more > 0 ? " (and " + std::to_string(more) + " more in the timeline)" : "")};
    }
    Platform::Engine& engine = _session.engine();
    // The scene on show, unless an edit was to another scene's file: that one is what the maker is looking
    // at.
    int shown = engine.scene().buildIndex();
    const auto edited = [&](const SceneFile& scene) {
        const std::string file = std::filesystem::path(scene.file).lexically_relative(_root).string();
        return std::find(changed.begin(), changed.end(), file) != changed.end();
    };
    // The scene on show keeps its place if its own file was edited; otherwise the first edited
    // scene in the pack's order is taken. If no scene file changed, the index stays and HasScene
    // below decides whether the new pack still has it.
    if (shown < 0 || static_cast<std::size_t>(shown) >= pack->scenes.size() || !edited(pack->scenes[shown]))
        for (std::size_t index = 0; index < pack->scenes.size(); ++index)
            if (edited(pack->scenes[index])) {
                shown = static_cast<int>(index);
                break;
            }

    // Must come before LoadScene, so that the scene opens from the new pack. `pack` is empty
    // afterwards, which is why the scene was chosen above.
    _session.UsePack(std::move(pack));

    // Images are drawn from their files: the changed ones are read again.
    engine.GetService<Platform::Render::RenderService>().ForgetFiles();
    if (_session.started() && engine.HasScene(shown)) engine.LoadScene(shown);
    return {std::move(changed), std::nullopt, {}};
}

} // namespace Zelvane::App
