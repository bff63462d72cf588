// Appending to a log file, a line or a few at a time, whole or not at all: a write that
// fails (a full disk, a file-size limit) leaves the log as it was, so no half line joins
// the next one and a log never lacks the header its reader counts on.
#pragma once

#include <string>
#include <string_view>

namespace core {

// Whether a log's last line, which has no line end, reads whole: each log knows the form
// of its lines.
using WholeLineCheck = bool (*)(std::string_view line);

// Appends text (whole lines, each ending in CR LF) to the log at path. A log that holds
// fewer than headLines whole lines (absent, empty, or a header cut short by a crash) holds
// no entries yet: it is started again with head. A last line ended by a lone CR is ended
// with its LF and kept; one without a line end is ended and kept when isWholeLine says it
// reads whole (an editor may save a file so); else it is a piece a crash left and is cut
// off before the text. False when the write failed; the
// log is then as it was before, and a log the call created is removed.
bool AppendToLog(const std::string& path, const std::string& text, WholeLineCheck isWholeLine,
                 const std::string& head = {}, int headLines = 0);

}  // namespace core
