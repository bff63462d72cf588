// Conversion between the system's 8-bit code page (Windows-1252), in which the engine
// keeps all text, and UTF-8. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, undefined in the
// code page, map to the control characters of the same value so nothing is lost.
#pragma once

#include <string>

namespace platform {

std::string Cp1252ToUtf8(const std::string& text);
// Characters outside the code page become '?'.
std::string Utf8ToCp1252(const std::string& text);
// The same, but false at the first character outside the code page or broken sequence,
// with its bytes in refused.
bool Utf8ToCp1252Exact(const std::string& text, std::string& out, std::string& refused);

}  // namespace platform
