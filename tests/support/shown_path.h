// A path as the program's messages hold it, worked out for the letters the tests' names use:
// ASCII as it is, the Latin-1 letters of UTF-8's two-byte C3 form (é, ô, ø) as their
// Windows-1252 byte, and a Cyrillic letter (lead byte D0 or D1), which the code page lacks,
// as the mark 0x1A and its two UTF-8 bytes, which the message box shows as the letter.
#pragma once

#include <string>

namespace testsupport {

inline std::string ShownInMessage(const std::string& utf8)
{
    std::string shown;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if ((b == 0xD0 || b == 0xD1) && i + 1 < utf8.size()) {
            shown += '\x1A';
            shown += utf8.substr(i, 2);
            ++i;
        } else if (b == 0xC3 && i + 1 < utf8.size()) {
            shown += static_cast<char>(0x40 + static_cast<unsigned char>(utf8[++i]));
        } else {
            shown += utf8[i];
        }
    }
    return shown;
}

}  // namespace testsupport
