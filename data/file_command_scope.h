// What the file commands of the foreign formats do around their work: the busy cursor
// while they run with the program folder current again however they end, and the
// question before unsaved objects are replaced.
#pragma once

#include <string>

namespace data {

class BusyFileCommand {
public:
    BusyFileCommand();
    ~BusyFileCommand();
    BusyFileCommand(const BusyFileCommand&) = delete;
    BusyFileCommand& operator=(const BusyFileCommand&) = delete;
};

// "The <kind> Loaded have changes which have not been Saved", CR LF, the continue text
// (warning, Yes and No); true when `saved` or the user answers Yes.
bool ContinueWithUnsaved(bool saved, const std::string& kind, const std::string& continueText);

}  // namespace data
