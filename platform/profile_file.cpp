// Profile (INI) files with private-profile semantics (see profile_file.h).
#include "platform/profile_file.h"
#include "platform/dialogs.h"
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace platform {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& text)
{
    std::size_t a = 0, b = text.size();
    while (a < b && IsSpace(text[a])) ++a;
    while (b > a && IsSpace(text[b - 1])) --b;
    return text.substr(a, b - a);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// A value as reading gives it from its line: without blanks around it and without one pair
// of matching quotes around the rest.
std::string ValueAsRead(const std::string& text)
{
    std::string value = Trim(text);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// A value as its line holds it. One that reading would change beyond its leading blanks
// (blanks at its end, as a folder's name may have, or quotes around it) goes between
// quotes, which reading takes off again. Leading blanks alone are written as they are and
// read away, as the fixed-width numbers of the files have them; a path starts with "/".
std::string StoredValue(const std::string& value)
{
    const std::size_t start = std::min(value.find_first_not_of(" \t"), value.size());
    const bool endsInBlank = !value.empty() && IsSpace(value.back());
    return endsInBlank || ValueAsRead(value) != value.substr(start) ? '"' + value + '"' : value;
}

// The section name of a header line "[name]", or false.
bool SectionName(const std::string& line, std::string& name)
{
    const std::string t = Trim(line);
    if (t.empty() || t.front() != '[') return false;
    const auto close = t.find(']');
    name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// Splits "key = value"; false for a line without '='.
bool KeyValue(const std::string& line, std::string& key, std::string& value)
{
    const auto eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return true;
}

}  // namespace

ProfileWriteError::ProfileWriteError(const std::string& file)
    : std::runtime_error("Unable to write to " + file), path(file)
{
}

bool TryParseInteger(const std::string& text, int& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size()) return false;
    std::int64_t result = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        result = result * base + digit;
        if (result > 0xFFFFFFFFLL) return false;
    }
    if (negative) result = -result;
    // Hexadecimal covers all 32 bits ("$FFFFFFFF" is -1); decimal only the int range.
    if (base == 16 && result > 0x7FFFFFFFLL) result -= 0x100000000LL;
    if (result < INT32_MIN || result > INT32_MAX) return false;
    value = static_cast<int>(result);
    return true;
}

// ---------------------------------------------------------------- ProfileDocument

ProfileDocument ProfileDocument::Load(const std::string& path)
{
    ProfileDocument doc;
    TryLoad(path, doc);
    return doc;
}

bool ProfileDocument::TryLoad(const std::string& path, ProfileDocument& doc)
{
    std::string content;
    if (ReadFileForRewrite(path, content) == FileRead::Failed) {
        doc = ProfileDocument();
        doc.unreadable_ = true;
        return false;
    }
    doc = FromText(content);
    return true;
}

ProfileDocument ProfileDocument::FromText(const std::string& content)
{
    ProfileDocument doc;
    std::size_t start = 0;
    while (start < content.size()) {
        auto end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        doc.lines_.push_back(std::move(line));
        start = end + 1;
    }
    return doc;
}

long ProfileDocument::FindSection(const std::string& section) const
{
    std::string name;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (SectionName(lines_[i], name) && EqualNoCase(name, Trim(section))) return static_cast<long>(i);
    return -1;
}

long ProfileDocument::FindKey(long sectionLine, const std::string& key) const
{
    std::string name, k, v;
    const std::string wanted = Trim(key);
    for (std::size_t i = static_cast<std::size_t>(sectionLine) + 1; i < lines_.size(); ++i) {
        if (SectionName(lines_[i], name)) break;
        if (KeyValue(lines_[i], k, v) && EqualNoCase(k, wanted)) return static_cast<long>(i);
    }
    return -1;
}

std::string ProfileDocument::ReadString(const std::string& section, const std::string& key,
                                        const std::string& def) const
{
    const long s = FindSection(section);
    const long k = s < 0 ? -1 : FindKey(s, key);
    if (k < 0) return def;
    std::string name, value;
    KeyValue(lines_[static_cast<std::size_t>(k)], name, value);
    value = ValueAsRead(value);
    // No value the program writes holds a NUL, and a path read up to it would name another
    // file: such a value is not taken.
    if (value.find('\0') != std::string::npos) {
        ShowMessage("The setting \"" + key + "\" of [" + section + "] holds a NUL character and is not used.");
        return def;
    }
    return value;
}

int ProfileDocument::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    const std::string text = ReadString(section, key, std::string());
    int value = 0;
    return TryParseInteger(text, value) ? value : def;
}

bool ProfileDocument::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool ProfileDocument::SectionExists(const std::string& section) const { return FindSection(section) >= 0; }

std::vector<std::string> ProfileDocument::ReadSections() const
{
    std::vector<std::string> sections;
    std::string name;
    for (const std::string& line : lines_) {
        if (!SectionName(line, name)) continue;
        bool known = false;
        for (const std::string& s : sections) known = known || EqualNoCase(s, name);
        if (!known) sections.push_back(name);
    }
    return sections;
}

bool ProfileDocument::ValueExists(const std::string& section, const std::string& key) const
{
    const long s = FindSection(section);
    return s >= 0 && FindKey(s, key) >= 0;
}

void ProfileDocument::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // A section, key or value is one line: written as it is, a line break would end it early
    // and make the rest a line of its own, a key or a section that nobody wrote. Such a value
    // (a file name, which may hold one) is not kept: the key goes, so its default is read. A
    // section or key so named (a vehicle's name) is not written, and what the file holds
    // under that name (a hand-edited line holding a CR) stays.
    const auto broken = [](const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; };
    if (broken(section) || broken(key)) return;
    const long s = FindSection(section);
    if (broken(value)) {
        const long k = s < 0 ? -1 : FindKey(s, key);
        if (k >= 0) lines_.erase(lines_.begin() + k);
        return;
    }
    const std::string stored = StoredValue(value);
    if (s < 0) {
        if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back("[" + section + "]");
        lines_.push_back(key + "=" + stored);
        return;
    }
    const long k = FindKey(s, key);
    if (k >= 0) {
        std::string name, old;
        KeyValue(lines_[static_cast<std::size_t>(k)], name, old);
        lines_[static_cast<std::size_t>(k)] = name + "=" + stored;
        return;
    }
    // After the section's last non-blank line.
    std::size_t insertAt = static_cast<std::size_t>(s) + 1;
    std::string name;
    for (std::size_t i = insertAt; i < lines_.size(); ++i) {
        if (SectionName(lines_[i], name)) break;
        if (!Trim(lines_[i]).empty()) insertAt = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<long>(insertAt), key + "=" + stored);
}

void ProfileDocument::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void ProfileDocument::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void ProfileDocument::EraseSection(const std::string& section)
{
    for (long s = FindSection(section); s >= 0; s = FindSection(section)) {
        std::size_t end = static_cast<std::size_t>(s) + 1;
        std::string name;
        while (end < lines_.size() && !SectionName(lines_[end], name)) ++end;
        lines_.erase(lines_.begin() + s, lines_.begin() + static_cast<long>(end));
    }
}

std::string ProfileDocument::Text() const
{
    std::string text;
    for (const auto& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void ProfileDocument::Save(const std::string& name) const
{
    const ProfileWriteError failure(name);
    // A settings file reached through a link stays so: the file it leads to is written.
    std::string path = name;
    if (FollowLinks(path) != 0) throw failure;
    // What was read of a file that could not be read whole must not replace it.
    if (unreadable_) throw failure;
    struct stat st {};
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && (IsReadOnlyFile(path) || !S_ISREG(st.st_mode))) throw failure;

    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw failure;
    const std::string text = Text();
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    if (ok) {
        mode_t mode;
        if (exists) {
            mode = st.st_mode & 07777;
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        ok = fchmod(fd, mode) == 0 && fsync(fd) == 0;
    }
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        throw failure;
    }
}

// ---------------------------------------------------------------- ProfileFile

std::string ProfileFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& def) const
{
    return ProfileDocument::Load(path_).ReadString(section, key, def);
}

int ProfileFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    return ProfileDocument::Load(path_).ReadInteger(section, key, def);
}

bool ProfileFile::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    return ProfileDocument::Load(path_).ReadBool(section, key, def);
}

void ProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // A file that exists but cannot be read must not be replaced by one holding one key.
    ProfileDocument doc;
    if (!ProfileDocument::TryLoad(path_, doc)) throw ProfileWriteError(path_);
    doc.WriteString(section, key, value);
    doc.Save(path_);
}

void ProfileFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void ProfileFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

bool IsReadOnlyFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

bool ClearReadOnly(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    return chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

}  // namespace platform
