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

// A path is the file system's bytes (UTF-8), not engine text. As text shown in a message its
// letters outside the code page become '?'; a name that is no UTF-8 is shown as it is.
std::string PathAsText(const std::string& path);
// A path as a file's own text holds it: in the code page where every letter has its byte
// there, else left as UTF-8, so that no name is lost.
std::string PathToFileText(const std::string& path);
// A path read from a file's own text: UTF-8 as it stands (plain ASCII included), anything
// else taken as the code page.
std::string PathFromFileText(const std::string& text);

}  // namespace platform
