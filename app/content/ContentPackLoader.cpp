#include "app/content/ContentPackLoader.h"

#include <functional>
#include <set>

#include "app/content/AudioFile.h"
#include "app/content/SpriteFile.h"
#include "app/content/YamlFields.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/image/ImageDecoder.h"
#include "platform/vision/ReferenceLibrary.h"

namespace Zelvane::App {

using Calendar::Data::Artist;
using Calendar::Data::Enums;
using Calendar::Data::Picture;

namespace {

template <class Enum>
Enum ParseEnum(const YamlFields& fields, const std::string& field, Enum fallback,
               const std::vector<std::pair<const char*, Enum>>& names) {
    const std::optional<std::string> text = fields.NullableText(field);
    if (!text) return fallback;
    std::string known;
    for (const auto& [name, value] : names) {
        if (*text == name) return value;
        known += (known.empty() ? "" : ", ") + std::string(name);
    }
    fields.Fail(field, "'" + *text + "' is not one of " + known);
}

const std::vector<std::pair<const char*, Enums::Sex>> kSexes = {
    {"Male", Enums::Sex::Male}, {"Female", Enums::Sex::Female}, {"Arist", Enums::Sex::Arist}};

const std::vector<std::pair<const char*, Enums::SocialMedia>> kNetworks = {
    {"Instagram", Enums::SocialMedia::Instagram},   {"Vk", Enums::SocialMedia::Vk},
    {"Facebook", Enums::SocialMedia::Facebook},     {"Twitter", Enums::SocialMedia::Twitter},
    {"Deviantart", Enums::SocialMedia::Deviantart}, {"Artstation", Enums::SocialMedia::Artstation}};

const std::vector<std::pair<const char*, Enums::Month>> kMonths = {
    {"None", Enums::Month::None},         {"January", Enums::Month::January},
    {"February", Enums::Month::February}, {"March", Enums::Month::March},
    {"April", Enums::Month::April},       {"May", Enums::Month::May},
    {"June", Enums::Month::June},         {"July", Enums::Month::July},
    {"August", Enums::Month::August},     {"September", Enums::Month::September},
    {"October", Enums::Month::October},   {"November", Enums::Month::November},
    {"December", Enums::Month::December}};

// A reference to a record whose own fault was reported: the referring item is skipped quietly.
struct AlreadyReported {};

// What templates may build, counted as their trees are read, so aliases that repeat
// a branch count every time they do: a few hundred bytes of nested aliases could
// otherwise make millions of objects.
constexpr int kMostPartsPerTemplate = 10'000;
constexpr int kMostPartsPerPack = 50'000;
constexpr int kDeepestObjects = 32;

struct TemplateBudget {
    const YamlFields& recipe; // the template, whose line a fault names
    int partsLeft = kMostPartsPerTemplate;
    int& packPartsLeft;

    // One more object or component.
    void Take() {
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

// Marks a record faulty while it is read, unless the read gets to its end.
class BadUntilRead {
public:
    BadUntilRead(std::set<std::string>& faulty, std::string key) : _faulty(faulty), _key(std::move(key)) {}
    ~BadUntilRead() {
        if (!_read) _faulty.insert(_key);
    }
    void Read() const { _read = true; }

private:
    std::set<std::string>& _faulty;
    std::string _key;
    mutable bool _read = false;
};

class PackReader {
public:
    PackReader(ContentPack& pack, const ComponentFactories& factories, ImageCheck images)
        : _pack(pack), _factories(factories), _images(images) {}

    YamlFields Open(const std::string& fileName, bool required) {
        const std::filesystem::path path = _pack.root / fileName;
        const std::string display = path.string();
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

    // A file of the pack that `field` names, checked to lie inside the pack and to exist.
    std::filesystem::path PackFile(const YamlFields& fields, const std::string& field,
                                   const std::string& relative, const char* kind) {
        const std::filesystem::path inside = std::filesystem::path(relative).lexically_normal();
        if (inside.is_absolute() || inside.empty() || *inside.begin() == "..")
            fields.Fail(field, "'" + relative + "' lies outside the content pack");
        std::filesystem::path path = _pack.root / inside;
        if (!std::filesystem::is_regular_file(path))
            fields.Fail(field, std::string(kind) + " file '" + relative + "' not found");
        return path;
    }

    Platform::SpriteRef Sprite(const YamlFields& fields, const std::string& field) {
        const std::optional<std::string> named = fields.NullableText(field);
        if (!named) return nullptr;
        const std::string& relative = *named;
        if (auto found = _pack.sprites.find(relative); found != _pack.sprites.end()) return found->second;
        const std::filesystem::path path = PackFile(fields, field, relative, "image");
        try {
            auto sprite = ReadSpriteFile(path, path.stem().string(), _images);
            _pack.sprites[relative] = sprite;
            return sprite;
        } catch (const Platform::ImageDecodeError& error) {
            fields.Fail(field, "'" + relative + "' cannot be decoded: " + error.reason());
        }
    }

    Platform::AudioClipRef Audio(const YamlFields& fields, const std::string& field,
                                 const std::string& relative) {
        const std::filesystem::path path = PackFile(fields, field, relative, "audio");
        try {
            return ReadAudioClipFile(path, path.stem().string());
        } catch (const std::exception& error) {
            fields.Fail(field, "'" + relative + "' is " + error.what());
        }
    }

    void ReadIndex() {
        const YamlFields index = Open("pack.yaml", true);
        index.RejectUnknown({"name", "audioTracks"});
        _pack.name = index.RequiredText("name");
        for (const std::string& track : index.TextList("audioTracks"))
            Recorded([&] { _pack.audioTracks.push_back(Audio(index, "audioTracks", track)); });
    }

    void ReadArtists() {
        const YamlFields file = Open("artists.yaml", true);
        file.RejectUnknown({"artists"});
        for (const YamlFields& item : Items(file, "artists"))
            Recorded([&] {
                const std::string id = item.RequiredText("id");
                const BadUntilRead mark(_faulty, id);
                item.RejectUnknown(
                    {"id", "firstName", "lastName", "city", "sex", "photo", "socialMedia", "description"});
                if (_pack.artistsById.contains(id)) item.Fail("id", "artist '" + id + "' is defined twice");
                Artist& artist = _pack.artists.emplace_back();
                artist.FirstName = item.RequiredText("firstName");
                artist.LastName = item.Text("lastName");
                artist.City = item.Text("city");
                artist.Sex = ParseEnum(item, "sex", Enums::Sex::Female, kSexes);
                artist.Photo = Sprite(item, "photo");
                artist.Description = item.Text("description");
                const YamlFields links = item.Mapping("socialMedia");
                for (const auto& [network, value] : kNetworks)
                    if (links.Has(network)) artist.SocialMedia[value] = links.NullableText(network);
                links.RejectUnknown({"Instagram", "Vk", "Facebook", "Twitter", "Deviantart", "Artstation"});
                _pack.artistsById[id] = &artist;
                mark.Read();
            });
    }

    const Artist* ArtistRef(const YamlFields& item, const std::string& field, bool required) {
        const std::optional<std::string> id = required ? item.RequiredText(field) : item.NullableText(field);
        if (!id) return nullptr;
        const auto found = _pack.artistsById.find(*id);
        if (found == _pack.artistsById.end()) {
            if (_faulty.contains(*id) || _faulty.contains("file:artists")) throw AlreadyReported{};
            item.Fail(field, "unknown artist '" + *id + "'");
        }
        return found->second;
    }

    void ReadPictures() {
        const YamlFields file = Open("pictures.yaml", true);
        file.RejectUnknown({"pictures"});
        for (const YamlFields& item : Items(file, "pictures"))
            Recorded([&] {
                const std::string id = item.RequiredText("id");
                const BadUntilRead mark(_faulty, "picture:" + id);
                item.RejectUnknown({"id", "artist", "headline", "place", "description", "year", "month",
                                    "image", "hideInfo", "video", "audio"});
                if (_pack.picturesById.contains(id)) item.Fail("id", "picture '" + id + "' is defined twice");
                Picture& picture = _pack.pictures.emplace_back();
                picture.Artist = ArtistRef(item, "artist", true);
                picture.Headline = item.Text("headline");
                picture.Place = item.Text("place");
                picture.Description = item.Text("description");
                picture.Year = item.Integer("year", 0);
                picture.Month = ParseEnum(item, "month", Enums::Month::None, kMonths);
                picture.Image = Sprite(item, "image");
                picture.hideInfo = item.Boolean("hideInfo", false);
                if (auto video = item.NullableText("video"))
                    picture.VideoClip =
                        std::make_shared<Platform::VideoClip>(Platform::VideoClip{*video, *video, 0});
                if (const auto audio = item.NullableText("audio"))
                    picture.AudioClip = Audio(item, "audio", *audio);
                _pack.picturesById[id] = &picture;
                mark.Read();
            });
    }

    void ReadTargets() {
        const YamlFields file = Open("targets.yaml", false);
        file.RejectUnknown({"targets"});
        for (const YamlFields& item : Items(file, "targets"))
            Recorded([&] {
                item.RejectUnknown({"name", "image", "size"});
                Calendar::Data::Target& target = _pack.targets.emplace_back();
                target.TargetName = item.RequiredText("name");
                target.Image = Sprite(item, "image");
                if (target.Image && std::min(target.Image->width, target.Image->height) <
                                        Platform::Vision::ReferenceLibrary::kSmallestSide)
                    item.Fail("image", "'" + item.Text("image") + "' is " +
                                           std::to_string(target.Image->width) + "x" +
                                           std::to_string(target.Image->height) +
                                           " pixels, too small to track (a printed target needs " +
                                           std::to_string(Platform::Vision::ReferenceLibrary::kSmallestSide) +
                                           " on each side)");
                target.TargetSize = item.Float("size", 0);
                // The printed width places the page in metres: a page needs one.
                if (target.TargetSize <= 0 && (target.Image || item.Has("size")))
                    item.Fail("size", item.Has("size") ? "must be above 0 (the printed width in metres)"
                                                       : "is required (the printed width in metres)");
            });
    }

    // One object of a template tree: placement, active flag, components, children.
    std::function<void(Platform::SceneObject&)> ReadObjectBuild(const YamlFields& item,
                                                                TemplateBudget& budget, int depth) {
        budget.Take();
        if (depth > kDeepestObjects)
            budget.recipe.Fail("",
                               "nests objects deeper than " + std::to_string(kDeepestObjects) + " levels");
        std::vector<ComponentBuilder> components;
        for (const YamlFields& component : item.Sequence("components")) {
            budget.Take();
            components.push_back(_factories.Make(component, _pack));
        }
        struct Child {
            std::string name;
            Platform::Vector3 position, rotation, scale;
            bool active;
            std::function<void(Platform::SceneObject&)> build;
        };
        std::vector<Child> children;
        for (const YamlFields& child : item.Sequence("objects")) {
            child.RejectUnknown({"name", "position", "rotation", "scale", "active", "components", "objects"});
            children.push_back({child.RequiredText("name"), child.Vector("position", {}),
                                child.Vector("rotation", {}), child.Vector("scale", Platform::Vector3::One()),
                                child.Boolean("active", true), ReadObjectBuild(child, budget, depth + 1)});
        }
        // Children first, so an object's components can refer to the objects below it.
        return [components, children](Platform::SceneObject& object) {
            for (const Child& child : children) {
                Platform::SceneObject& made = object.scene().CreateObject(child.name, &object, child.active);
                made.transform().setLocalPosition(child.position);
                made.transform().setLocalEulerAngles(child.rotation);
                made.transform().setLocalScale(child.scale);
                child.build(made);
            }
            for (const ComponentBuilder& add : components) add(object);
        };
    }

    void ReadTemplates() {
        const YamlFields file = Open("templates.yaml", false);
        file.RejectUnknown({"templates"});
        for (const YamlFields& item : Items(file, "templates"))
            Recorded([&] {
                auto recipe = std::make_shared<Platform::Template>();
                recipe->name = item.RequiredText("name");
                const BadUntilRead mark(_faulty, "template:" + recipe->name);
                item.RejectUnknown(
                    {"name", "position", "rotation", "scale", "active", "components", "objects"});
                if (_pack.templates.contains(recipe->name))
                    item.Fail("name", "template '" + recipe->name + "' is defined twice");
                recipe->localPosition = item.Vector("position", {});
                recipe->localRotation = Platform::Quaternion::Euler(item.Vector("rotation", {}));
                recipe->localScale = item.Vector("scale", Platform::Vector3::One());
                recipe->active = item.Boolean("active", true);
                TemplateBudget budget{item, kMostPartsPerTemplate, _packPartsLeft};
                recipe->build = ReadObjectBuild(item, budget, 0);
                CheckBuilds(*recipe);
                _pack.templates[recipe->name] = recipe;
                mark.Read();
            });
    }

    // Builds the template once, inactive, in a scratch engine: every reference a
    // component makes into the tree is resolved now, so a bad one fails the load.
    static void CheckBuilds(const Platform::Template& recipe) {
        Platform::Engine scratch;
        scratch.log().setEchoToStderr(false);
        Platform::Template dryRun = recipe;
        dryRun.active = false;
        scratch.scene().Instantiate(dryRun);
    }

    void ReadContentMap() {
        const YamlFields file = Open("content-map.yaml", true);
        file.RejectUnknown({"entries"});
        auto& entries = _pack.contentMap.entries.emplace();
        for (const YamlFields& item : Items(file, "entries"))
            Recorded([&] {
                item.RejectUnknown({"referenceImageName", "template", "picture"});
                Calendar::AR::TrackedImageContentMap::Entry entry;
                entry.ReferenceImageName = item.RequiredText("referenceImageName");
                if (auto name = item.NullableText("template")) {
                    const auto found = _pack.templates.find(*name);
                    if (found == _pack.templates.end()) {
                        if (_faulty.contains("template:" + *name) || _faulty.contains("file:templates"))
                            throw AlreadyReported{};
                        item.Fail("template", "unknown template '" + *name + "'");
                    }
                    entry.ContentTemplate = found->second;
                }
                if (auto id = item.NullableText("picture")) {
                    const auto found = _pack.picturesById.find(*id);
                    if (found == _pack.picturesById.end()) {
                        if (_faulty.contains("picture:" + *id) || _faulty.contains("file:pictures"))
                            throw AlreadyReported{};
                        item.Fail("picture", "unknown picture '" + *id + "'");
                    }
                    entry.Picture = found->second;
                }
                entries.push_back(std::move(entry));
            });
    }

    void ReadOnboarding() {
        const YamlFields file = Open("onboarding.yaml", false);
        file.RejectUnknown({"pages"});
        bool linksSeen = false;
        for (const YamlFields& item : Items(file, "pages"))
            Recorded([&] {
                item.RejectUnknown({"name", "title", "text", "links"});
                OnboardingPage page{item.RequiredText("name"), item.Text("title"), item.Text("text"),
                                    item.Boolean("links", false)};
                if (page.links && std::exchange(linksSeen, true))
                    item.Fail("links", "only one page can be the links page");
                _pack.onboarding.push_back(std::move(page));
            });
    }

    void ReadCalendar() {
        const YamlFields file = Open("calendar.yaml", false);
        file.RejectUnknown({"pictures"});
        for (const YamlFields& item : Items(file, "pictures"))
            Recorded([&] {
                item.RejectUnknown({"id", "artist", "name", "picturePlace", "artistPhoto", "artistName",
                                    "pictureImage", "artistInstagram", "artistCity", "sex",
                                    "pictureDescription", "artistDescription"});
                const int id = item.Integer("id", -1);
                if (!item.Has("id")) item.Fail("id", "is required");
                if (_pack.calendar.Pictures.contains(id))
                    item.Fail("id", "id " + std::to_string(id) + " is defined twice");
                Calendar::CalendarManager::Picture record;
                record.artistInfo = ArtistRef(item, "artist", false);
                const YamlFields names = item.Mapping("name");
                for (const std::string& language : names.Keys())
                    record.name[language] = names.NullableText(language);
                record.picturePlace = item.Text("picturePlace");
                record.artistPhoto = Sprite(item, "artistPhoto");
                record.artistName = item.Text("artistName");
                record.pictureImage = Sprite(item, "pictureImage");
                record.artistInstagram = item.NullableText("artistInstagram");
                record.artistCity = item.Text("artistCity");
                record.sex = ParseEnum(item, "sex", Enums::Sex::Male, kSexes);
                record.pictureDescription = item.Text("pictureDescription");
                record.artistDescription = item.Text("artistDescription");
                _pack.calendar.Pictures[id] = std::move(record);
            });
    }

    void ReadLegacy() {
        _currentFile = (_pack.root / "menu.yaml").string();
        _pack.legacy = LegacyContentLoader().Load(_pack.root, _images);
    }

    // Runs one step of reading; a fault is kept and the reading goes on, so a
    // check reports every problem of the pack at once.
    template <class Step> void Recorded(Step step) {
        try {
            step();
        } catch (const ContentError& error) {
            _problems.push_back(error);
        } catch (const AlreadyReported&) {
            // The record it refers to failed, and that fault is reported already.
        } catch (const YAML::Exception& error) {
            // A shape the field readers do not expect (a list as a key, say).
            _problems.emplace_back(_currentFile, error.mark.line >= 0 ? error.mark.line + 1 : 0, "",
                                   error.msg);
        } catch (const std::exception& error) {
            // Whatever else reading met (a file system failure, say) is a fault of the pack too.
            _problems.emplace_back(_currentFile, 0, "", error.what());
        }
    }

    // The same for a whole file whose records others refer to.
    template <class Step> void RecordedFile(const std::string& records, Step step) {
        const std::size_t before = _problems.size();
        bool failed = false;
        try {
            step();
        } catch (const ContentError& error) {
            _problems.push_back(error);
            failed = true;
        } catch (const YAML::Exception& error) {
            _problems.emplace_back(_currentFile, error.mark.line >= 0 ? error.mark.line + 1 : 0, "",
                                   error.msg);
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
    const ComponentFactories& _factories;
    ImageCheck _images;
    std::vector<ContentError> _problems;
    std::set<std::string> _faulty; // artist ids, "picture:ID" and "template:NAME" whose reading failed
    int _packPartsLeft = kMostPartsPerPack;
    std::string _currentFile; // the file being read, for faults that do not name one
};

} // namespace

std::unique_ptr<ContentPack> ContentPackLoader::Load(const std::filesystem::path& folder,
                                                     ImageCheck images) const {
    if (std::error_code unreadable; !std::filesystem::is_directory(folder, unreadable))
        throw ContentError(folder.string(), 0, "", "is not a content pack folder");
    auto pack = std::make_unique<ContentPack>();
    pack->root = folder;
    PackReader reader(*pack, _factories, images);
    reader.Recorded([&] { reader.ReadIndex(); });
    reader.RecordedFile("artists", [&] { reader.ReadArtists(); });
    reader.RecordedFile("pictures", [&] { reader.ReadPictures(); });
    reader.Recorded([&] { reader.ReadTargets(); });
    reader.RecordedFile("templates", [&] { reader.ReadTemplates(); });
    reader.Recorded([&] { reader.ReadContentMap(); });
    reader.Recorded([&] { reader.ReadCalendar(); });
    reader.Recorded([&] { reader.ReadOnboarding(); });
    reader.Recorded([&] { reader.ReadLegacy(); });
    if (!reader.problems().empty()) throw ContentProblems(reader.problems());
    return pack;
}

std::filesystem::path DefaultContentFolder() {
    if (const char* configured = std::getenv("ZELVANE_CONTENT"); configured && *configured) return configured;
    // An installed program finds the pack installed beside it, wherever the install went.
    std::error_code failure;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (!failure) {
        auto installed = (program.parent_path() / ZELVANE_INSTALLED_CONTENT).lexically_normal();
        if (std::filesystem::is_regular_file(installed / "pack.yaml", failure)) return installed;
    }
    return ZELVANE_SOURCE_CONTENT;
}

} // namespace Zelvane::App
