#pragma once
// Authored table from a reference image name to the content template placed on
// that picture and the Picture record that describes it. Names match exactly.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Experimental/Picture.h"
#include "platform/ar/TrackingState.h"
#include "platform/core/Template.h"

namespace Zelvane::Calendar::AR {

class TrackedImageContentMap {
public:
    struct Entry {
        std::string ReferenceImageName;
        Platform::TemplateRef ContentTemplate;  // may be empty
        const Data::Picture* Picture = nullptr; // may be empty
    };

    // Authored rows in order; absent when the table was never filled. Null rows are skipped.
    std::optional<std::vector<std::optional<Entry>>> entries;

    // The template of the last usable row of that name; built into a lookup once.
    bool TryGetContentTemplate(const Platform::AR::ReferenceImage& referenceImage,
                               Platform::TemplateRef& contentTemplate);
    // The Picture of the first row of that name, read from the live rows.
    bool TryGetPicture(const Platform::AR::ReferenceImage& referenceImage,
                       const Data::Picture*& picture) const;

private:
    void BuildLookup();
    std::optional<std::map<std::string, Platform::TemplateRef, std::less<>>> _templatesByName;
};

} // namespace Zelvane::Calendar::AR
