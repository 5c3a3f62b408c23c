/*
 * Specialises the field table's ChoiceNames and AssetLabel templates for the calendar's types:
 * enums get lists pairing a text with a value, data types get a label for the expected kind and a
 * Name for one value. A specialisation must be declared before the first use that would
 * instantiate its template, so code that builds such fields has to include this header first.
 */
#pragma once
// How the calendar's data records are named in authored files: each field that
// holds one names it, and the loader finds it in the pack.

#include "Scripts/AR/TrackedImageContentMap.h"
#include "Scripts/CalendarManager.h"
#include "Scripts/Experimental/Artist.h"
#include "Scripts/Experimental/CalendarEnums.h"
#include "Scripts/Experimental/Picture.h"
#include "Scripts/MenuManagerTables.h"
#include "platform/core/FieldTable.h"

namespace Zelvane::Platform {

template <> struct ChoiceNames<Calendar::Data::Enums::Sex> {
    static const std::vector<std::pair<std::string_view, Calendar::Data::Enums::Sex>>& All() {
        using Sex = Calendar::Data::Enums::Sex;
        // Built on the first call and kept for the life of the program, so the returned reference
        // stays valid; the string views point at literals, which live just as long.
        static const std::vector<std::pair<std::string_view, Sex>> names = {
            {"Male", Sex::Male}, {"Female", Sex::Female}, {"Arist", Sex::Arist}};
        return names;
    }
};

template <> struct ChoiceNames<Calendar::Data::Enums::Month> {
    static const std::vector<std::pair<std::string_view, Calendar::Data::Enums::Month>>& All() {
        using Month = Calendar::Data::Enums::Month;
        // None has a text of its own, so it can be chosen by name like the twelve months.
        static const std::vector<std::pair<std::string_view, Month>> names = {
            {"None", Month::None},           {"January", Month::January}, {"February", Month::February},
            {"March", Month::March},         {"April", Month::April},     {"May", Month::May},
            {"June", Month::June},           {"July", Month::July},       {"August", Month::August},
            {"September", Month::September}, {"October", Month::October}, {"November", Month::November},
            {"December", Month::December}};
        return names;
    }
};

template <> struct AssetLabel<const Calendar::Data::Artist*> {
    static constexpr const char* kLabel = "artist (an id of artists.yaml)";
    // Reads through the pointer without a test, so the artist must not be null.
    static std::string Name(const Calendar::Data::Artist* artist) { return artist->FirstName; }
};

template <> struct AssetLabel<const Calendar::Data::Picture*> {
    static constexpr const char* kLabel = "picture (an id of pictures.yaml)";
    // The picture must not be null either. The quotes set the headline apart from the text around
    // it.
    static std::string Name(const Calendar::Data::Picture* picture) {
        return "\"" + picture->Headline + "\"";
    }
};
template <> struct AssetLabel<const Calendar::CalendarManager*> {
    static constexpr const char* kLabel = "the legacy table: calendar.yaml";
    // The argument is ignored, so even a null pointer gets this name.
    static std::string Name(const Calendar::CalendarManager*) { return "calendar.yaml"; }
};
template <> struct AssetLabel<Calendar::AR::TrackedImageContentMap*> {
    static constexpr const char* kLabel = "the content map: content-map.yaml";
    static std::string Name(const Calendar::AR::TrackedImageContentMap*) { return "content-map.yaml"; }
};
template <> struct AssetLabel<Calendar::MenuManagerTables> {
    static constexpr const char* kLabel = "the legacy menu's tables: menu.yaml";
    // The type here is the tables themselves, not a pointer, so no null can mean unset: an empty
    // titlesRu stands for that and gives "none".
    static std::string Name(const Calendar::MenuManagerTables& tables) {
        return tables.titlesRu.empty() ? "none" : "menu.yaml";
    }
};

} // namespace Zelvane::Platform
