// Profile (INI) files with the semantics of the Windows private-profile calls: sections
// and keys with blanks, case-insensitive lookup where the first match wins, values read
// whole (a path in a value is as long as the file system's: a cut one would name another
// file), the file created by the first write, Windows-1252 bytes kept as
// they are and CR LF line ends. Every save goes through a temporary file in the same
// folder and a rename, so a failed save leaves the old file.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// "Unable to write to %s" with the file's full name, in English: the windows show the
// language's sentence with the path.
struct ProfileWriteError : std::runtime_error {
    explicit ProfileWriteError(const std::string& path);
    std::string path;
};

// The strict integer conversion of the profile reads (leading blanks, sign, decimal
// digits, or hexadecimal after "$" or "0x"); false when anything else is in the text.
bool TryParseInteger(const std::string& text, int& value);

// The whole text of one profile file, held in memory. Load reads it once, the accessors
// work on the lines, Save writes it back whole and atomically.
class ProfileDocument {
public:
    ProfileDocument() = default;
    // A missing or unreadable file gives an empty document; one of a file that exists but
    // cannot be read refuses Save, so that no save replaces that file by it.
    static ProfileDocument Load(const std::string& path);
    // False (doc empty, refusing Save) when the file exists but cannot be read.
    static bool TryLoad(const std::string& path, ProfileDocument& doc);
    // The document of a file's bytes (lines split at LF, one CR before it dropped).
    static ProfileDocument FromText(const std::string& content);

    // The value of the first matching key of the first matching section, without blanks
    // around it and without one pair of enclosing quotes; def when absent, and def with a
    // message when the value holds a NUL.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    // "0x1F" and "$1F" are hexadecimal; a missing or non-integer value gives def.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // Read as an integer with def as 0/1; true when not 0.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // Section names in file order (first occurrence of each, compared without case).
    std::vector<std::string> ReadSections() const;

    // Replaces the first matching key, or appends the key to the first matching section,
    // or appends the section at the end. A value holding a line break removes the key; one
    // that ReadString would change beyond its leading blanks (blanks at its end, quotes
    // around it) is written between quotes, so that ReadString gives it back whole.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    void EraseSection(const std::string& section);

    // The file text, lines ended by CR LF.
    std::string Text() const;
    // Writes the text to path through a temporary file and a rename. Throws
    // ProfileWriteError when the file is read-only or cannot be written, or when the
    // document was loaded from a file that could not be read.
    void Save(const std::string& path) const;

private:
    std::vector<std::string> lines_;
    bool unreadable_ = false;
    // Index of the first line of the first matching section header, or -1.
    long FindSection(const std::string& section) const;
    // Index of the first matching key line inside the section starting at sectionLine.
    long FindKey(long sectionLine, const std::string& key) const;
};

// One profile file on disk, opened for every call as the private-profile calls do: each
// read parses the file afresh and each write reads, changes and saves it, so a value
// written through one object is seen at once through any other.
class ProfileFile {
public:
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}
    const std::string& FileName() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    // Throw ProfileWriteError when the file cannot be written.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

private:
    std::string path_;
};

// Whether the file carries the read-only attribute (no owner write permission).
bool IsReadOnlyFile(const std::string& path);
// Clears the read-only attribute (gives the owner write permission); false on failure.
bool ClearReadOnly(const std::string& path);

}  // namespace platform
