// Appending to a log file, a line or a few at a time, whole or not at all: a write that
// fails (a full disk, a file-size limit) leaves the log as it was, so no half line joins
// the next one and a log never lacks the header its reader counts on.
#pragma once

#include <string>

namespace core {

// Appends text (whole lines, each ending in a line end) to the log at path. A log that
// holds fewer than headLines whole lines (absent, empty, or a header cut short by a crash)
// holds no entries yet: it is started again with head. A last line left unfinished by a
// crash is cut off before the text. False when the write failed; the log is then as it
// was before, and a log the call created is removed.
bool AppendToLog(const std::string& path, const std::string& text, const std::string& head = {},
                 int headLines = 0);

}  // namespace core
