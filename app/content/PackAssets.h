#pragma once
// The assets of a content pack as authored fields name them: files inside the
// pack (images decoded whole once, sounds), shared materials, templates, the
// data records and tables. Each lookup fails through the reader of the field that
// names it, so a fault names the file, line and field.

#include <any>
#include <filesystem>
#include <functional>
#include <string>
#include <typeindex>

#include "app/content/ContentPack.h"
#include "app/content/SpriteFile.h"
#include "platform/core/FieldTable.h"

namespace Zelvane::App {

class YamlFieldReader;

// A reference to a record whose own fault was reported: what refers to it is skipped quietly.
struct AlreadyReported {};

class PackAssets {
public:
    // `faulty` tells, while a pack loads, which records failed ("picture:ID", "template:NAME", "text:KEY",
    // "file:pictures", "file:templates", "file:legacy"): a field naming one throws AlreadyReported.
    // `images`: how much of an image file is read when it is first named (SpriteFile.h).
    explicit PackAssets(ContentPack& pack, std::function<bool(const std::string& record)> faulty = {},
                        ImageCheck images = ImageCheck::Header)
        : _pack(pack), _faulty(std::move(faulty)), _images(images) {}

    // A file of the pack that `relative` names, checked to lie inside the pack and to exist.
    std::filesystem::path File(const std::string& relative, const char* kind,
                               Platform::FieldReader& reader) const;
    // Decoded once and kept in the pack.
    Platform::SpriteRef Sprite(const std::string& relative, Platform::FieldReader& reader) const;
    Platform::AudioClipRef Audio(const std::string& relative, Platform::FieldReader& reader) const;

    // Whatever asset of C++ type `type` the reader's value names.
    std::any Find(std::type_index type, YamlFieldReader& reader) const;

private:
    bool Faulty(const std::string& record) const { return _faulty && _faulty(record); }
    const LegacyContent& Legacy(YamlFieldReader& reader) const;

    ContentPack& _pack;
    std::function<bool(const std::string&)> _faulty;
    ImageCheck _images;
};

} // namespace Zelvane::App
