// The dialog service registry, the messages of the program's end and the engine side of
// file dialogs.
#include "platform/dialogs.h"

#include "platform/cp1252.h"
#include "platform/program_folder.h"
#include "platform/state_reset.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace platform {

namespace {

// Answers without asking anybody: the safe "cancel" of every question.
class SilentDialogs final : public DialogService {
public:
    ModalResult MessageDlg(const std::string&, MsgDlgType, unsigned buttons, const std::string&) override
    {
        if (buttons & mbCancel) return ModalResult::Cancel;
        if (buttons & mbNo) return ModalResult::No;
        if (buttons & mbAbort) return ModalResult::Abort;
        return ModalResult::Ok;
    }
    void ShowMessage(const std::string&) override {}
    FileDialogAnswer RunFileDialog(const FileDialog& dialog) override
    {
        FileDialogAnswer answer;
        answer.filterIndex = dialog.FilterIndex;
        return answer;
    }
    bool SelectFolder(const std::string&, std::string&) override { return false; }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
};

// No reset: an idle stand-in, which keeps no values
SilentDialogs silentDialogs;
// No reset: installed by each start-up or test's dialogs and removed by them
DialogService* installed = nullptr;

DialogService& InstalledDialogs() { return installed ? *installed : silentDialogs; }

struct MessageState {
    bool ending = false;
    bool nobodyAnswers = false;
    std::set<std::string> said;      // the messages given since the end began
    std::set<std::string> onScreen;  // the messages that only inform, up now (boxes nest)
};
MessageState messageState;
const StateReset messageStateReset{"platform/dialogs", [] { messageState = {}; }};

// False when the message is not to be shown: up already (a failure that comes back while
// its box waits for a click), given already during this end, or written to standard error
// for want of anybody to click it away.
bool Deliver(const std::string& text)
{
    if (messageState.onScreen.count(text)) return false;
    if (messageState.ending && !messageState.said.insert(text).second) return false;
    if (!messageState.nobodyAnswers) return true;
    std::fprintf(stderr, "trovim: %s\n", ShownTextToUtf8(text).c_str());
    std::fflush(stderr);
    return false;
}

// A message counted as up while its box is shown.
class OnScreen {
public:
    explicit OnScreen(const std::string& text) : text_(text) { messageState.onScreen.insert(text_); }
    ~OnScreen() { messageState.onScreen.erase(text_); }
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;

private:
    std::string text_;
};

// The installed service, with the messages that only inform given by the rules above.
class InformingDialogs final : public DialogService {
public:
    ModalResult MessageDlg(const std::string& text, MsgDlgType type, unsigned buttons,
                           const std::string& caption) override
    {
        if ((buttons & ~mbOK) != 0) return InstalledDialogs().MessageDlg(text, type, buttons, caption);
        if (!Deliver(text)) return ModalResult::Ok;
        const OnScreen up(text);
        return InstalledDialogs().MessageDlg(text, type, buttons, caption);
    }
    void ShowMessage(const std::string& text) override
    {
        if (!Deliver(text)) return;
        const OnScreen up(text);
        InstalledDialogs().ShowMessage(text);
    }
    FileDialogAnswer RunFileDialog(const FileDialog& dialog) override
    {
        return InstalledDialogs().RunFileDialog(dialog);
    }
    bool SelectFolder(const std::string& title, std::string& folder) override
    {
        return InstalledDialogs().SelectFolder(title, folder);
    }
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override
    {
        return InstalledDialogs().InputQuery(caption, prompt, value);
    }
};

// No reset: forwards to the installed service, keeps no values
InformingDialogs informingDialogs;

}  // namespace

DialogService& Dialogs() { return informingDialogs; }

void BeginProgramEnd() { messageState.ending = true; }

void SetNobodyAnswers(bool nobody) { messageState.nobodyAnswers = nobody; }

bool NobodyAnswers() { return messageState.nobodyAnswers; }

void InstallDialogs(DialogService* service) { installed = service; }

void FileDialog::SetInitialDir(const std::string& folder)
{
    // Stored without a trailing separator, but a drive root ("C:\") and one-character
    // values ("/") stay as they are.
    std::string value = folder;
    if (value.size() > 1 && (value.back() == '\\' || value.back() == '/')
        && value[value.size() - 2] != ':')
        value.pop_back();
    initialDir_ = value;
}

std::string FileDialog::StartFolder() const
{
    const std::string folder = std::filesystem::path(FileName).parent_path().string();
    return folder.empty() ? initialDir_ : folder;
}

bool IsSettingsFolder(const std::string& folder)
{
    std::error_code error;
    const std::string settings = UserConfigFolder();
    return !settings.empty() && !folder.empty() && std::filesystem::equivalent(folder, settings, error);
}

std::string FileDialogStartFolder(const std::string& folder)
{
    std::error_code error;
    if (!folder.empty() && std::filesystem::is_directory(folder, error) && !IsSettingsFolder(folder)) return folder;
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

bool SelectFolder(const std::string& title, std::string& folder)
{
    std::string chosen = FileDialogStartFolder(folder);
    if (!Dialogs().SelectFolder(title, chosen)) return false;
    folder = chosen;
    return true;
}

bool FileDialog::Execute()
{
    SetInitialDir(FileDialogStartFolder(initialDir_));
    ChosenFiles.clear();
    FileDialog shown = *this;
    const std::filesystem::path preset(FileName);
    const std::string presetFolder = preset.parent_path().string();
    if (!presetFolder.empty() && FileDialogStartFolder(presetFolder) != presetFolder)
        shown.FileName = preset.filename().string();
    FileDialogAnswer answer = Dialogs().RunFileDialog(shown);
    if (!answer.accepted || answer.files.empty()) return false;
    ChosenFiles = answer.files;
    FileName = ChosenFiles.front();
    FilterIndex = answer.filterIndex;
    return true;
}

}  // namespace platform
