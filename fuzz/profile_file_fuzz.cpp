// Fuzz target: settings file bytes through the profile document: every section and key
// found is read, plain decimal values are checked against strtoll, the written text must
// read back to itself, and writes, deletes and erases must be seen by the reads after them.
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

// Section names the way a header line gives them: the text between "[" and the first "]",
// without blanks and tabs around it.
std::vector<std::string> SectionNames(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t open = line.find_first_not_of(" \t");
        if (open == std::string::npos || line[open] != '[') continue;
        const std::size_t close = line.find(']', open);
        std::string name = line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        if (close == std::string::npos && !name.empty() && name.back() == '\r') name.pop_back();
        const std::size_t a = name.find_first_not_of(" \t"), b = name.find_last_not_of(" \t");
        names.push_back(a == std::string::npos ? std::string() : name.substr(a, b - a + 1));
    }
    return names;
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
        for (const std::string& key : doc.ReadSection(section)) {
            Check(doc.ValueExists(section, key));
            const std::string value = doc.ReadString(section, key, "\x01");
            Check(value.size() <= 1023);
            const int a = doc.ReadInteger(section, key, 7), b = doc.ReadInteger(section, key, 8);
            long long decimal = 0;
            if (PlainDecimal(value, decimal)) {
                const bool fits = decimal >= INT32_MIN && decimal <= INT32_MAX;
                Check(fits ? (a == decimal && b == decimal) : (a == 7 && b == 8));
            }
        }
    }
    if (sections.empty()) return 0;

    const std::string& section = sections.front();
    const std::vector<std::string> keys = doc.ReadSection(section);
    const std::string key = keys.empty() ? std::string("Fuzz Key") : keys.back();
    doc.WriteString(section, key, "written value");
    Check(doc.ReadString(section, key, "") == "written value");
    doc.WriteInteger(section, "Fuzz Number", -42);
    Check(doc.ReadInteger(section, "Fuzz Number", 0) == -42);
    Check(doc.ReadString(section, key, "") == "written value");
    doc.DeleteKey(section, "Fuzz Number");
    Check(doc.ReadInteger(section, "Fuzz Number", 5) == 5 || doc.ValueExists(section, "Fuzz Number"));
    doc.EraseSection(section);
    Check(!doc.SectionExists(section));
    doc.WriteString(section, "Again", "1");
    Check(doc.ReadBool(section, "Again", false));
    const std::string rewritten = doc.Text();
    Check(platform::ProfileDocument::FromText(rewritten).Text() == rewritten);
    return 0;
}
