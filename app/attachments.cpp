// Attached files: names, kinds and the safe opening rules.
#include "app/attachments.h"
#include "platform/cp1252.h"
#include "platform/hook.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "platform/dialogs.h"

#include <array>
#include <fstream>

namespace app {

namespace {
// Without a main window nothing can be opened.
class IdleDesktop final : public DesktopHooks {
public:
    bool OpenDocument(const std::string&) override { return false; }
    bool StartProgram(const std::string&, const std::vector<std::string>&) override { return false; }
    bool ShowPicture(const std::string&) override { return false; }
    bool PlaySound(const std::string&) override { return false; }
};
IdleDesktop idleDesktop;
// This pointer is never null: it starts at the idle object and InstallDesktopHooks puts that
// object back for a null argument, so Desktop() can dereference it without a test.
DesktopHooks* desktop = &idleDesktop;

std::string Extension(const std::string& path)
{
    // The folder is cut off first, so that a dot in a folder name is not taken for the start of an
    // extension. "maps.old/readme" gives an empty text and "a.tar.gz" gives "GZ".
    const std::string name = core::ExtractFileName(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : core::UpperCaseText(name.substr(dot + 1));
}

bool OneOf(const std::string& ext, std::initializer_list<const char*> list)
{
    for (const char* e : list)
        if (ext == e) return true;
    return false;
}

// Executable formats and scripts by their first bytes.
bool LooksLikeProgram(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::array<char, 4> head{};
    // A read of four bytes fails on a shorter file, but two bytes are enough for the "#!" and "MZ"
    // tests, so only files with fewer than two are given up. The array starts as zeros, so the
    // bytes that were not read cannot match the ELF mark.
    if (!in.read(head.data(), head.size()) && in.gcount() < 2) return false;
    if (head[0] == '#' && head[1] == '!') return true;                                  // script
    if (head[0] == 'M' && head[1] == 'Z') return true;                                  // Windows program
    return head[0] == '\x7f' && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';  // ELF
}
}  // namespace

DesktopHooks& Desktop() { return *desktop; }
namespace {
const platform::HostWatch watchedDesktopHooks{"InstallDesktopHooks", desktop, &idleDesktop};
}  // namespace
void InstallDesktopHooks(DesktopHooks* hooks) { desktop = hooks ? hooks : &idleDesktop; }

AttachmentKind ClassifyAttachment(const std::string& path)
{
    const std::string ext = Extension(path);
    // Programs are tested before the other kinds, so "area.map.exe" is a Program although its name
    // also holds ".MAP". Extension returns capitals, and new entries in these lists must be in
    // capitals too.
    if (OneOf(ext, {"EXE", "COM", "BAT", "CMD", "PIF", "SCR", "MSI", "CPL", "HTA", "LNK", "REG", "VBS", "VBE", "JS",
                    "JSE", "WSF", "WSH", "PS1", "SH", "BASH", "CSH", "KSH", "ZSH", "PY", "PL", "RB", "PHP", "JAR",
                    "DESKTOP", "APPIMAGE", "RUN", "BIN", "DLL", "SO"}))
        return AttachmentKind::Program;
    if (core::FileExists(path) && LooksLikeProgram(path)) return AttachmentKind::Program;
    // The text is looked for in the whole path and not only at its end. As this comes before the
    // picture test, "trip.map.bmp" is a Map.
    if (core::UpperCaseText(path).find(".MAP") != std::string::npos) return AttachmentKind::Map;
    if (OneOf(ext, {"BMP", "PNG", "JPG", "JPEG", "GIF", "TIF", "TIFF"})) return AttachmentKind::Picture;
    if (ext == "WAV") return AttachmentKind::Sound;
    // Whatever is left counts as a document, including a name without an extension.
    return AttachmentKind::Document;
}

bool OpenDocumentSafely(const std::string& path)
{
    using platform::MsgDlgType;
    const std::string crlf2 = "\r\n\r\n";
    // The desktop would open the file that the name names up to its NUL.
    if (platform::HoldsNul(path)) {
        // This check has to come before the classification, which takes the extension from the
        // whole string: for "run.exe", a NUL and ".txt" it would see TXT.
        platform::ShowMessage(core::ResourceString("File Attachment not found."));
        return false;
    }
    // A program is refused without a question, so the user has no way to agree to it here.
    if (ClassifyAttachment(path) == AttachmentKind::Program) {
        platform::MessageDlg(core::ResourceString("The attached file") + crlf2 + platform::PathInMessage(path) + crlf2 +
                                 core::ResourceString("is a program or a script and is not started."),
                             MsgDlgType::Warning, platform::mbOK);
        return false;
    }
    if (platform::MessageDlg(core::ResourceString("Open the attached file") + crlf2 + platform::PathInMessage(path) +
                                 crlf2 +
                                 core::ResourceString("with the program the desktop uses for this kind of document?"),
                             MsgDlgType::Confirmation, platform::mbYesNo) != platform::ModalResult::Yes)
        return false;
    // The hooks decide the result. With the idle hooks it is false even after the user said yes.
    return Desktop().OpenDocument(path);
}

}  // namespace app
