// The dialog service: every question the engine asks the user (message boxes, yes/no,
// open/save file, pick a folder, a line of input) goes through it. The program installs
// the Qt implementation; tests install ScriptedDialogs. Texts are Windows-1252 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

// Buttons of a message box, combinable.
enum MsgDlgButton : unsigned {
    mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3, mbAbort = 1u << 4,
    mbRetry = 1u << 5, mbIgnore = 1u << 6, mbAll = 1u << 7, mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9, mbHelp = 1u << 10,
};
constexpr unsigned mbYesNo = mbYes | mbNo;
constexpr unsigned mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr unsigned mbOKCancel = mbOK | mbCancel;

enum class ModalResult { None, Ok, Cancel, Abort, Retry, Ignore, Yes, No, All, NoToAll, YesToAll };

// Options of a file dialog, one bit each, in the order of the common file dialog flags.
enum OpenOption : std::uint32_t {
    ofReadOnly = 1u << 0, ofOverwritePrompt = 1u << 1, ofHideReadOnly = 1u << 2,
    ofNoChangeDir = 1u << 3, ofShowHelp = 1u << 4, ofNoValidate = 1u << 5,
    ofAllowMultiSelect = 1u << 6, ofExtensionDifferent = 1u << 7, ofPathMustExist = 1u << 8,
    ofFileMustExist = 1u << 9, ofCreatePrompt = 1u << 10, ofShareAware = 1u << 11,
    ofNoReadOnlyReturn = 1u << 12, ofNoTestFileCreate = 1u << 13, ofNoNetworkButton = 1u << 14,
    ofNoLongNames = 1u << 15, ofOldStyleDialog = 1u << 16, ofNoDereferenceLinks = 1u << 17,
    ofEnableSizing = 1u << 18,
};

// One open or save file dialog with its settings; the caller sets InitialDir and FileName,
// calls Execute() and reads FileName, ChosenFiles or FilterIndex afterwards.
struct FileDialog {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string Title;
    std::string Filter;       // "Text (*.txt)|*.txt|All Files (*.*)|*.*"
    int FilterIndex = 1;      // 1-based
    std::string DefaultExt;   // without the dot
    std::uint32_t Options = ofHideReadOnly | ofEnableSizing;
    std::string FileName;
    std::vector<std::string> ChosenFiles;

    void SetInitialDir(const std::string& folder);
    const std::string& InitialDir() const { return initialDir_; }
    // The folder the dialog shows first: the folder of FileName when it names one (a
    // dialog opens where its preset file is), else InitialDir.
    std::string StartFolder() const;

    // Shows the dialog through the installed service, in the folder FileDialogStartFolder
    // gives for InitialDir (which then holds it); a preset FileName keeps its folder only
    // when that passes the same rule, else the dialog gets its bare name. False when
    // cancelled (FilterIndex and FileName keep their values then, ChosenFiles stays empty).
    bool Execute();

private:
    std::string initialDir_;
};

// True when the folder is the user's configuration folder, however spelled: it holds the
// settings and none of the user's files.
bool IsSettingsFolder(const std::string& folder);

// The folder a file dialog or folder picker opens in: the folder asked for when it is
// there, else the user's home folder; never the settings folder. Execute starts every file
// dialog and SelectFolder every folder picker by this rule.
std::string FileDialogStartFolder(const std::string& folder);

// The folder picker of the installed service, opened in FileDialogStartFolder(folder);
// folder takes the choice, and keeps its value when the picker is cancelled (false).
bool SelectFolder(const std::string& title, std::string& folder);

// What the service answers for one file dialog.
struct FileDialogAnswer {
    bool accepted = false;
    std::vector<std::string> files;  // full names; one entry unless multi-select
    int filterIndex = 1;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // A message box with the system's text; returns the button pressed.
    virtual ModalResult MessageDlg(const std::string& text, MsgDlgType type, unsigned buttons,
                                   const std::string& caption = {}) = 0;
    // A plain information box with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // The file dialog and the folder picker, opened where they are told; the program
    // calls them through FileDialog::Execute and platform::SelectFolder, which apply the
    // start-folder rule.
    virtual FileDialogAnswer RunFileDialog(const FileDialog& dialog) = 0;
    // Folder picker starting in folder; false when cancelled.
    virtual bool SelectFolder(const std::string& title, std::string& folder) = 0;
    // A one-line input box; false when cancelled.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
};

// The installed service. Until one is installed, a service that answers every question
// with its cancel/no default and records nothing is used, so engine code never crashes.
DialogService& Dialogs();
// Installs a service (not owned); nullptr restores the default.
void InstallDialogs(DialogService* service);

// The program's end, from the point where Quit can no longer be taken back until its
// windows are gone: meanwhile a message that only informs (OK and nothing else) is given
// once, however often its failure comes back (each window that closes writes the same
// settings file). Each start begins with no end under way.
void BeginProgramEnd();
// Nobody answers any more (the session is ending by a signal): until the next start, or
// until the end is refused (false), a message that only informs goes to standard error
// instead of waiting for a click. Questions are still asked.
void SetNobodyAnswers(bool nobody);
bool NobodyAnswers();

// Shortcuts used all over the engine.
inline void ShowMessage(const std::string& text) { Dialogs().ShowMessage(text); }
inline ModalResult MessageDlg(const std::string& text, MsgDlgType type, unsigned buttons)
{
    return Dialogs().MessageDlg(text, type, buttons);
}

}  // namespace platform
