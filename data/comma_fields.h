// Fast reading of the comma-separated lines of large data files (tracks, point sets):
// lines and fields as views into the file's bytes, numbers read without allocation, with
// the same results and defaults as the shared field readers (core::GetCommaFloat ...).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace data {

// Walks the lines of a file's bytes; a line ends at LF, and CRs before it are dropped.
class LineCursor {
public:
    explicit LineCursor(std::string_view bytes) : rest_(bytes) {}
    // False at the end of the bytes (line empty then).
    bool Next(std::string_view& line);

private:
    std::string_view rest_;
};

// The lines of a file read through a buffer of fixed size, as LineCursor walks them: a
// file of any size costs no more memory than its longest line.
class FileLineReader {
public:
    // Opens a regular file (see OpenRegularFile).
    explicit FileLineReader(const std::string& path);
    ~FileLineReader();
    FileLineReader(const FileLineReader&) = delete;
    FileLineReader& operator=(const FileLineReader&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The next line, valid until the next call; false at the end of the file, when the
    // file is not open and after a read error.
    bool Next(std::string_view& line);
    // A read failed: the lines given so far are not the whole file.
    bool Failed() const { return failed_; }

private:
    // Reads more after the unread bytes; false when nothing more came.
    bool Fill();

    int fd_ = -1;
    std::string buffer_;
    std::size_t begin_ = 0, end_ = 0;  // the unread bytes
    bool atEnd_ = false, failed_ = false;
};

// The first MaxFields fields of a line (counted from 1); fields beyond are not kept.
struct CommaFields {
    static constexpr int MaxFields = 10;
    std::array<std::string_view, MaxFields> field{};
    int count = 0;

    void Split(std::string_view line);
    std::string_view Raw(int n) const { return n >= 1 && n <= count ? field[n - 1] : std::string_view{}; }
    // As core::GetCommaFloat / GetCommaInt / GetCommaField of the same line.
    double Float(int n, double def) const;
    // A field kept in single precision: def when the number is beyond the float range.
    float Single(int n, float def) const;
    int Int(int n, int def) const;
    std::string Text(int n, const std::string& def) const;
};

// The value as a float, or def when it does not fit one (a float cannot hold it).
float SingleOrDefault(double value, float def);

}  // namespace data
