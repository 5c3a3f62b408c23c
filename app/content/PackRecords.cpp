/*
 * Ties the keys of the pack's data files to members of C++ records and reads entries through these
 * ties. Each table is built on the first call of its function and shared from then on. ReadEntry
 * checks an entry's keys against a table, then lets each field found write into the target, while
 * PackFileDocs takes its field lists from the same tables. The order of the Add calls is therefore
 * also the order in which fields are read and documented.
 */
#include "app/content/PackRecords.h"

#include <algorithm>

#include "Scripts/CalendarFields.h"
#include "app/content/YamlFieldReader.h"
#include "app/support/ClosestNames.h"

namespace Zelvane::App {

using Calendar::Data::Enums;
using Platform::FieldRange;
using Platform::TableField;

namespace {

// Each key of socialMedia with the enum value it fills. The same six names stand again in the type
// text and the RejectUnknown call of ArtistFields, so a new network must be added in all three
// places: without the last, its key would be refused.
const std::vector<std::pair<const char*, Enums::SocialMedia>> kNetworks = {
    {"Instagram", Enums::SocialMedia::Instagram},   {"Vk", Enums::SocialMedia::Vk},
    {"Facebook", Enums::SocialMedia::Facebook},     {"Twitter", Enums::SocialMedia::Twitter},
    {"Deviantart", Enums::SocialMedia::Deviantart}, {"Artstation", Enums::SocialMedia::Artstation}};

// A mapping field's entries, read by `read` from the pack file's own mapping.
template <class T>
TableField<T> MappingField(std::string name, std::string type,
                           std::function<void(T&, const YamlFields& mapping)> read) {
    // TableField is filled by position here, so these values must keep the order of its members.
    // The type text is fixed and ignores the namer.
    return {std::move(name),
            [type = std::move(type)](const Platform::TypeNamer&) { return type; },
            "{}",
            {},
            [read = std::move(read)](T& target, Platform::FieldReader& reader) {
                // The cast holds because ReadEntry reads these tables with a YamlFieldReader.
                // Passing another kind of reader would be undefined behaviour.
                auto& yaml = static_cast<YamlFieldReader&>(reader);
                if (!yaml.IsNull() && !yaml.node().IsMap()) yaml.Fail("must be a mapping");
                // Null is turned into an empty mapping, so `read` gets a mapping in either case
                // and need not test for null.
                read(target, YamlFields(yaml.IsNull() ? YAML::Node(YAML::NodeType::Map) : yaml.node(),
                                        yaml.file(), yaml.path()));
            },
            {},
            false,
            false};
}

} // namespace

// The lambda finishes the table before the static is set, and the language runs it once even when
// several threads call. The returned reference stays valid between calls, so callers need no copy.
// The other tables below are built the same way.
const Platform::FieldTable<ArtistEntry>& ArtistFields() {
    static const auto table = [] {
        Platform::FieldTable<ArtistEntry> made;
        made.Add("id", &ArtistEntry::id)
            .Required()
            .Add("firstName", &Calendar::Data::Artist::FirstName)
            .Required()
            .Add("lastName", &Calendar::Data::Artist::LastName)
            .Add("city", &Calendar::Data::Artist::City)
            .Add("sex", &Calendar::Data::Artist::Sex)
            .Add("photo", &Calendar::Data::Artist::Photo);
        // Added between two runs of Add so that socialMedia keeps its place before description.
        made.AddField(MappingField<ArtistEntry>(
            "socialMedia",
            "mapping of Instagram, Vk, Facebook, Twitter, Deviantart, Artstation to a URL or null",
            [](ArtistEntry& artist, const YamlFields& links) {
                // Only networks present in the mapping are written: {Vk: null} assigns Vk alone,
                // and {} assigns nothing.
                for (const auto& [network, value] : kNetworks)
                    if (links.Has(network)) artist.SocialMedia[value] = links.NullableText(network);
                links.RejectUnknown({"Instagram", "Vk", "Facebook", "Twitter", "Deviantart", "Artstation"});
            }));
        made.Add("description", &Calendar::Data::Artist::Description);
        return made;
    }();
    return table;
}

// The id belongs to PictureEntry and the other members to the Picture it derives from, so one
// table fills both parts of the entry.
const Platform::FieldTable<PictureEntry>& PictureFields() {
    static const auto table = [] {
        using Calendar::Data::Picture;
        Platform::FieldTable<PictureEntry> made;
        made.Add("id", &PictureEntry::id)
            .Required()
            .Add("artist", &Picture::Artist)
            .Required()
            .Add("headline", &Picture::Headline)
            .Add("place", &Picture::Place)
            .Add("description", &Picture::Description)
            .Add("year", &Picture::Year)
            .Add("month", &Picture::Month)
            .Add("image", &Picture::Image)
            .Add("hideInfo", &Picture::hideInfo)
            .Add("video", &Picture::VideoClip)
            .Add("audio", &Picture::AudioClip);
        return made;
    }();
    return table;
}

const Platform::FieldTable<TargetEntry>& TargetFields() {
    static const auto table = [] {
        using Calendar::Data::Target;
        // An entry without a height keeps the 0 that TargetEntry starts with. The range admits
        // only written values above 0, so the two cases stay apart.
        Platform::FieldTable<TargetEntry> made;
        made.Add("name", &Target::TargetName)
            .Required()
            .Add("image", &Target::Image)
            .Add("size", &Target::TargetSize, FieldRange::Above(0).Because("the printed width in metres"))
            .Add("height", &TargetEntry::height,
                 FieldRange::Above(0).Because("the printed height in metres"));
        return made;
    }();
    return table;
}

// Only the image name is required. An entry may leave out template or picture, and the matching
// member then keeps the value it had before reading.
const Platform::FieldTable<Calendar::AR::TrackedImageContentMap::Entry>& ContentMapFields() {
    static const auto table = [] {
        using Entry = Calendar::AR::TrackedImageContentMap::Entry;
        Platform::FieldTable<Entry> made;
        made.Add("referenceImageName", &Entry::ReferenceImageName)
            .Required()
            .Add("template", &Entry::ContentTemplate)
            .Add("picture", &Entry::Picture);
        return made;
    }();
    return table;
}

const Platform::FieldTable<CalendarEntry>& CalendarFields() {
    static const auto table = [] {
        using Record = Calendar::CalendarManager::Picture;
        Platform::FieldTable<CalendarEntry> made;
        made.Add("id", &CalendarEntry::id).Required().Add("artist", &Record::artistInfo);
        made.AddField(
            MappingField<CalendarEntry>("name", "mapping of a language key (ru, eng, ...) to a title or null",
                                        [](CalendarEntry& record, const YamlFields& names) {
                                            // The languages are an open set, unlike the networks
                                            // of an artist: whichever keys the mapping has are
                                            // stored, so {ru: A, eng: null} writes two entries.
                                            for (const std::string& language : names.Keys())
                                                record.name[language] = names.NullableText(language);
                                        }));
        made.Add("picturePlace", &Record::picturePlace)
            .Add("artistPhoto", &Record::artistPhoto)
            .Add("artistName", &Record::artistName)
            .Add("pictureImage", &Record::pictureImage)
            .Add("artistInstagram", &Record::artistInstagram)
            .Add("artistCity", &Record::artistCity)
            .Add("sex", &Record::sex)
            .Add("pictureDescription", &Record::pictureDescription)
            .Add("artistDescription", &Record::artistDescription);
        return made;
    }();
    return table;
}

// The keys components and objects are not in this table. Reading an object that has them needs
// both names in the otherKeys of ReadEntry, or they are refused as unknown.
const Platform::FieldTable<AuthoredObject>& ObjectFields() {
    static const auto table = [] {
        Platform::FieldTable<AuthoredObject> made;
        made.Add("name", &AuthoredObject::name)
            .Required()
            .Add("position", &AuthoredObject::position)
            .Add("rotation", &AuthoredObject::rotation)
            .Add("scale", &AuthoredObject::scale)
            .Add("active", &AuthoredObject::active);
        return made;
    }();
    return table;
}

template <class T>
void ReadEntry(const Platform::FieldTable<T>& table, const YamlFields& entry, const AuthoringContext& context,
               T& target, std::initializer_list<const char*> otherKeys) {
    // Names in otherKeys are accepted but not read here; the caller has to read them itself.
    std::vector<std::string> known(otherKeys.begin(), otherKeys.end());
    for (const auto& field : table.fields()) known.push_back(field.name);
    // The keys are checked before a field is read, so a misspelling is reported while the target
    // is still untouched. With ObjectFields, {name: a, scael: 2} fails at scael before name is
    // stored.
    for (const std::string& key : entry.Keys())
        if (std::find(known.begin(), known.end(), key) == known.end())
            entry.Fail(key, UnknownField(key, known));
    // Fields left out are not touched, so the target's own defaults stand. A missing required
    // field is noticed only at its turn, when earlier fields may already be written; a target
    // whose read failed can be half filled.
    for (const auto& field : table.fields()) {
        if (entry.Has(field.name)) {
            YamlFieldReader reader(entry, field.name, context, nullptr);
            field.read(target, reader);
        } else if (field.required) {
            entry.Fail(field.name, "is required");
        }
    }
}

// The body of ReadEntry is in this source file and not in the header, so each entry type used
// elsewhere needs its instantiation here. A new type without one would compile against the header
// but fail to link.
template void ReadEntry(const Platform::FieldTable<ArtistEntry>&, const YamlFields&, const AuthoringContext&,
                        ArtistEntry&, std::initializer_list<const char*>);
template void ReadEntry(const Platform::FieldTable<PictureEntry>&, const YamlFields&, const AuthoringContext&,
                        PictureEntry&, std::initializer_list<const char*>);
template void ReadEntry(const Platform::FieldTable<TargetEntry>&, const YamlFields&, const AuthoringContext&,
                        TargetEntry&, std::initializer_list<const char*>);
template void ReadEntry(const Platform::FieldTable<Calendar::AR::TrackedImageContentMap::Entry>&,
                        const YamlFields&, const AuthoringContext&,
                        Calendar::AR::TrackedImageContentMap::Entry&, std::initializer_list<const char*>);
template void ReadEntry(const Platform::FieldTable<CalendarEntry>&, const YamlFields&,
                        const AuthoringContext&, CalendarEntry&, std::initializer_list<const char*>);
template void ReadEntry(const Platform::FieldTable<AuthoredObject>&, const YamlFields&,
                        const AuthoringContext&, AuthoredObject&, std::initializer_list<const char*>);

std::vector<PackFileDoc> PackFileDocs(const Platform::TypeNamer& nameOf) {
    // ObjectFields does not know components and objects, so their docs are added by hand. The
    // finished list serves both templates and scenes, whose objects are written alike.
    std::vector<FieldDoc> object = DocsOf(ObjectFields(), nameOf);
    object.push_back({"components", "list of components: each a `type` and that type's fields", "[]", ""});
    object.push_back({"objects", "list of objects below this one, written the same way", "[]", ""});
    // The file names, places and summaries are plain text that must be kept in step with the
    // loader by hand; only the field lists come from the tables.
    return {
        {"artists.yaml", "artists: a list of", "the calendar's artists", DocsOf(ArtistFields(), nameOf)},
        {"pictures.yaml", "pictures: a list of", "the calendar's pictures", DocsOf(PictureFields(), nameOf)},
        {"targets.yaml", "targets: a list of", "the printed pages the camera recognises (size in metres)",
         DocsOf(TargetFields(), nameOf)},
        {"content-map.yaml", "entries: a list of",
         "which content a recognised page shows and which picture it names",
         DocsOf(ContentMapFields(), nameOf)},
        {"calendar.yaml", "pictures: a list of", "the legacy table of pictures by number (optional)",
         DocsOf(CalendarFields(), nameOf)},
        {"templates.yaml", "templates: a list of", "content placed on a recognised page: an object tree",
         object},
        {"scenes/*.yaml", "objects: a list of",
         "a scene (name: its name; templates: as templates.yaml; objects: the top-level objects)", object},
    };
}

} // namespace Zelvane::App
