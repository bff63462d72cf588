// The dialog service registry and the engine side of file dialogs.
#include "platform/dialogs.h"

#include "platform/program_folder.h"

#include <cstdlib>
#include <filesystem>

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

SilentDialogs silentDialogs;
DialogService* installed = nullptr;

}  // namespace

DialogService& Dialogs() { return installed ? *installed : silentDialogs; }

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

std::string FileDialogStartFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const std::string settings = UserConfigFolder();
    const bool settingsFolder = !settings.empty() && fs::equivalent(folder, settings, error);
    if (!folder.empty() && fs::is_directory(folder, error) && !settingsFolder) return folder;
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

bool FileDialog::Execute()
{
    SetInitialDir(FileDialogStartFolder(initialDir_));
    ChosenFiles.clear();
    FileDialogAnswer answer = Dialogs().RunFileDialog(*this);
    if (!answer.accepted || answer.files.empty()) return false;
    ChosenFiles = answer.files;
    FileName = ChosenFiles.front();
    FilterIndex = answer.filterIndex;
    return true;
}

}  // namespace platform
