#pragma once
// The legacy menu's own texts for pictures 1 to 33, element k − 1 for picture k.
// Authored content: the scene builder fills it from the content pack.

#include <string>
#include <vector>

namespace Zelvane::Calendar {

struct MenuManagerTables {
    static constexpr int kPictures = 33;  // titles and author names
    static constexpr int kDescribed = 24; // descriptions, biographies and links

    std::vector<std::string> titlesRu, titlesEng;           // kPictures rows
    std::vector<std::string> authorNamesRu, authorNamesEng; // kPictures rows
    std::vector<std::string> descriptionsRu;                // kDescribed rows, Russian only
    std::vector<std::string> biographiesRu;                 // kDescribed rows, Russian only
    std::vector<std::string> links;                         // kDescribed rows
};

} // namespace Zelvane::Calendar
