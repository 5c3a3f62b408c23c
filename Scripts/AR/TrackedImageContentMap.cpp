#include "Scripts/AR/TrackedImageContentMap.h"

#include <algorithm>

namespace Zelvane::Calendar::AR {

namespace {
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
} // namespace

void TrackedImageContentMap::BuildLookup() {
    _templatesByName.emplace();
    if (!entries) return;
    for (const std::optional<Entry>& row : *entries) {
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
            picture = row->Picture;
            return true;
        }
    }
    return false;
}

} // namespace Zelvane::Calendar::AR
