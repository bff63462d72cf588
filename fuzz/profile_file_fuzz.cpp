// Fuzz target: settings file bytes through the profile document: every section and key
// found is read, plain decimal values are checked against strtoll, the written text must
// read back to itself, and writes and erases must be seen by the reads after them (a section
// or key holding a line break is not written).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/profile_file.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

// The lines of the text: split at "\n", one "\r" before it dropped.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
    }
    return lines;
}

std::string TrimBlanksAndTabs(const std::string& text)
{
    const std::size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

// The section name of a header line: the text between "[" and the first "]", without
// blanks and tabs around it; false for any other line.
bool HeaderName(const std::string& line, std::string& name)
{
    const std::size_t open = line.find_first_not_of(" \t");
    if (open == std::string::npos || line[open] != '[') return false;
    const std::size_t close = line.find(']', open);
    name = TrimBlanksAndTabs(line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
    return true;
}

std::vector<std::string> SectionNames(const std::string& text)
{
    std::vector<std::string> names;
    std::string name;
    for (const std::string& line : Lines(text))
        if (HeaderName(line, name)) names.push_back(name);
    return names;
}

bool SameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? char(a[i] - 32) : a[i];
        const char y = b[i] >= 'a' && b[i] <= 'z' ? char(b[i] - 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

// Keys the way a key line under a section's first header gives them: the text before the
// first "=" without blanks and tabs around it; empty keys are left out.
std::vector<std::string> KeyNames(const std::string& text, const std::string& section)
{
    std::vector<std::string> keys;
    bool inFirst = false, seen = false;
    std::string name;
    for (const std::string& line : Lines(text)) {
        if (HeaderName(line, name)) {
            inFirst = !seen && SameNoCase(name, section);
            seen = seen || inFirst;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inFirst || eq == std::string::npos) continue;
        const std::string key = TrimBlanksAndTabs(line.substr(0, eq));
        if (!key.empty()) keys.push_back(key);
    }
    return keys;
}

// The value when it is blanks, a sign and decimal digits only; false otherwise.
bool PlainDecimal(const std::string& text, long long& value)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    if (text[i] == '+' || text[i] == '-') ++i;
    if (i >= text.size() || text.size() - i > 15) return false;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    value = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    platform::ProfileDocument doc = platform::ProfileDocument::FromText(input);
    const std::string written = doc.Text();
    Check(platform::ProfileDocument::FromText(written).Text() == written);

    const std::vector<std::string> sections = SectionNames(input);
    for (const std::string& section : sections) {
        Check(doc.SectionExists(section));
        for (const std::string& key : KeyNames(input, section)) {
            Check(doc.ValueExists(section, key));
            const std::string value = doc.ReadString(section, key, "\x01");
            const int a = doc.ReadInteger(section, key, 7), b = doc.ReadInteger(section, key, 8);
            long long decimal = 0;
            if (PlainDecimal(value, decimal)) {
                const bool fits = decimal >= INT32_MIN && decimal <= INT32_MAX;
                Check(fits ? (a == decimal && b == decimal) : (a == 7 && b == 8));
            }
        }
    }
    if (sections.empty()) return 0;

    // A section or key holding a line break (a CR inside a line) is not written: what the
    // text holds under it stays.
    const auto oneLine = [](const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; };
    const std::string& section = sections.front();
    const std::vector<std::string> keys = KeyNames(input, section);
    const std::string key = keys.empty() ? std::string("Fuzz Key") : keys.back();
    const bool sectionWritten = oneLine(section), keyWritten = sectionWritten && oneLine(key);
    const std::string had = doc.ReadString(section, key, "\x01");
    const int number = doc.ReadInteger(section, "Fuzz Number", 0);
    doc.WriteString(section, key, "written value");
    const std::string read = keyWritten ? std::string("written value") : had;
    Check(doc.ReadString(section, key, "\x01") == read);
    doc.WriteInteger(section, "Fuzz Number", -42);
    Check(doc.ReadInteger(section, "Fuzz Number", 0) == (sectionWritten ? -42 : number));
    Check(doc.ReadString(section, key, "\x01") == read);
    doc.EraseSection(section);
    Check(!doc.SectionExists(section));
    doc.WriteString(section, "Again", "1");
    Check(doc.ReadBool(section, "Again", false) == sectionWritten);
    const std::string rewritten = doc.Text();
    Check(platform::ProfileDocument::FromText(rewritten).Text() == rewritten);
    return 0;
}
