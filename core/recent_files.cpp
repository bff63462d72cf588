// Recent map files list.
#include "core/recent_files.h"

#include "core/string_helpers.h"
#include "platform/profile_file.h"

#include <algorithm>

namespace core {

// Keeps a bounded list of names, newest first, and carries it to and from a settings section.
// Adding a name takes out its old entry, puts it in front and cuts the list at the capacity. The
// overloads taking a path load a document and hand it to the ones that do the work.
void TMRUManager::Add(const std::string& fileName)
{
    if (IsBlank(fileName)) return;
    // Taking the old entry out first means a full list loses nothing on a repeat: with capacity 3,
    // A, B, C and a new C become C, A, B.
    Remove(fileName);
    strings_.insert(strings_.begin(), fileName);
    if (static_cast<int>(strings_.size()) > capacity_) strings_.resize(capacity_);
}

void TMRUManager::Remove(const std::string& fileName)
{
    // Names that differ in case name different files here: byte for byte.
    std::erase_if(strings_, [&](const std::string& s) { return s == fileName; });
}

void TMRUManager::LoadFromIni(const platform::ProfileDocument& ini, const std::string& section)
{
    strings_.clear();
    // A Count above the capacity is cut to it; zero or a negative one leaves the list empty.
    const int count = std::min(ini.ReadInteger(section, "Count", 0), capacity_);
    for (int i = 1; i <= count; ++i) {
        const std::string name = ini.ReadString(section, "File" + std::to_string(i), "");
        if (!IsBlank(name) && std::find(strings_.begin(), strings_.end(), name) == strings_.end())
            strings_.push_back(name);
    }
}

void TMRUManager::SaveToIni(platform::ProfileDocument& ini, const std::string& section) const
{
    ini.EraseSection(section);
    // A name holding a line break cannot be one line's value: it is not kept over the session.
    std::vector<std::string> kept;
    for (const std::string& name : strings_)
        if (name.find_first_of("\r\n") == std::string::npos) kept.push_back(name);
    // The kept names are numbered without gaps: if the second of three is left out, Count is 2 and
    // the third becomes File2.
    ini.WriteInteger(section, "Count", static_cast<int>(kept.size()));
    for (std::size_t i = 0; i < kept.size(); ++i) ini.WriteString(section, "File" + std::to_string(i + 1), kept[i]);
}

void TMRUManager::LoadFromIni(const std::string& iniPath, const std::string& section)
{
    LoadFromIni(platform::ProfileDocument::Load(iniPath), section);
}

void TMRUManager::SaveToIni(const std::string& iniPath, const std::string& section) const
{
    platform::ProfileDocument ini = platform::ProfileDocument::Load(iniPath);
    SaveToIni(ini, section);
    ini.Save(iniPath);
}

}  // namespace core
