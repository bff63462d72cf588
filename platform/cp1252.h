// Conversion between the system's 8-bit code page (Windows-1252), in which the engine
// keeps all text, and UTF-8. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, undefined in the
// code page, map to the control characters of the same value so nothing is lost.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

std::string Cp1252ToUtf8(const std::string& text);
// Characters outside the code page become '?'.
std::string Utf8ToCp1252(const std::string& text);
// The same, but false at the first character outside the code page or broken sequence,
// with its bytes in refused.
bool Utf8ToCp1252Exact(const std::string& text, std::string& out, std::string& refused);

// Engine text (a name typed, read as text, sent in a frame) as a part of a path: the same
// letters in the file system's UTF-8, so the file carries the name the user sees.
std::string TextAsPath(const std::string& text);
// A UTF-8 name cut to at most maxLetters letters, never inside a letter's bytes.
std::string CutPathName(const std::string& name, std::size_t maxLetters);

// Well-formed UTF-8 only: no overlong form, no surrogate, nothing above U+10FFFF, so that
// no other byte sequence can stand for '/', '.' or NUL.
bool IsUtf8(const std::string& text);

// A path is the file system's bytes (UTF-8), not engine text. As engine text that is kept
// (a name stored in a table or a file) its letters outside the code page become '?'; a name
// that is no UTF-8 stays as it is.
std::string PathAsText(const std::string& path);

// A path inside text that is only shown (a message, a status line, a list of facts): engine
// text that keeps every letter. A letter the code page lacks is written as ShownLetterMark and
// its UTF-8 bytes, a mark of the path's own as two marks; ShownTextToUtf8, which every
// window's text goes through, gives the letters back. A name that is no UTF-8 stays as it is.
// A NUL shows as "\0", which a window can show.
inline constexpr char ShownLetterMark = '\x1A';
std::string PathInMessage(const std::string& path);
// Engine text as a window shows it, in UTF-8: Cp1252ToUtf8 with the letters that
// PathInMessage kept. A mark followed by neither a mark nor a letter's bytes stays as it is.
std::string ShownTextToUtf8(const std::string& text);

// How a field holds a path: write turns the text form into the field's bytes, read takes
// the field's bytes back to a path.
using FieldWrite = std::function<std::string(const std::string&)>;
using FieldRead = std::function<std::string(const std::string&)>;
// A path as a field holds it: the first of its forms - the code page, then UTF-8 - that the
// field's own reader reads back as the same path; a name that is no UTF-8 as its own bytes,
// which the readers find on the disk (PathFromFileText with a lookup).
std::string PathToFieldText(const std::string& path, const FieldWrite& write, const FieldRead& read);
// The same for a field that holds the text as it is.
std::string PathToFileText(const std::string& path);

// A text from outside (a file, a frame, the clipboard) that holds a NUL names no path: the
// system would take only the part before it. Every reading of such a text as a path below
// refuses it with this, whose text tells the user why.
struct PathHoldsNul : std::runtime_error {
    explicit PathHoldsNul(const std::string& text);
};
// True for a text that holds a NUL. A lookup of a stored name (a symbol, an attachment, an
// image) finds no file for it, as for any file that is not there, rather than refuse it.
bool HoldsNul(const std::string& text);

// A path read from a file's own text: UTF-8 as it stands (plain ASCII included), anything
// else taken as the code page.
std::string PathFromFileText(const std::string& text);
// Every path a field's text may name, most likely first: utf8Text as UTF-8 when it is, else
// codePageText as the code page (PathFromFileText's reading when the two are the same text);
// then the code page where UTF-8 came first (the Windows program writes its paths in the code
// page, and some of those bytes parse as UTF-8); last the bytes as they stand (a name that is
// no UTF-8, as PathToFieldText writes it). A field whose code can be read two ways gives its
// UTF-8 and its code-page decoding.
std::vector<std::string> PathReadings(const std::string& utf8Text, const std::string& codePageText);
std::vector<std::string> PathReadings(const std::string& text);
// The first reading that names a file by the reader's own lookup; the first reading when
// none does.
std::string FirstNamedPath(const std::vector<std::string>& readings,
                           const std::function<bool(const std::string&)>& names);
// PathReadings of the text through FirstNamedPath.
std::string PathFromFileText(const std::string& text, const std::function<bool(const std::string&)>& names);

}  // namespace platform
