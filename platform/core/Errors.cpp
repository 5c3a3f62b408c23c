/*
 * Builds the missing-key text by quoting the key as given, unescaped.
 */
#include "platform/core/Errors.h"

namespace Zelvane::Platform {

std::string KeyNotFoundMessage(const std::string& key) {
    return "The given key '" + key + "' was not present in the dictionary.";
}

} // namespace Zelvane::Platform
