/*
 * Answers two questions about a reference image from the same authored rows: which template to
 * place and which Picture describes it. Templates come from a map built on the first request,
 * pictures from a scan of the rows on each call. Rows edited after that first request therefore
 * change the pictures found but not the templates.
 */
#include "Scripts/AR/TrackedImageContentMap.h"

#include <cstdint>

namespace Zelvane::Calendar::AR {

namespace {

// The code points with Unicode's White_Space property. The zero width space U+200B is not among
// them.
bool IsWhiteSpace(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// True when the UTF-8 text holds only Unicode white space (or nothing).
bool IsBlank(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The sequence length is read from the lead byte's high bits: 0xC2 >> 5 is 0x6, so two
        // bytes. A stray continuation byte gives 0, and malformed or cut-off text counts as not
        // blank.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The mask keeps the lead byte's payload bits, 0x1F for two bytes. For C2 A0 that leaves
        // 0x02, and the next byte makes it 0xA0, the no-break space.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (!IsWhiteSpace(code)) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

} // namespace

void TrackedImageContentMap::BuildLookup() {
    // Created even when there are no rows, so an empty table also counts as built and is not built
    // again.
    _templatesByName.emplace();
    if (!entries) return;
    for (const std::optional<Entry>& row : *entries) {
        // Rows without a template are passed over, so they do not wipe out an earlier row of the
        // same name that has one.
        if (!row || !row->ContentTemplate || row->ReferenceImageName.empty()) continue;
        (*_templatesByName)[row->ReferenceImageName] = row->ContentTemplate;
    }
}

bool TrackedImageContentMap::TryGetContentTemplate(const Platform::AR::ReferenceImage& referenceImage,
                                                   Platform::TemplateRef& contentTemplate) {
    if (!_templatesByName) BuildLookup();
    contentTemplate = nullptr;
    if (!referenceImage.name) return false;
    const auto found = _templatesByName->find(*referenceImage.name);
    if (found == _templatesByName->end()) return false;
    contentTemplate = found->second;
    return true;
}

bool TrackedImageContentMap::TryGetPicture(const Platform::AR::ReferenceImage& referenceImage,
                                           const Data::Picture*& picture) const {
    picture = nullptr;
    if (!referenceImage.name || IsBlank(*referenceImage.name) || !entries) return false;
    for (const std::optional<Entry>& row : *entries) {
        if (row && row->ReferenceImageName == *referenceImage.name) {
            // May be null: the first row of the name ends the search even without a Picture, so
            // callers must check the pointer as well as the result.
            picture = row->Picture;
            return true;
        }
    }
    return false;
}

} // namespace Zelvane::Calendar::AR
