// A list of recently used files or folders (the main window's map files, the index map's
// maps and search folders): newest first, at most 20 names by default, one entry per
// name. Kept in a section of the settings file ("Recent Files" for the map files).
#pragma once

#include <string>
#include <vector>

namespace platform {
class ProfileDocument;
}

namespace core {

class TMRUManager {
public:
    explicit TMRUManager(int capacity = 20) : capacity_(capacity) {}

    // Puts the name first; an entry of the same name (byte for byte) moves.
    void Add(const std::string& fileName);
    void Remove(const std::string& fileName);
    void Clear() { strings_.clear(); }
    const std::vector<std::string>& Strings() const { return strings_; }
    int Capacity() const { return capacity_; }

    // "Recent Files": "Count" and the names under "File1" ... in list order.
    void LoadFromIni(const platform::ProfileDocument& ini, const std::string& section = "Recent Files");
    // Replaces the section as a whole.
    void SaveToIni(platform::ProfileDocument& ini, const std::string& section = "Recent Files") const;
    // The same on the file itself; saving throws platform::ProfileWriteError on failure.
    void LoadFromIni(const std::string& iniPath, const std::string& section = "Recent Files");
    void SaveToIni(const std::string& iniPath, const std::string& section = "Recent Files") const;

private:
    int capacity_;
    std::vector<std::string> strings_;
};

}  // namespace core
