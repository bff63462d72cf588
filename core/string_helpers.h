// String, number and file helpers shared by every unit: blank trimming and fixed-width
// fields, field readers for comma/tab/blank separated lines, number reading and writing,
// the data-file field encodings, line readers, folder names, file copy and a wait that
// keeps the user interface alive. Text is Windows-1252 bytes; "blank" is the space only.
#pragma once

#include "core/log_append.h"

#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <exception>
#include <string>
#include <string_view>

namespace core {

// The conversion error of the strict number reads, thrown for the user to read: "'%s' is not
// a valid integer value", or "'%s' is not a valid floating point value" for a decimal number.
struct ConversionError : std::runtime_error {
    enum class Kind { Integer, FloatingPoint };
    explicit ConversionError(const std::string& text, Kind kind = Kind::Integer);
};

// The program's decimal sign, '.' whatever the user's locale (the number boxes put it in
// for the sign typed); FormatFixed/FormatGeneral write it and TryStrToFloat reads it.
extern char DecimalSeparatorChar;

// ---- text
std::string UpperCaseText(const std::string& text);  // 'a'..'z' only
std::string TrimLeadingBlanks(const std::string& text);
std::string TrimTrailingBlanks(const std::string& text);
std::string TrimBlanks(const std::string& text);
bool IsBlank(const std::string& text);
std::string PadLeftZeros(const std::string& text, int width);
std::string PadLeftSpaces(const std::string& text, int width);
std::string PadRightSpaces(const std::string& text, int width);  // padded and cut to width
// Padded to width; a longer text stays whole, for a field that holds a file's name.
std::string PadRightSpacesWhole(const std::string& text, int width);
// Trailing zeros of the decimal part only: "12.500" -> "12.5", "3.000" -> "3.0", "100" -> "100".
std::string StripTrailingZeros(const std::string& text);
std::string UnquoteText(const std::string& text);

inline std::string TrimLeadingSpaces(const std::string& t) { return TrimLeadingBlanks(t); }
inline std::string TrimTrailingSpaces(const std::string& t) { return TrimTrailingBlanks(t); }
inline std::string TrimSpaces(const std::string& t) { return TrimBlanks(t); }
inline bool IsBlankText(const std::string& t) { return IsBlank(t); }
inline std::string PadWithSpaces(const std::string& t, int width) { return PadRightSpaces(t, width); }

// Keeps at most maxChars characters (the fixed-capacity texts of the settings).
std::string Truncated(const std::string& text, std::size_t maxChars);

// ---- fields of a line (n counts from 1; the default for a missing or empty field)
std::string GetCommaFieldRaw(const std::string& line, int n, const std::string& def);
std::string GetCommaField(const std::string& line, int n, const std::string& def);
double GetCommaFloat(const std::string& line, int n, double def);
int GetCommaInt(const std::string& line, int n, int def);
std::string GetTabFieldRaw(const std::string& line, int n, const std::string& def);
std::string GetTabField(const std::string& line, int n, const std::string& def);
double GetTabFloat(const std::string& line, int n, double def);
int GetTabInt(const std::string& line, int n, int def);
// code: word n (1..100), rest of line from word n (100 + n), or w * 1000 + code for
// exactly w characters starting right after the (n-1)th separator.
std::string GetWordField(const std::string& line, int code, const std::string& def);

// ---- numbers
// Lenient reader: trimmed, ',' read as '.', the longest number at the start; 0 when
// there is none or it overflows. Never throws.
double TextToFloat(const std::string& text);
// As TextToFloat, but false (value untouched) when the number overflows.
bool TryTextToFloat(const std::string& text, double& value);
// The value of a box: its whole text, blanks around it aside, one number as TextToFloat
// reads it. False (value untouched) when it is empty, holds no number (a lone sign or
// point, a word), holds anything after the number ("12/5", "9 km") or overflows: such a
// text is refused rather than read as 0 or as its leading number.
bool TryTextToNumber(const std::string& text, double& value);
// The message refusing a box's text that is no number, naming the box by its (translated)
// label: "Distance: '12/5' is not a valid floating point value".
std::string NotANumberMessage(const std::string& label, const std::string& text);
// The same for a box that takes whole numbers only: "Proximity Distance: '1.5' is not a
// valid integer value".
std::string NotAWholeNumberMessage(const std::string& label, const std::string& text);
// Strict integer conversion: optional leading blanks, sign, decimal digits or "$"/"0x"
// hexadecimal; nothing may follow. False when the text is no integer or out of range.
bool TryStrToInt(const std::string& text, int& value);
int StrToIntDef(const std::string& text, int def);
// Throws ConversionError "'%s' is not a valid integer value".
int StrToInt(const std::string& text);
// Strict conversion of a decimal number in the system's format: blanks around, an optional
// sign, the system decimal separator or a point, an optional exponent; nothing else, and
// nothing infinite. False (value untouched) otherwise.
bool TryStrToFloat(const std::string& text, double& value);
// Throws ConversionError "'%s' is not a valid floating point value".
double StrToFloat(const std::string& text);

// The C library's printf forms with a decimal point whatever the locale, for files, replies
// and the set-up texts of libraries: "%*.*f", "%.*g" and "%.*E" (infinity and NaN as printf
// writes them).
std::string PointFixed(double value, int decimals, int width = 0);
std::string PointGeneral(double value, int precision);
std::string PointExponent(double value, int decimals);
// The run-time text writer's real in exponent form: a minus or a blank, one digit, the
// decimals, "E", the exponent's sign and at least four digits (" 1.50E+0002").
std::string SignedExponentText(double value, int decimals);

std::string FormatFixed(double value, int precision, int digits);
std::string FormatGeneral(double value, int precision, int digits);
// A number in plain decimal form with the program's decimal sign, never in exponent form,
// which a field cut to its width would read as another number ("8.3E-000005" as 8.3): the
// given significant digits, but no decimal finer than finestDecimals; trailing zeros and a
// bare decimal sign dropped.
std::string PlainDecimalText(double value, int significant, int finestDecimals);
double RoundToStep(double value, double step);
std::string CommaToPoint(const std::string& text);
std::string PointToDecimalSeparator(const std::string& text);
bool SegmentIntersection(int& x, int& y, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                         int y4);

// ---- field encodings of the data files
std::string EncodeLineBreaks(const std::string& text);  // CR -> 213, LF -> 210
std::string DecodeLineBreaks(const std::string& text);
// A one-line field of a line-based file (a name, a path, a description): every CR and LF
// becomes a blank, so the field can never end its record early, and the text keeps its
// length, so fixed columns stay where they are. A text without line breaks is unchanged.
// Fields whose reader decodes line breaks (comments) keep them with EncodeLineBreaks instead.
std::string OneLineText(std::string_view text);
std::string EncodeCommas(const std::string& text);  // ',' -> 209
std::string DecodeCommas(const std::string& text);
// The comma code in a UTF-8 text: 209 (0xD1) followed by a continuation byte (0x80-0xBF)
// leads a letter and stays, any other 209 is a comma (no continuation byte follows a comma).
std::string DecodeCommasBesideUtf8(const std::string& text);

// ---- files and folders (paths are '/'-separated; '\' is accepted on input)
std::string GetProgramFolder();  // folder of the executable, no trailing separator
inline std::string GetExeFolder() { return GetProgramFolder(); }
// No Windows folder here: the user's configuration folder stands in for it.
std::string GetWindowsFolder();
std::string GetTempFolder();
// Without blanks before the folder; one at its end is part of its name and stays.
std::string RemoveTrailingBackslash(const std::string& folder);  // one '\' or '/'
std::string AddTrailingBackslash(const std::string& folder);     // appends '/'
// Mount point of the first mounted optical medium (iso9660/udf); empty when none.
std::string FindCDROMDrive();
// Copies a file, expanding it when it is compressed in the LZ ("SZDD") format.
// Throws std::runtime_error "Error while copying file <source>" on failure.
void CopyFileLZ(const std::string& source, const std::string& destination);
// "Unable to write to <path>" in the language: the text of every failed write of a
// settings or log file (the profile files' own error carries only the path).
std::string UnableToWriteText(const std::string& path);
// The text shown for a failure: the sentence above for a settings file that cannot be
// written, else the failure's own text (the program's failures are made in the language).
std::string FailureText(const std::exception& failure);
// Appends one line (CR LF) to the log file in ProgramFolder, as AppendToLog does (its last
// line without a line end is kept when isWholeLine says it reads whole); throws
// std::runtime_error.
void AppendLineToProgramFile(const std::string& fileName, const std::string& line, WholeLineCheck isWholeLine);
// Reads one line ending in LF, CR LF, CR CR or CR at end of file; a lone CR inside a
// line is dropped. False (line empty) at end of file.
bool ReadTextLine(std::istream& file, std::string& line);
// The same; answers the bytes consumed, line end included (0 at end of file).
int ReadTextLineCounted(std::istream& file, std::string& line);
// File-name part of a path with '/' or '\' separators.
std::string ExtractFileName(const std::string& path);
// The file-name part as engine text, for a name taken from a file's name and then kept or
// shown as text (a track's, point set's or map's name): its UTF-8 letters become the code
// page's, those outside it '?'. Cut it to a length after this, never before, so that no
// letter is split.
std::string FileNameAsText(const std::string& path);
// Folder part without the trailing separator.
std::string ExtractFileDir(const std::string& path);
// The path with the extension of its name part (from the last ".") replaced or added.
std::string ChangeFileExt(const std::string& path, const std::string& extension);
// The text with each folder separator ('/', '\') and control character made a blank: a part
// of a file name taken from a file's content then stays in its folder and reaches the
// system whole (a NUL would cut it).
std::string BlankFileNameBreaks(std::string text);
// False for a path holding a NUL: the system would look only at the part before it.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// ---- timing
// Waits the given milliseconds while the user interface stays alive. The Qt side installs
// a hook that processes events for at most the given time; the default hook sleeps.
void WaitMilliseconds(int milliseconds);
inline void DelayWithMessages(int milliseconds) { WaitMilliseconds(milliseconds); }
void SetWaitHook(std::function<void(int milliseconds)> hook);  // empty restores the default

}  // namespace core
