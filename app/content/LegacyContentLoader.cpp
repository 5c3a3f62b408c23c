/*
 * Turns menu.yaml and poems.yaml into tables indexed by number, and checks the menu's asset
 * pictures. Load decides whether there is legacy content at all, then lets one LegacyReader fill a
 * LegacyContent in turn. Both tables are read the same way: size the rows, place each item by its
 * number, then demand that no number is missing. The first fault ends the load with an exception,
 * so a partly filled result is not returned.
 */
#include "app/content/LegacyContentLoader.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "app/content/SpriteFile.h"
#include "app/content/YamlFields.h"
#include "platform/image/ImageDecoder.h"

namespace Zelvane::App {

namespace {

using Tables = Calendar::MenuManagerTables;

constexpr const char* kMenuFile = "menu.yaml";
constexpr const char* kPoemsFile = "poems.yaml";

// Block scalars keep their final line break; a label must not show it.
std::string WithoutTrailingBreaks(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Splits at each line break and keeps empty lines, so "a\n\nb" gives "a", "" and "b". The last
// piece is added even when empty, so the result has at least one element and callers may use
// back().
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// A carriage return counts as blank, so the empty line of a file with Windows line ends is
// recognised.
bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

class LegacyReader {
public:
    LegacyReader(std::filesystem::path root, ImageCheck images) : _root(std::move(root)), _images(images) {}

    // An empty file parses as null and is replaced by an empty mapping, so it goes through the
    // same field checks as other files. A list or plain text at the top level is refused.
    YamlFields Open(const char* fileName) const {
        const std::string display = (_root / fileName).string();
        YAML::Node document = LoadYamlFile(display, display);
        if (document.IsNull()) document = YAML::Node(YAML::NodeType::Map);
        YamlFields fields(document, display);
        if (!document.IsMap()) throw ContentError(display, fields.line(), "", "must be a mapping of fields");
        return fields;
    }

    void ReadMenu(LegacyContent& content) {
        const YamlFields file = Open(kMenuFile);
        file.RejectUnknown({"pictures"});

        Tables& menu = content.menu;
        // The rows exist before an item is read because items may come in any order and are
        // written by index. Texts kept for the described pictures alone get the shorter length
        // kDescribed.
        for (auto* table : {&menu.titlesRu, &menu.titlesEng, &menu.authorNamesRu, &menu.authorNamesEng})
            table->assign(Tables::kPictures, {});
        for (auto* table : {&menu.descriptionsRu, &menu.biographiesRu, &menu.links})
            table->assign(Tables::kDescribed, {});
        content.portraits.assign(Tables::kPictures, nullptr);

        std::set<int> seen;
        for (const YamlFields& item : file.Sequence("pictures")) {
            item.RejectUnknown({"number", "title", "author", "portrait", "description", "biography", "link"});
            // Number has to run before row is computed: it guarantees 1 to kPictures, so row stays
            // within the tables. Picture 1 goes to row 0.
            const int number = Number(item, Tables::kPictures, seen);
            const std::size_t row = static_cast<std::size_t>(number - 1);
            const auto [titleRu, titleEng] = BothLanguages(item, "title");
            menu.titlesRu[row] = titleRu;
            menu.titlesEng[row] = titleEng;
            const auto [authorRu, authorEng] = BothLanguages(item, "author");
            menu.authorNamesRu[row] = authorRu;
            menu.authorNamesEng[row] = authorEng;
            content.portraits[row] = Sprite(item, "portrait");
            // The last described number writes row kDescribed - 1, the end of the shorter tables;
            // a higher number must not reach these writes.
            if (number <= Tables::kDescribed) {
                menu.descriptionsRu[row] = WithoutTrailingBreaks(item.RequiredText("description"));
                menu.biographiesRu[row] = WithoutTrailingBreaks(item.RequiredText("biography"));
                menu.links[row] = Link(item);
            } else {
                // The menu shows nothing for these; an authored text would be silently lost.
                for (const char* field : {"description", "biography", "link"})
                    if (item.Has(field))
                        item.Fail(field,
                                  "only pictures 1 to " + std::to_string(Tables::kDescribed) + " have one");
            }
        }
        // Out-of-range and repeated numbers were refused above, so once this passes each row has
        // been filled exactly once.
        RequireAll(file, "pictures", Tables::kPictures, seen, "picture");
    }

    // Fills the poems by number as ReadMenu does its rows, and also checks the shape of each text,
    // which is stored whole, with the poet's name in it.
    void ReadPoems(LegacyContent& content) {
        const YamlFields file = Open(kPoemsFile);
        file.RejectUnknown({"poems"});
        content.poems.assign(LegacyContent::kPoems, {});
        std::set<int> seen;
        for (const YamlFields& item : file.Sequence("poems")) {
            item.RejectUnknown({"number", "text"});
            const int number = Number(item, LegacyContent::kPoems, seen);
            const std::string text = WithoutTrailingBreaks(item.RequiredText("text"));
            const std::vector<std::string> lines = Lines(text);
            // Verse lines, an empty line, the poet's name.
            const std::size_t verses = lines.size() < 2 ? 0 : lines.size() - 2;
            bool shaped = verses >= 3 && verses <= 5 && IsBlank(lines[verses]) && !IsBlank(lines.back());
            for (std::size_t k = 0; shaped && k < verses; ++k) shaped = !IsBlank(lines[k]);
            if (!shaped)
                item.Fail("text", "must be three to five verse lines, an empty line and the poet's name");
            content.poems[static_cast<std::size_t>(number - 1)] = text;
        }
        RequireAll(file, "poems", LegacyContent::kPoems, seen, "poem");
    }

    // The menu fetches its pictures from the assets folder by name while it runs: a file
    // there that is no image (or, for a check, a damaged one) is a fault of the pack, found now.
    void CheckAssetPictures() const {
        // With the error_code overloads a missing assets folder simply ends the loop, without a
        // fault.
        std::error_code failed;
        for (std::filesystem::directory_iterator entry(_root / "assets", failed);
             !failed && entry != std::filesystem::directory_iterator(); entry.increment(failed)) {
            // Only names made of m, digits and .jpg are checked, such as m12.jpg. The minimum of
            // six characters demands at least one digit; "m.jpg" has five and is skipped.
            const std::string name = entry->path().filename().string();
            if (name.size() < 6 || !name.starts_with('m') || !name.ends_with(".jpg") ||
                !std::all_of(name.begin() + 1, name.end() - 4,
                             [](unsigned char c) { return std::isdigit(c); }))
                continue;
            // The decoded sprite is dropped: only whether decoding succeeds matters here.
            try {
                ReadSpriteFile(entry->path(), name, _images);
            } catch (const Platform::ImageDecodeError& error) {
                throw ContentError(entry->path().string(), 0, "", "cannot be decoded: " + error.reason());
            }
        }
    }

private:
    // Returns a number from 1 to last that this table has not had before, and records it in seen.
    // Callers index with the result minus one, which relies on Fail not returning.
    static int Number(const YamlFields& item, int last, std::set<int>& seen) {
        if (!item.Has("number")) item.Fail("number", "is required");
        const int number = item.Integer("number", 0);
        if (number < 1 || number > last)
            item.Fail("number", std::to_string(number) + " is not between 1 and " + std::to_string(last));
        if (!seen.insert(number).second) item.Fail("number", std::to_string(number) + " is given twice");
        return number;
    }

    // Returns the Russian text first, then the English; callers unpack the pair in that order.
    static std::pair<std::string, std::string> BothLanguages(const YamlFields& item,
                                                             const std::string& field) {
        if (!item.Has(field)) item.Fail(field, "is required");
        const YamlFields texts = item.Mapping(field);
        texts.RejectUnknown({"ru", "eng"});
        return {texts.RequiredText("ru"), texts.RequiredText("eng")};
    }

    static std::string Link(const YamlFields& item) {
        std::string link = item.RequiredText("link");
        if (!link.starts_with("https://") && !link.starts_with("http://"))
            item.Fail("link", "'" + link + "' is not an http or https address");
        return link;
    }

    // Reports the lowest absent number: with 1, 2 and 4 seen, the fault names 3.
    static void RequireAll(const YamlFields& file, const char* field, int last, const std::set<int>& seen,
                           const char* what) {
        for (int number = 1; number <= last; ++number)
            if (!seen.contains(number))
                file.Fail(field, std::string(what) + " " + std::to_string(number) + " is missing");
    }

    // Resolves a path relative to the pack folder and returns its sprite, reading each file once.
    // The path is normalised before the checks, so "a/../../b.png" becomes "../b.png" and is
    // refused, while "a/../b.png" becomes "b.png" and shares that file's cache entry.
    Platform::SpriteRef Sprite(const YamlFields& item, const std::string& field) {
        const std::string relative = item.RequiredText(field);
        const std::filesystem::path inside = std::filesystem::path(relative).lexically_normal();
        if (inside.is_absolute() || inside.empty() || *inside.begin() == "..")
            item.Fail(field, "'" + relative + "' lies outside the content pack");
        if (auto found = _sprites.find(inside.string()); found != _sprites.end()) return found->second;
        const std::filesystem::path path = _root / inside;
        if (!std::filesystem::is_regular_file(path))
            item.Fail(field, "image file '" + relative + "' not found");
        try {
            auto sprite = ReadSpriteFile(path, inside.stem().string(), _images);
            // Stored only after a successful read, so the cache holds no entry for a file that
            // failed to decode.
            _sprites[inside.string()] = sprite;
            return sprite;
        } catch (const Platform::ImageDecodeError& error) {
            item.Fail(field, "'" + relative + "' cannot be decoded: " + error.reason());
        }
    }

    std::filesystem::path _root;
    ImageCheck _images;
    std::map<std::string, Platform::SpriteRef> _sprites; // one sprite per file, shared by its pictures
};

} // namespace

std::optional<LegacyContent> LegacyContentLoader::Load(const std::filesystem::path& folder,
                                                       ImageCheck images) const {
    // The error_code overloads report a file that cannot be examined as absent instead of
    // throwing.
    std::error_code missing;
    const bool hasMenu = std::filesystem::exists(folder / kMenuFile, missing);
    const bool hasPoems = std::filesystem::exists(folder / kPoemsFile, missing);
    if (!hasMenu && !hasPoems) return std::nullopt;
    if (!hasMenu || !hasPoems) {
        const char* missing = hasMenu ? kPoemsFile : kMenuFile;
        throw ContentError(
            (folder / missing).string(), 0, "",
            "is missing from the content pack: the legacy screens need menu.yaml and poems.yaml");
    }
    LegacyContent content;
    // One reader serves all three steps; menu faults therefore surface before poem faults, and
    // those before asset faults.
    LegacyReader reader(folder, images);
    reader.ReadMenu(content);
    reader.ReadPoems(content);
    reader.CheckAssetPictures();
    return content;
}

} // namespace Zelvane::App
