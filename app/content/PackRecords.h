#pragma once
// The entries of the pack's data files, each kind as one table: what an entry may
// say, how each field is read and what `zelvane content fields` prints of it. The
// loader reads every entry through its table, so the two cannot disagree.

#include <functional>
#include <string>
#include <vector>

#include "Scripts/AR/TrackedImageContentMap.h"
#include "Scripts/CalendarManager.h"
#include "Scripts/Experimental/Artist.h"
#include "Scripts/Experimental/Picture.h"
#include "Scripts/Experimental/Target.h"
#include "app/content/AuthoredObject.h"
#include "platform/core/FieldTable.h"

namespace Zelvane::App {

// Entries as the files write them: the record and the id others name it by.
struct ArtistEntry : Calendar::Data::Artist {
    std::string id;
};
struct PictureEntry : Calendar::Data::Picture {
    std::string id;
};
struct TargetEntry : Calendar::Data::Target {
    float height = 0; // printed, in metres; 0 when not given
};
struct CalendarEntry : Calendar::CalendarManager::Picture {
    int id = 0;
};

const Platform::FieldTable<ArtistEntry>& ArtistFields();
const Platform::FieldTable<PictureEntry>& PictureFields();
const Platform::FieldTable<TargetEntry>& TargetFields();
const Platform::FieldTable<Calendar::AR::TrackedImageContentMap::Entry>& ContentMapFields();
const Platform::FieldTable<CalendarEntry>& CalendarFields();
// An object of a template or a scene: its name, placement and active flag.
const Platform::FieldTable<AuthoredObject>& ObjectFields();

// Every field of `table` the entry gives, in the table's order; the keys it does not know and the
// required ones it leaves out are faults naming the entry's file and line.
template <class T>
void ReadEntry(const Platform::FieldTable<T>& table, const YamlFields& entry, const AuthoringContext& context,
               T& target, std::initializer_list<const char*> otherKeys = {});

// What documentation prints of one field.
struct FieldDoc {
    std::string name;
    std::string type;
    std::string defaultValue;
    std::string range;
};

// A data file's entries, for documentation.
struct PackFileDoc {
    std::string file;    // "pictures.yaml"
    std::string where;   // "pictures: a list of", the entries' place in the file
    std::string summary; // one line
    std::vector<FieldDoc> fields;
};
std::vector<PackFileDoc> PackFileDocs(const Platform::TypeNamer& nameOf);

template <class T>
std::vector<FieldDoc> DocsOf(const Platform::FieldTable<T>& table, const Platform::TypeNamer& nameOf) {
    std::vector<FieldDoc> docs;
    for (const auto& field : table.fields())
        docs.push_back({field.name, field.type(nameOf), field.defaultValue, field.range.Text()});
    return docs;
}

} // namespace Zelvane::App
