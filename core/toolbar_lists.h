// The two lists of the tool bar customisation window: the commands still available and
// the buttons on the bar in order, with adding, removing and moving, and the [Toolbar]
// section read into them and written back from them.
#pragma once

#include <string>
#include <vector>

namespace platform {
class ProfileDocument;
}

namespace core {

class ToolbarLists {
public:
    std::vector<int> Available;  // key-command entries, sorted by display text
    std::vector<int> Current;    // in tool bar order
    int AvailableIndex = -1;     // selection; -1 none
    int CurrentIndex = -1;
    std::string Position = "Top";
    bool Flow = true;
    bool Flat = true;

    void Read(const platform::ProfileDocument& ini);
    // Erases and writes the whole section; at most 120 buttons.
    void Write(platform::ProfileDocument& ini) const;

    void Add();
    void Remove();
    void Up();
    void Down();

    // The text an entry shows: the name without surrounding blanks, the separator as
    // " Separator".
    static std::string DisplayText(int entry);

private:
    void SortAvailable();
};

}  // namespace core
