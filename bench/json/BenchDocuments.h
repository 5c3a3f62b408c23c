#pragma once

// The in-memory documents every parser reads in the benchmark. All are standard
// json that also lies within the reader's dialect, so every peer reads the same
// bytes: no carriage returns, 32-bit integers, raw strings (some with escapes).

#include <string>

namespace Zelvane::Json::Bench {

// A configuration service reply of about 1 KB.
std::string ConfigurationReply();

// Records of objects, arrays, strings (some with backslash escapes), integers,
// floats, true, false and null, indented, until the text reaches targetBytes.
std::string GeneratedDocument(std::size_t targetBytes);

// The contents of a file of the benchmark's data folder.
std::string DataFile(const std::string& name);

} // namespace Zelvane::Json::Bench
