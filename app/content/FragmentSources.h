#pragma once
// Where the fragments a pack's templates name would come from: the pack's videos/
// folder (what the embedded video store serves) or, when one is named, another
// video store, asked for each fragment the folder lacks.

#include <optional>
#include <string>
#include <vector>

#include "app/content/ContentError.h"
#include "app/content/ContentPack.h"

namespace Zelvane::App {

// A fault, naming the template's file, line and field, for each fragment found in neither.
std::vector<ContentError> MissingFragments(const ContentPack& pack,
                                           const std::optional<std::string>& videoStoreUrl);

} // namespace Zelvane::App
