// Field writing and header handling shared by the program's own data files.
#include "data/data_file_fields.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "geodesy/datums.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace data {
namespace {

std::string PadLeft(std::string text, int width)
{
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// Rounds a plain decimal text (digits with one point) at the given decimals, half away
// from zero; the text has more decimals than kept.
std::string RoundDecimalText(const std::string& text, int decimals)
{
    const auto point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(decimals));
    const bool up = text[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0)
            ++digits[static_cast<std::size_t>(i)];
        else
            digits.insert(0, "1");
    }
    if (decimals == 0) return digits;
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    return digits;
}

}  // namespace

std::string FormatIntField(long long value, int width) { return PadLeft(std::to_string(value), width); }

namespace {

// FormatRealField by the C library: any value, any number of decimals.
std::string FormatRealFieldByLibrary(double value, int width, int decimals)
{
    if (!std::isfinite(value)) return PadLeft(std::isnan(value) ? "Nan" : (value < 0 ? "-Inf" : "+Inf"), width);
    const double scaled = std::fabs(value) * std::pow(10.0, decimals);
    const double fraction = scaled - std::floor(scaled);
    std::string text;
    if (std::fabs(fraction - 0.5) > 1e-6 || scaled > 1e15) {
        // No tie: the library rounds the exact binary value, as the files expect.
        text = core::PointFixed(std::fabs(value), decimals);
    } else {
        // A possible tie: round the exact expansion half away from zero.
        text = RoundDecimalText(core::PointFixed(std::fabs(value), decimals + 80), decimals);
    }
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    if (std::signbit(value) && !zero) text.insert(0, "-");
    return PadLeft(text, width);
}

}  // namespace

void AppendRealField(std::string& out, double value, int width, int decimals)
{
    // The values files carry, clear of a rounding tie, go through to_chars, which rounds the
    // exact binary value as the library call does; anything else goes to the library.
    static constexpr double scale[] = {1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6, 1e7};
    if (decimals >= 0 && decimals <= 7 && std::isfinite(value)) {
        const double scaled = std::fabs(value) * scale[decimals];
        const double fraction = scaled - std::floor(scaled);
        char buffer[48];
        if (scaled < 1e15 && std::fabs(fraction - 0.5) > 1e-6) {
            const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                                 std::chars_format::fixed, decimals);
            if (ec == std::errc{}) {
                const std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
                const bool zero = digits.find_first_not_of("0.") == std::string_view::npos;
                const bool negative = std::signbit(value) && !zero;
                const int length = static_cast<int>(digits.size()) + (negative ? 1 : 0);
                if (length < width) out.append(static_cast<std::size_t>(width - length), ' ');
                if (negative) out += '-';
                out += digits;
                return;
            }
        }
    }
    out += FormatRealFieldByLibrary(value, width, decimals);
}

std::string FormatRealField(double value, int width, int decimals)
{
    std::string text;
    AppendRealField(text, value, width, decimals);
    return text;
}

void AppendFileLine(std::string& out, std::string_view line)
{
    if (line.find_first_of("\r\n") == std::string_view::npos)
        out += line;
    else
        out += core::OneLineText(line);
    out += "\r\n";
}

std::string FormatScientificField(double value)
{
    if (!std::isfinite(value)) return PadLeft(std::isnan(value) ? "Nan" : (value < 0 ? "-Inf" : "+Inf"), 23);
    return core::SignedExponentText(value, 14);
}

int DataFileDatumFromLine(const std::string& line)
{
    if (core::UpperCaseText(line).find("RESERVED") != std::string::npos) return core::TheMapSession().SourceDatumIndex;
    return geodesy::FindDatumIndex(line);
}

std::string DatumNameOf(int datumIndex)
{
    if (datumIndex < 0 || datumIndex > geodesy::MaxDatumIndex) datumIndex = geodesy::Wgs84DatumIndex;
    return geodesy::DatumTable[datumIndex].Name;
}

DataFileHeader ReadDataFileHeader(std::istream& file)
{
    DataFileHeader header;
    std::string line;
    core::ReadTextLine(file, header.FirstLine);
    core::ReadTextLine(file, line);
    header.Datum = DataFileDatumFromLine(line);
    core::ReadTextLine(file, line);
    core::ReadTextLine(file, line);
    return header;
}

namespace {

// A name holding a NUL names no file: the system would open the one its first part names.
bool NamesNoFile(const std::string& path) { return path.find('\0') != std::string::npos; }

int OpenRegularFileAt(int folder, const std::string& path, std::size_t* size)
{
    if (NamesNoFile(path)) return -1;
    // Non-blocking, so that opening a FIFO does not wait for a writer; reads of a regular
    // file ignore the flag.
    const int fd = ::openat(folder, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (size) *size = static_cast<std::size_t>(st.st_size);
        return fd;
    }
    ::close(fd);
    return -1;
}

// Reads the open file of the given size; a file that turns out larger is read on when it
// is regular (checkedRegular: it is known to be).
bool ReadOpenFile(int fd, std::size_t size, bool checkedRegular, std::string& bytes)
{
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    std::string out;
    // One byte more than the size, so that a file that grew since its size was taken is seen.
    out.resize(size + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            struct stat st {};
            if (!checkedRegular && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) return false;
            checkedRegular = true;
            out.resize(out.size() * 2);
        }
        const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        // A regular file gives less than asked only at its end: no read to see the end.
        if (have < out.size()) break;
    }
    out.resize(have);
    bytes = std::move(out);
    return true;
}

bool ReadRegularFileAt(int folder, const std::string& path, std::string& bytes)
{
    std::size_t size = 0;
    const int fd = OpenRegularFileAt(folder, path, &size);
    return fd >= 0 && ReadOpenFile(fd, size, true, bytes);
}

}  // namespace

int OpenRegularFile(const std::string& path, std::size_t* size) { return OpenRegularFileAt(AT_FDCWD, path, size); }

bool ReadWholeFile(const std::string& path, std::string& bytes) { return ReadRegularFileAt(AT_FDCWD, path, bytes); }

bool ReadWholeFileAt(int folder, const std::string& name, std::string& bytes)
{
    return ReadRegularFileAt(folder, name, bytes);
}

bool ReadStatedFileAt(int folder, const std::string& name, std::size_t size, std::string& bytes)
{
    if (NamesNoFile(name)) return false;
    // Non-blocking: a FIFO put in the file's place reads as empty instead of waiting.
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0 && ReadOpenFile(fd, size, false, bytes);
}

bool ReadBoundedLines(const std::string& path, std::vector<std::string>& lines, std::size_t maxLength)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    SplitBoundedLines(bytes, lines, maxLength);
    return true;
}

void SplitBoundedLines(const std::string& bytes, std::vector<std::string>& lines, std::size_t maxLength)
{
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) lf = bytes.size();
        std::size_t end = lf;
        while (end > start && bytes[end - 1] == '\r') --end;
        lines.push_back(end - start > maxLength ? std::string() : bytes.substr(start, end - start));
        start = lf + 1;
    }
}

void MakeProgramFolderCurrent()
{
    std::error_code error;
    std::filesystem::current_path(core::GetProgramFolder(), error);
}

void ShowFileError(const std::string& message)
{
    platform::MessageDlg(message, platform::MsgDlgType::Error, platform::mbOK);
}

void ShowCannotOpenFile(const std::string& path)
{
    ShowFileError(core::ResourceString("Cannot open file %1", {platform::PathInMessage(path)}));
}

bool ReadDataFileOrReport(const std::string& path, std::string& bytes)
{
    if (ReadWholeFile(path, bytes)) return true;
    ShowCannotOpenFile(path);
    return false;
}

bool OpenDataFileOrReport(const std::string& path, std::ifstream& file)
{
    if (!NamesNoFile(path)) file.open(path, std::ios::binary);
    if (file.is_open()) return true;
    ShowCannotOpenFile(path);
    return false;
}

std::vector<std::string> ChooseFilesToLoad(platform::FileDialog& dialog)
{
    dialog.FileName.clear();
    if (!dialog.Execute()) return {};
    if (!dialog.ChosenFiles.empty()) return dialog.ChosenFiles;
    return {dialog.FileName};
}

bool FileToLoad(platform::FileDialog& dialog, const std::string& given, std::string& path)
{
    if (!given.empty()) {
        path = given;
        return true;
    }
    const auto files = ChooseFilesToLoad(dialog);
    if (files.empty()) {
        MakeProgramFolderCurrent();
        return false;
    }
    path = files.front();
    return true;
}

bool LoadFilesIntoSlots(platform::FileDialog& dialog, int slotCount,
                        const std::function<void(int slot, const std::string& path)>& read)
{
    const auto files = ChooseFilesToLoad(dialog);
    for (std::size_t i = 0; i < files.size() && i < std::size_t(slotCount); ++i)
        read(int(i) + 1, files[i]);
    return !files.empty();
}

std::string ChooseDataFile(platform::FileDialog& dialog)
{
    dialog.FileName.clear();
    if (!dialog.Execute()) return {};
    core::SetDataFileFolder(core::ExtractFileDir(dialog.FileName));
    return dialog.FileName;
}

}  // namespace data
