// What the file commands of the foreign formats do around their work: the busy cursor
// while they run with the program folder current again however they end, and the
// question before unsaved objects are replaced.
#pragma once

#include <string>

namespace data {

// The busy cursor while it lives: off again however the work ends.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The busy cursor while it lives, and then the program folder current again.
class BusyFileCommand {
public:
    BusyFileCommand() = default;
    ~BusyFileCommand();
    BusyFileCommand(const BusyFileCommand&) = delete;
    BusyFileCommand& operator=(const BusyFileCommand&) = delete;

private:
    BusyCursor busy_;
};

// A status text while a command works ("Saving USR File"): the command's result replaces
// it (Finish), and an end without one (a failure, a question answered No) clears it, so
// that the text of work under way never stays after the work.
class StatusWhileWorking {
public:
    explicit StatusWhileWorking(const std::string& text);
    ~StatusWhileWorking();
    StatusWhileWorking(const StatusWhileWorking&) = delete;
    StatusWhileWorking& operator=(const StatusWhileWorking&) = delete;
    void Finish(const std::string& result);

private:
    bool finished_ = false;
};

// "The <kind> Loaded have changes which have not been Saved", CR LF, the continue text
// (warning, Yes and No); true when `saved` or the user answers Yes.
bool ContinueWithUnsaved(bool saved, const std::string& kind, const std::string& continueText);

}  // namespace data
