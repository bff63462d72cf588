// Field writing and header handling shared by the program's own data files: numbers in
// the fixed widths of the files (always with a point), the 23-character real form, the
// datum line with its "RESERVED" rule, and whole-file reading.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace platform { struct FileDialog; }

namespace data {

// An integer right-aligned in width characters (never cut): FormatIntField(7, 4) = "   7".
std::string FormatIntField(long long value, int width);
// Fixed notation with the given decimals, right-aligned in width characters (never cut);
// halves round away from zero: FormatRealField(-33.5, 11, 6) = " -33.500000".
std::string FormatRealField(double value, int width, int decimals);
// FormatRealField appended to out, without a string of its own.
void AppendRealField(std::string& out, double value, int width, int decimals);
// Appends the line as one record of a line-based file and ends it with CR LF: a CR or LF
// inside it becomes a blank (core::OneLineText), so that no field can split the record.
void AppendFileLine(std::string& out, std::string_view line);
// The 23-character scientific form: sign or blank, digit, point, 14 digits, "E", sign,
// 4 exponent digits: " 1.00000000000000E+0001".
std::string FormatScientificField(double value);

// Datum index of a data file's datum line: the working datum when the line holds
// "RESERVED" in any case, else the datum of that name ("WGS 84" when unknown).
int DataFileDatumFromLine(const std::string& line);
// Name of a datum index as written on line 2.
std::string DatumNameOf(int datumIndex);

// Line 1 (kind and version) and line 2 (datum) of a data file; lines 3 and 4 are skipped.
struct DataFileHeader {
    std::string FirstLine;
    int Datum = 0;
};
DataFileHeader ReadDataFileHeader(std::istream& file);

// A file descriptor of a regular file opened for reading (close-on-exec), or -1; a FIFO,
// device or folder is refused without blocking, and so is a name holding a NUL (the system
// would open the file its first part names). The file's size goes to size when given.
int OpenRegularFile(const std::string& path, std::size_t* size = nullptr);
// Reads the whole file; false when it cannot be opened (as OpenRegularFile) or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
// The same for a file named relative to an open folder (a file descriptor): reading many
// files of one folder spares the walk along the folder's path for each of them.
bool ReadWholeFileAt(int folder, const std::string& name, std::string& bytes);
// ReadWholeFileAt for a regular file whose size the caller has just taken with its stat:
// it is not taken again unless the file has grown since (then it must still be regular).
bool ReadStatedFileAt(int folder, const std::string& name, std::size_t size, std::string& bytes);
// The file's lines (LF or CR LF ends); a line longer than maxLength reads as empty, so
// that the lines keep their numbers. False when the file cannot be read.
bool ReadBoundedLines(const std::string& path, std::vector<std::string>& lines, std::size_t maxLength = 4096);
// The same lines of bytes already read, appended to lines.
void SplitBoundedLines(const std::string& bytes, std::vector<std::string>& lines, std::size_t maxLength = 4096);

}  // namespace data

namespace data {
// The end of every data-file command: the program folder becomes the current folder.
void MakeProgramFolderCurrent();
// The same however the command it is declared in returns.
struct ProgramFolderAtEnd {
    ProgramFolderAtEnd() = default;
    ProgramFolderAtEnd(const ProgramFolderAtEnd&) = delete;
    ProgramFolderAtEnd& operator=(const ProgramFolderAtEnd&) = delete;
    ~ProgramFolderAtEnd() { MakeProgramFolderCurrent(); }
};
// Reports a file that could not be read or written.
void ShowFileError(const std::string& message);
// Says "Cannot open file <path>".
void ShowCannotOpenFile(const std::string& path);
// Reads the whole file; when it cannot, says "Cannot open file <path>" and gives false.
bool ReadDataFileOrReport(const std::string& path, std::string& bytes);
// Opens the file for reading; when it cannot, says "Cannot open file <path>" and gives false.
bool OpenDataFileOrReport(const std::string& path, std::ifstream& file);
// Runs a load dialog (file name cleared first); the chosen names, empty when cancelled.
std::vector<std::string> ChooseFilesToLoad(platform::FileDialog& dialog);
// The one file to read: `given` when set, else the first file chosen in the load dialog.
// False when the dialog is cancelled; the program folder is then current again.
bool FileToLoad(platform::FileDialog& dialog, const std::string& given, std::string& path);
// Runs a load dialog and reads the chosen files into slots 1, 2, ...; files beyond
// slotCount are left out. False when the dialog is cancelled.
bool LoadFilesIntoSlots(platform::FileDialog& dialog, int slotCount,
                        const std::function<void(int slot, const std::string& path)>& read);
// Runs a one-file load dialog and remembers its folder as the data-file folder; empty when cancelled.
std::string ChooseDataFile(platform::FileDialog& dialog);
}  // namespace data
