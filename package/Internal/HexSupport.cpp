/*
 * Turns a number from 0 to 15 into its upper-case hexadecimal digit by table lookup, so 10 gives
 * 'A'; other values raise.
 */
#include "package/Internal/HexSupport.h"

#include <string>

#include "platform/core/Errors.h"
#include "platform/stack/StackRecord.h"

namespace Zelvane::Package::Internal {

char HexSupport::ValueToHex(int value) {
    if (value < 0 || value >= static_cast<int>(Symbols.size()))
        Platform::Raise(Platform::ArgumentOutOfRangeException("value", std::to_string(value)));
    return Symbols[static_cast<std::size_t>(value)];
}

} // namespace Zelvane::Package::Internal
