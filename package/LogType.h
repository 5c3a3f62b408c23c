#pragma once

namespace Zelvane::Package {

// The level of a package log entry, numbered as the engine console numbers them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

} // namespace Zelvane::Package
