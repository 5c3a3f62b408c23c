/*
 * Loads a content pack folder into one ContentPack and gathers the faults it meets on the way
 * instead of stopping at the first. Load drives a PackReader through the files in order: the
 * index, then the records, then the texts, and last the scenes, which are built against all of
 * these. Each step runs inside Recorded or RecordedFile, which turn exceptions into a list of
 * problems. Records that fail are also marked in a shared set, so that a reference to one need not
 * be reported as a second fault. The pack is handed out only when the list is empty.
 */
#include "app/content/ContentPackLoader.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "app/content/AppComponentTypes.h"
#include "app/content/AudioFile.h"
#include "app/content/AuthoredObject.h"
#include "app/content/PackAssets.h"
#include "app/content/PackRecords.h"
#include "app/content/SceneBuilder.h"
#include "app/content/SpriteFile.h"
#include "app/content/YamlFieldReader.h"
#include "app/content/YamlFields.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/image/ImageDecoder.h"
#include "platform/input/SystemLanguage.h"
#include "platform/vision/ReferenceLibrary.h"

namespace Zelvane::App {

using Calendar::Data::Artist;
using Calendar::Data::Enums;
using Calendar::Data::Picture;

namespace {

// The whole file as raw bytes, for comparing images; a file that does not open gives an empty
// string.
std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What templates may build, counted as their trees are read, so aliases that repeat
// a branch count every time they do: a few hundred bytes of nested aliases could
// otherwise make millions of objects.
constexpr int kMostPartsPerTemplate = 10'000;
constexpr int kMostPartsPerPack = 50'000;
// Levels below the outermost object, which is itself level 0: a chain of 33 objects passes and one
// of 34 fails.
constexpr int kDeepestObjects = 32;

// Made anew for each template, but `packPartsLeft` refers to the reader's one counter, so every
// template draws on the same pack allowance. Both references must outlive the budget.
struct TemplateBudget {
    const YamlFields& recipe; // the template, whose line a fault names
    int partsLeft = kMostPartsPerTemplate;
    int& packPartsLeft;

    // One more object or component.
    void Take() {
        // The count drops before the test: part 10,000 leaves 0 and passes, part 10,001 leaves -1
        // and fails.
        if (--partsLeft < 0)
            recipe.Fail("", "builds more than " + std::to_string(kMostPartsPerTemplate) +
                                " objects and components once its aliases are expanded (the most a template "
                                "may build)");
        if (--packPartsLeft < 0)
            recipe.Fail("",
                        "takes the templates past " + std::to_string(kMostPartsPerPack) +
                            " objects and components once their aliases are expanded (the most a pack may "
                            "build)");
    }
};

// The same for a scene file.
struct SceneBudget {
    const YamlFields& scene;
    // Scenes have no allowance in common: each starts with the full count, and none of it is
    // charged to the templates' pack total.
    int partsLeft;

    void Take() {
        if (--partsLeft < 0)
            scene.Fail(
                "", "builds more than " + std::to_string(kMostPartsPerTemplate) +
                        " objects and components once its aliases are expanded (the most a scene may build)");
    }
};

// Marks a record faulty while it is read, unless the read gets to its end.
class BadUntilRead {
public:
    BadUntilRead(std::set<std::string>& faulty, std::string key) : _faulty(faulty), _key(std::move(key)) {}
    // Also runs while an exception unwinds the step, which is how a failed read leaves its key in
    // the set. Read() must therefore be the last thing a step does, after the record is stored.
    ~BadUntilRead() {
        if (!_read) _faulty.insert(_key);
    }
    void Read() const { _read = true; }

private:
    std::set<std::string>& _faulty;
    std::string _key;
    // Mutable, with Read() const, so the steps can hold their mark as a const local.
    mutable bool _read = false;
};

// A record of a data file names no objects and reads its assets itself.
const AuthoringContext kRecordContext;

// What a template's fields name: the pack's assets, and objects below the one that names them.
std::shared_ptr<const AuthoringContext> TemplateContext(ContentPack& pack, ImageCheck images) {
    // Template build steps keep this context after the reader is gone. It therefore owns a
    // PackAssets of its own and passes no test for faulty records, as that test would point back
    // into the reader. It does refer to the pack, which must stay at its address for as long as
    // the templates are used.
    auto assets = std::make_shared<PackAssets>(pack, nullptr, images);
    auto context = std::make_shared<AuthoringContext>();
    context->types = &AppComponentTypes();
    context->asset = [assets](std::type_index type, YamlFieldReader& reader) {
        return assets->Find(type, reader);
    };
    // Its own name is the object itself (a root's component naming the root), else one below it.
    context->object = [](const std::string& name, Platform::SceneObject& from) {
        // The object's own name is tried first, so a child that shares it cannot be reached by
        // that name from here.
        return name == from.name() ? &from : from.FindChild(name);
    };
    context->missingObject = [](const std::string&, Platform::SceneObject&) {
        return std::string(" under this one");
    };
    return context;
}

class PackReader {
public:
    // The test looks into `_faulty` at the moment it is called, so it sees records marked long
    // after construction. `_faulty` is declared after `_assets` and so does not exist yet while
    // `_assets` is built; the test must not be called that early.
    PackReader(ContentPack& pack, ImageCheck images)
        : _pack(pack), _images(images),
          _assets(
              pack, [this](const std::string& record) { return _faulty.contains(record); }, images),
          _templateContext(TemplateContext(pack, images)) {
        _recordContext.types = &AppComponentTypes();
        // Holds `this`, as the test above does, so a reader must stay where it was made: a copy or
        // a move would leave both pointing at the old one.
        _recordContext.asset = [this](std::type_index type, YamlFieldReader& reader) {
            return _assets.Find(type, reader);
        };
    }

    YamlFields Open(const std::string& fileName, bool required) {
        const std::filesystem::path path = _pack.root / fileName;
        const std::string display = path.string();
        // Set before the file is touched, so a syntax or file system fault raised from here on is
        // reported under this file.
        _currentFile = display;
        if (std::error_code missing; !std::filesystem::exists(path, missing)) {
            if (required) throw ContentError(display, 0, "", "is missing from the content pack");
            return YamlFields(YAML::Node(YAML::NodeType::Map), display);
        }
        YAML::Node document = LoadYamlFile(display, display);
        if (document.IsNull()) document = YAML::Node(YAML::NodeType::Map);
        YamlFields fields(document, display);
        if (!document.IsMap()) throw ContentError(display, fields.line(), "", "must be a mapping of fields");
        return fields;
    }

    void ReadIndex() {
        const YamlFields index = Open("pack.yaml", true);
        index.RejectUnknown({"name", "scenes"});
        _pack.name = index.RequiredText("name");
        YamlFieldReader scenes(index, "scenes", kRecordContext, nullptr);
        // Only collects the paths. The scenes name templates, texts and other records, which are
        // not read yet at this point.
        scenes.Each([this](Platform::FieldReader& element) {
            const std::string relative = element.Word();
            _assets.File(relative, "scene", element);
            _sceneFiles.push_back(relative);
        });
    }

    // The scene files pack.yaml lists, read once the records they name are.
    void ReadScenes() {
        // Each scene is a step of its own, so one broken scene does not hide the faults of the
        // next. The order in pack.yaml becomes the order in `scenes`, and with it the build index.
        for (const std::string& relative : _sceneFiles)
            Recorded([&] {
                const YamlFields document = Open(relative, true);
                SceneBudget budget{document, kMostPartsPerTemplate};
                // These callbacks refer to locals of this step, so the limits are good only for
                // the Read call below.
                const AuthoredTreeLimits limits{[&budget] { budget.Take(); }, kDeepestObjects,
                                                [&document] {
                                                    document.Fail("", "nests objects deeper than " +
                                                                          std::to_string(kDeepestObjects) +
                                                                          " levels");
                                                }};
                SceneFile scene = SceneFile::Read(document, limits, _templateContext);
                // Built once, waking nothing, so a field that does not read fails the load.
                Platform::Engine scratch;
                scratch.log().setEchoToStderr(false);
                // The scratch scene is dropped at the end of the step; what counts is whether
                // building throws. Texts must be loaded by now, as the default language is passed
                // in.
                BuildScene(scene, _pack, scratch.scene(),
                           {_pack.texts.defaultLanguage, nullptr, false,
                            [this](const std::string& record) { return _faulty.contains(record); }});
                _pack.scenes.push_back(std::move(scene));
            });
    }

    void ReadTexts() {
        const YamlFields file = Open("texts.yaml", false);
        file.RejectUnknown({"languages", "default", "texts"});
        PackTexts& texts = _pack.texts;
        texts.defaultLanguage = file.Text("default", "ru");
        // The languages a phone can end up with: the default plus each one a system language maps
        // to. With default ru and English mapped to en, the set is ru and en, and every text needs
        // both. Translations into further languages are accepted but not required.
        std::set<std::string> shown = {texts.defaultLanguage};
        const YamlFields languages = file.Mapping("languages");
        for (const std::string& system : languages.Keys()) {
            const auto language = Platform::ParseSystemLanguage(system);
            if (!language) languages.Fail(system, "'" + system + "' is no system language");
            texts.languages[*language] = languages.RequiredText(system);
            shown.insert(texts.languages[*language]);
        }
        const YamlFields all = file.Mapping("texts");
        for (const std::string& key : all.Keys())
            Recorded([&] {
                // Marked under its key before the translations are read, so a text that lacks a
                // language is known as faulty when the scenes are built.
                const BadUntilRead mark(_faulty, "text:" + key);
                const YamlFields translations = all.Mapping(key);
                std::map<std::string, std::string> text;
                for (const std::string& language : translations.Keys())
                    text[language] = translations.RequiredText(language);
                for (const std::string& language : shown)
                    if (!text.contains(language))
                        all.Fail(key,
                                 "has no '" + language + "' text, and a phone may be shown that language");
                texts.texts[key] = std::move(text);
                mark.Read();
            });
    }

    void ReadArtists() {
        const YamlFields file = Open("artists.yaml", true);
        file.RejectUnknown({"artists"});
        for (const YamlFields& item : Items(file, "artists"))
            Recorded([&] {
                const std::string id = item.RequiredText("id");
                // Set before the test for duplicates, so a second record with the same id marks
                // that id as faulty even though the first one read well.
                const BadUntilRead mark(_faulty, id);
                if (_pack.artistsById.contains(id)) item.Fail("id", "artist '" + id + "' is defined twice");
                ArtistEntry entry;
                ReadEntry(ArtistFields(), item, _recordContext, entry);
                // The id map points into the deque, and adding at the end of a deque leaves the
                // earlier elements where they are. A vector could move them and break the
                // pointers.
                _pack.artistsById[id] = &_pack.artists.emplace_back(std::move(entry));
                mark.Read();
            });
    }

    void ReadPictures() {
        const YamlFields file = Open("pictures.yaml", true);
        file.RejectUnknown({"pictures"});
        for (const YamlFields& item : Items(file, "pictures"))
            Recorded([&] {
                const std::string id = item.RequiredText("id");
                // The prefix keeps picture ids apart from artist ids, which stand in the set
                // without one: artist 5 is "5", picture 5 is "picture:5".
                const BadUntilRead mark(_faulty, "picture:" + id);
                if (_pack.picturesById.contains(id)) item.Fail("id", "picture '" + id + "' is defined twice");
                PictureEntry entry;
                ReadEntry(PictureFields(), item, _recordContext, entry);
                if (!entry.Artist) item.Fail("artist", "is required");
                _pack.picturesById[id] = &_pack.pictures.emplace_back(std::move(entry));
                mark.Read();
            });
    }

    // Checks each page by itself, then against the pages accepted before it, so of two pages with
    // the same image the later one carries the fault. A target without an image skips the checks
    // of size, width and likeness.
    void ReadTargets() {
        const YamlFields file = Open("targets.yaml", false);
        file.RejectUnknown({"targets"});
        // Each page's image by a digest of its bytes: two pages alike could not be told apart.
        struct Page {
            std::string name;
            int line;
            std::string file;
        };
        // Keeps a digest and a path per page rather than the image bytes, so memory stays small
        // however many pages there are.
        std::multimap<std::size_t, Page> images;
        for (const YamlFields& item : Items(file, "targets"))
            Recorded([&] {
                TargetEntry target;
                ReadEntry(TargetFields(), item, _recordContext, target);
                if (target.Image && std::min(target.Image->width, target.Image->height) <
                                        Platform::Vision::ReferenceLibrary::kSmallestSide)
                    item.Fail("image", "'" + item.Text("image") + "' is " +
                                           std::to_string(target.Image->width) + "x" +
                                           std::to_string(target.Image->height) +
                                           " pixels, too small to track (a printed target needs " +
                                           std::to_string(Platform::Vision::ReferenceLibrary::kSmallestSide) +
                                           " on each side)");
                // The printed width places the page in metres: a page with an image needs one.
                if (target.Image && !item.Has("size"))
                    item.Fail("size", "is required (the printed width in metres)");
                if (target.Image) {
                    const std::string bytes = FileBytes(target.Image->path);
                    const std::size_t digest = std::hash<std::string>{}(bytes);
                    // Equal digests only make two files candidates, as different bytes can hash
                    // alike; the earlier file is read again and compared in full before the page
                    // is refused.
                    for (auto [at, end] = images.equal_range(digest); at != end; ++at)
                        if (FileBytes(at->second.file) == bytes)
                            item.Fail("image", "'" + item.Text("image") + "' is the image of page '" +
                                                   at->second.name + "' (line " +
                                                   std::to_string(at->second.line) +
                                                   ") too: the camera could not tell the two pages apart");
                    images.emplace(digest, Page{target.TargetName, item.line(), target.Image->path});
                }
                // Stored only when the file writes a height, so a default is not taken for a
                // measured one. This has to come before the target is moved into the pack below.
                if (item.Has("height"))
                    _pack.printedHeights[target.TargetName] = {
                        target.height, item.file(), item.FieldPath("height"), item.FieldLine("height")};
                _pack.targets.push_back(std::move(target));
            });
    }

    void ReadTemplates() {
        const YamlFields file = Open("templates.yaml", false);
        file.RejectUnknown({"templates"});
        for (const YamlFields& item : Items(file, "templates"))
            Recorded([&] {
                const std::string name = item.RequiredText("name");
                // Lets later records that name this template find out that it failed, by the key
                // "template:" and its name.
                const BadUntilRead mark(_faulty, "template:" + name);
                if (_pack.templates.contains(name))
                    item.Fail("name", "template '" + name + "' is defined twice");
                auto recipe = ReadTemplate(item);
                _pack.templates[name] = recipe;
                mark.Read();
            });
    }

    // One template, its tree bounded and its fields checked by building it once.
    std::shared_ptr<Platform::Template> ReadTemplate(const YamlFields& item) {
        // The limits refer to this local budget, which works because MakeTemplate reads the whole
        // tree before it returns; the recipe keeps the tree and the context, not the limits.
        TemplateBudget budget{item, kMostPartsPerTemplate, _packPartsLeft};
        const AuthoredTreeLimits limits{[&budget] { budget.Take(); }, kDeepestObjects,
                                        [&item] {
                                            item.Fail("", "nests objects deeper than " +
                                                              std::to_string(kDeepestObjects) + " levels");
                                        }};
        auto recipe = MakeTemplate(item, AppComponentTypes(), limits, _templateContext);
        // Comes before RecordFragments, so a template that cannot be built adds no fragments to
        // the list.
        CheckTemplateBuilds(*recipe);
        RecordFragments(item);
        return recipe;
    }

    // The fragments an object's fragment playlists name, with where they name them (its children's too).
    void RecordFragments(const YamlFields& object) {
        // Goes down through the children by recursion. The depth was bounded when ReadTemplate
        // read the same tree, so this walk cannot run deeper than that.
        for (const YamlFields& component : object.Sequence("components")) {
            if (component.Text("type") != "CachedVideo") continue;
            const std::vector<std::string> urls = component.TextList("urls");
            // Each url gets an entry with its own index in the path, while the line is that of the
            // list as a whole, so urls of one list share a line.
            for (std::size_t i = 0; i < urls.size(); ++i)
                _pack.fragments.push_back({urls[i], component.file(), component.FieldLine("urls"),
                                           component.FieldPath("urls") + "[" + std::to_string(i) + "]"});
        }
        for (const YamlFields& child : object.Sequence("objects")) RecordFragments(child);
    }

    void ReadContentMap() {
        const YamlFields file = Open("content-map.yaml", true);
        file.RejectUnknown({"entries"});
        // Creates the list even when the file has no entries, so a loaded pack has an empty list
        // rather than none.
        auto& entries = _pack.contentMap.entries.emplace();
        for (const YamlFields& item : Items(file, "entries"))
            Recorded([&] {
                Calendar::AR::TrackedImageContentMap::Entry entry;
                ReadEntry(ContentMapFields(), item, _recordContext, entry);
                entries.push_back(std::move(entry));
            });
    }

    void ReadCalendar() {
        const YamlFields file = Open("calendar.yaml", false);
        file.RejectUnknown({"pictures"});
        for (const YamlFields& item : Items(file, "pictures"))
            Recorded([&] {
                CalendarEntry entry;
                ReadEntry(CalendarFields(), item, _recordContext, entry);
                // Tested before storing, because the assignment below would silently replace the
                // earlier picture with the same id.
                if (_pack.calendar.Pictures.contains(entry.id))
                    item.Fail("id", "id " + std::to_string(entry.id) + " is defined twice");
                _pack.calendar.Pictures[entry.id] = std::move(entry);
            });
    }

    void ReadLegacy() {
        // Set by hand because this step does not go through Open; otherwise a fault without a file
        // name would be put down to the file read before.
        _currentFile = (_pack.root / "menu.yaml").string();
        _pack.legacy = LegacyContentLoader().Load(_pack.root, _images);
    }

    // Runs one step of reading; a fault is kept and the reading goes on, so a
    // check reports every problem of the pack at once.
    template <class Step> void Recorded(Step step) {
        // The order of the handlers matters: ContentError and the YAML exceptions are standard
        // exceptions too, so the general handler must come last or their line and field would be
        // lost.
        try {
            step();
        } catch (const ContentError& error) {
            _problems.push_back(error);
        } catch (const AlreadyReported&) {
            // The record it refers to failed, and that fault is reported already.
        } catch (const YAML::Exception& error) {
            // A shape the field readers do not expect (a list as a key, say).
            _problems.push_back(YamlSyntaxError(_currentFile, error));
        } catch (const std::exception& error) {
            // Whatever else reading met (a file system failure, say) is a fault of the pack too.
            _problems.emplace_back(_currentFile, 0, "", error.what());
        }
    }

    // The same for a whole file whose records others refer to.
    template <class Step> void RecordedFile(const std::string& records, Step step) {
        // Faults inside single records are caught by the Recorded calls within the step, so what
        // arrives here broke the file as a whole. The mark "file:artists", for example, then
        // stands for all records of that file, whose ids were perhaps never read.
        const std::size_t before = _problems.size();
        bool failed = false;
        try {
            step();
        } catch (const ContentError& error) {
            _problems.push_back(error);
            failed = true;
        } catch (const YAML::Exception& error) {
            _problems.push_back(YamlSyntaxError(_currentFile, error));
            failed = true;
        } catch (const std::exception& error) {
            _problems.emplace_back(_currentFile, 0, "", error.what());
            failed = true;
        }
        if (failed && _problems.size() > before) _faulty.insert("file:" + records);
    }

    const std::vector<ContentError>& problems() const { return _problems; }

private:
    // A file's records; a field that is no list fails the whole file.
    static std::vector<YamlFields> Items(const YamlFields& file, const std::string& field) {
        return file.Sequence(field);
    }

    ContentPack& _pack;
    ImageCheck _images;
    PackAssets _assets;
    AuthoringContext _recordContext; // a data file's entries name assets, and no objects
    std::shared_ptr<const AuthoringContext> _templateContext;
    std::vector<ContentError> _problems;
    std::set<std::string> _faulty; // artist ids, "picture:ID" and "template:NAME" whose reading failed
    // Never refilled: what one template uses up is gone for the templates after it.
    int _packPartsLeft = kMostPartsPerPack;
    std::string _currentFile; // the file being read, for faults that do not name one
    std::vector<std::string> _sceneFiles;
};

} // namespace

// The order of the steps is a dependency order: pictures name artists, the content map and the
// scenes name what was read before them, and the scenes also need the texts. Moving a step up
// would make good references fail.
std::unique_ptr<ContentPack> ContentPackLoader::Load(const std::filesystem::path& folder,
                                                     ImageCheck images) const {
    // The error_code form makes an unreadable path count as no folder, so the caller gets a
    // ContentError and not a file system exception.
    if (std::error_code unreadable; !std::filesystem::is_directory(folder, unreadable))
        throw ContentError(folder.string(), 0, "", "is not a content pack folder");
    // On the heap because the template contexts hold a reference to the pack: returning the
    // pointer hands over ownership without moving the pack itself.
    auto pack = std::make_unique<ContentPack>();
    pack->root = folder;
    PackReader reader(*pack, images);
    reader.Recorded([&] { reader.ReadIndex(); });
    reader.RecordedFile("artists", [&] { reader.ReadArtists(); });
    reader.RecordedFile("pictures", [&] { reader.ReadPictures(); });
    reader.Recorded([&] { reader.ReadTargets(); });
    reader.RecordedFile("templates", [&] { reader.ReadTemplates(); });
    reader.Recorded([&] { reader.ReadContentMap(); });
    reader.Recorded([&] { reader.ReadCalendar(); });
    reader.RecordedFile("legacy", [&] { reader.ReadLegacy(); });
    reader.Recorded([&] { reader.ReadTexts(); });
    reader.ReadScenes();
    // Tested first because ContentProblems takes the first fault of the list as its own and so
    // needs at least one. On a throw the half-filled pack is destroyed.
    if (!reader.problems().empty()) throw ContentProblems(reader.problems());
    return pack;
}

// Tries three places in turn: the environment variable, the pack installed relative to the
// program, and the source folder fixed at build time. A variable that is set but empty counts as
// unset; a value given there is returned without a look at the disk, so a wrong path shows up only
// in Load.
std::filesystem::path DefaultContentFolder() {
    if (const char* configured = std::getenv("ZELVANE_CONTENT"); configured && *configured) return configured;
    // An installed program finds the pack installed beside it, wherever the install went.
    std::error_code failure;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (!failure) {
        // Joined to the program's folder and tidied as text: a setting of ../share/pack with the
        // program in /opt/bin gives /opt/share/pack.
        auto installed = (program.parent_path() / ZELVANE_INSTALLED_CONTENT).lexically_normal();
        // Asks for pack.yaml and not just the folder, so an empty or unrelated folder falls
        // through to the source path.
        if (std::filesystem::is_regular_file(installed / "pack.yaml", failure)) return installed;
    }
    return ZELVANE_SOURCE_CONTENT;
}

// The same search for the starter pack, but without an environment variable: ZELVANE_CONTENT has
// no effect here.
std::filesystem::path StarterContentFolder() {
    std::error_code failure;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (!failure) {
        auto installed = (program.parent_path() / ZELVANE_INSTALLED_STARTER).lexically_normal();
        if (std::filesystem::is_regular_file(installed / "pack.yaml", failure)) return installed;
    }
    return ZELVANE_SOURCE_STARTER;
}

} // namespace Zelvane::App
