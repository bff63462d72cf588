// Files attached to waypoints and map features (attachments and alarm pictures and
// sounds; core/settings_store.h splits and finds their stored names): telling what kind of
// file it is, and opening it safely. A map opens in the program, a picture is shown, a
// sound is played, any other document opens with the desktop's handler for documents
// after the user agrees; programs and scripts are never started from a data file.
#pragma once

#include <string>
#include <vector>

namespace app {

// What the desktop side does; the main window installs an implementation. Without one
// every call answers false (nothing could be opened).
class DesktopHooks {
public:
    virtual ~DesktopHooks() = default;
    virtual bool OpenDocument(const std::string& path) = 0;
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args) = 0;
    virtual bool ShowPicture(const std::string& path) = 0;
    virtual bool PlaySound(const std::string& path) = 0;
};
DesktopHooks& Desktop();
void InstallDesktopHooks(DesktopHooks* hooks);  // not owned; nullptr: the idle hooks

enum class AttachmentKind { Map, Picture, Sound, Document, Program };
// By the name's extension and, for a file that exists, by its first bytes (an
// executable or a script with "#!" is a program whatever its name).
AttachmentKind ClassifyAttachment(const std::string& path);

// Opens a document through the desktop after asking; a program is refused with a
// message, and a name holding a NUL is not found. True when something was opened.
bool OpenDocumentSafely(const std::string& path);

}  // namespace app
