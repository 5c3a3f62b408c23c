/*
 * Turns the value of a YAML field into the pack object it names. Find is driven by the C++ type
 * the field wants: one branch per type reads the name from the reader and returns a file-backed
 * asset, a shared material, a record or a table. A failed lookup ends either in the reader's Fail,
 * which reports it at the field, or in AlreadyReported when the fault behind it is known already.
 * Sprites read from files and materials are stored in the pack, so these methods change the pack
 * although they are const.
 */
#include "app/content/PackAssets.h"

#include "Materials/OcclusionMaskShader/DissolveShader.h"
#include "Scripts/CalendarFields.h"
#include "app/content/AudioFile.h"
#include "app/content/SpriteFile.h"
#include "app/content/YamlFieldReader.h"
#include "app/support/ClosestNames.h"
#include "platform/image/ImageDecoder.h"

namespace Zelvane::App {

namespace {

// The names a map knows, used as candidates for DidYouMean.
template <class Map> std::vector<std::string> Keys(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

// A whole pack file that a field names by its file name.
void ExpectFile(YamlFieldReader& reader, const char* file) {
    const std::string named = reader.Word();
    if (named != file) reader.Fail("'" + named + "' is no pack file of this kind (it takes " + file + ")");
}

} // namespace

// A pack may come without these tables. If their file failed while loading, the field is passed
// over with AlreadyReported; otherwise the field that needs them is at fault.
const LegacyContent& PackAssets::Legacy(YamlFieldReader& reader) const {
    if (!_pack.legacy) {
        if (Faulty("file:legacy")) throw AlreadyReported{};
        reader.Fail("the pack has no menu.yaml and poems.yaml");
    }
    return *_pack.legacy;
}

std::filesystem::path PackAssets::File(const std::string& relative, const char* kind,
                                       Platform::FieldReader& reader) const {
    // Folding the dots first means that looking at the first part is enough: "a/../b.png" becomes
    // "b.png" and passes, while "a/../../b.png" becomes "../b.png" and is refused. An absolute
    // path must be refused before the join below, because joining it would replace the root.
    const std::filesystem::path inside = std::filesystem::path(relative).lexically_normal();
    if (inside.is_absolute() || inside.empty() || *inside.begin() == "..")
        reader.Fail("'" + relative + "' lies outside the content pack");
    std::filesystem::path path = _pack.root / inside;
    if (!std::filesystem::is_regular_file(path))
        reader.Fail(std::string(kind) + " file '" + relative + "' not found");
    return path;
}

Platform::SpriteRef PackAssets::Sprite(const std::string& relative, Platform::FieldReader& reader) const {
    // The key is the path as written, not the folded one, so "a.png" and "./a.png" get an entry
    // each. A hit skips the file checks.
    if (auto found = _pack.sprites.find(relative); found != _pack.sprites.end()) return found->second;
    const std::filesystem::path path = File(relative, "image", reader);
    try {
        auto sprite = ReadSpriteFile(path, path.stem().string(), _images);
        _pack.sprites[relative] = sprite;
        return sprite;
    } catch (const Platform::ImageDecodeError& error) {
        reader.Fail("'" + relative + "' cannot be decoded: " + error.reason());
    }
}

// Nothing is stored in the pack here, so every mention of a sound goes through ReadAudioClipFile
// again. Whatever standard exception that throws becomes a fault of the field.
Platform::AudioClipRef PackAssets::Audio(const std::string& relative, Platform::FieldReader& reader) const {
    const std::filesystem::path path = File(relative, "audio", reader);
    try {
        return ReadAudioClipFile(path, path.stem().string());
    } catch (const std::exception& error) {
        reader.Fail("'" + relative + "' is " + error.what());
    }
}

// The any must hold exactly the type asked for, or an any_cast to that type will not match. Null
// gives an empty reference for sprites, sounds, artists, videos, templates and pictures; the
// material and table branches have no such case.
std::any PackAssets::Find(std::type_index type, YamlFieldReader& reader) const {
    using Platform::SpriteRef;
    if (type == typeid(SpriteRef)) {
        if (reader.IsNull()) return SpriteRef();
        // {name: NAME, size: [W, H]}: a picture without a file, drawn in its image's colour.
        if (reader.node().IsMap()) {
            const YamlFields fields(reader.node(), reader.file(), reader.path());
            fields.RejectUnknown({"name", "size"});
            // The size is plain numbers and looks nothing up, so an empty context is enough.
            static const AuthoringContext kNothingNamed;
            YamlFieldReader size(fields, "size", kNothingNamed, nullptr);
            const auto numbers =
                size.IsNull() ? std::vector<float>{0, 0} : size.Numbers(2, "[width, height]");
            // Each mention makes a new sprite, which is not kept in the pack. The casts drop
            // fractions, so [10.9, 20] becomes 10 by 20.
            return SpriteRef(std::make_shared<Platform::Sprite>(
                Platform::Sprite{fields.RequiredText("name"), "", static_cast<int>(numbers[0]),
                                 static_cast<int>(numbers[1])}));
        }
        return Sprite(reader.Word(), reader);
    }
    if (type == typeid(Platform::AudioClipRef)) {
        if (reader.IsNull()) return Platform::AudioClipRef();
        return Audio(reader.Word(), reader);
    }
    if (type == typeid(const Calendar::Data::Artist*)) {
        // The cast matters: a bare nullptr would be stored as std::nullptr_t instead of the
        // pointer type.
        if (reader.IsNull()) return static_cast<const Calendar::Data::Artist*>(nullptr);
        const std::string id = reader.Word();
        const auto found = _pack.artistsById.find(id);
        if (found == _pack.artistsById.end() && (Faulty(id) || Faulty("file:artists")))
            throw AlreadyReported{};
        // The line after this one dereferences found, so the code relies on Fail not returning.
        if (found == _pack.artistsById.end())
            reader.Fail("unknown artist '" + id + "'" + DidYouMean(id, Keys(_pack.artistsById)));
        return found->second;
    }
    if (type == typeid(Platform::VideoClipRef)) {
        if (reader.IsNull()) return Platform::VideoClipRef();
        // A file of the pack, as an image or a sound is: its player opens it as soon as it is given it.
        const std::string name = reader.Word();
        return Platform::VideoClipRef(std::make_shared<Platform::VideoClip>(
            Platform::VideoClip{name, File(name, "video", reader).string(), 0}));
    }
    if (type == typeid(Platform::MaterialRef)) {
        // Shared by every surface that names it, made on its first mention.
        auto& material = _pack.materials[reader.Word()];
        if (!material) {
            material = std::make_shared<Platform::Material>(reader.Word());
            material->setShader(OcclusionMask::kDissolveShader);
        }
        return material;
    }
    if (type == typeid(Platform::TemplateRef)) {
        if (reader.IsNull()) return Platform::TemplateRef();
        const std::string name = reader.Word();
        const auto found = _pack.templates.find(name);
        // A template that is missing because its own record or the whole file failed is passed
        // over quietly. Only a name with no such fault behind it is reported, with the closest
        // known names.
        if (found == _pack.templates.end() && (Faulty("template:" + name) || Faulty("file:templates")))
            throw AlreadyReported{};
        if (found == _pack.templates.end())
            reader.Fail("unknown template '" + name + "'" + DidYouMean(name, Keys(_pack.templates)));
        return Platform::TemplateRef(found->second);
    }
    if (type == typeid(const Calendar::Data::Picture*)) {
        if (reader.IsNull()) return static_cast<const Calendar::Data::Picture*>(nullptr);
        const std::string id = reader.Word();
        const auto found = _pack.picturesById.find(id);
        if (found == _pack.picturesById.end() && (Faulty("picture:" + id) || Faulty("file:pictures")))
            throw AlreadyReported{};
        if (found == _pack.picturesById.end())
            reader.Fail("unknown picture '" + id + "'" + DidYouMean(id, Keys(_pack.picturesById)));
        return found->second;
    }
    if (type == typeid(const Calendar::CalendarManager*)) {
        ExpectFile(reader, "calendar.yaml");
        // The pack is held by non-const reference, so the address alone would go into the any as a
        // non-const pointer. The cast adds the const of the type tested above.
        return static_cast<const Calendar::CalendarManager*>(&_pack.calendar);
    }
    if (type == typeid(Calendar::AR::TrackedImageContentMap*)) {
        ExpectFile(reader, "content-map.yaml");
        return &_pack.contentMap;
    }
    // The menu tables, portraits and poems are copied into the any. The calendar and the content
    // map above are pointers into the pack, which must outlive whatever keeps them.
    if (type == typeid(Calendar::MenuManagerTables)) {
        ExpectFile(reader, "menu.yaml");
        return Legacy(reader).menu;
    }
    if (type == typeid(std::vector<SpriteRef>)) {
        ExpectFile(reader, "menu.yaml");
        return Legacy(reader).portraits;
    }
    if (type == typeid(std::vector<std::string>)) {
        ExpectFile(reader, "poems.yaml");
        return Legacy(reader).poems;
    }
    reader.Fail("names an asset of a kind no pack holds");
}

} // namespace Zelvane::App
