// Queue-driven dialog service for tests.
#include "platform/scripted_dialogs.h"

namespace platform {

ScriptedDialogs::ScriptedDialogs() { InstallDialogs(this); }

ScriptedDialogs::~ScriptedDialogs() { InstallDialogs(nullptr); }

void ScriptedDialogs::AcceptFile(const std::string& name, int filterIndex)
{
    // The name becomes the only entry of the answer's name list; call this once per expected
    // dialog, as each dialog takes one answer from the front.
    fileAnswers.push_back(FileDialogAnswer{true, {name}, filterIndex});
}

void ScriptedDialogs::CancelFile() { fileAnswers.push_back(FileDialogAnswer{}); }

std::vector<std::string> ScriptedDialogs::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& a : asked) texts.push_back(a.text);
    return texts;
}

ModalResult ScriptedDialogs::MessageDlg(const std::string& text, MsgDlgType, unsigned buttons,
                                        const std::string&)
{
    // Recorded before any answer or callback, so a question asked by a callback comes after this
    // one in the list.
    asked.push_back({"message", text});
    // Used when no answer is queued: mbCancel wins over mbNo, so a question with both gets Cancel,
    // one with only mbNo gets No, and one with neither gets Ok.
    ModalResult answer = buttons & mbCancel ? ModalResult::Cancel : buttons & mbNo ? ModalResult::No : ModalResult::Ok;
    if (!messageAnswers.empty()) {
        answer = messageAnswers.front();
        messageAnswers.pop_front();
    }
    // Run once the answer is taken, so that the questions it asks get answers of their own.
    if (!whileAsked.empty()) {
        // Taken off the queue before it runs: a callback that asks another question then uses the
        // next entry instead of starting itself again.
        const std::function<void()> meanwhile = std::move(whileAsked.front());
        whileAsked.pop_front();
        meanwhile();
    }
    return answer;
}

void ScriptedDialogs::ShowMessage(const std::string& text)
{
    asked.push_back({"show", text});
    if (!whileShown.empty()) {
        const std::function<void()> meanwhile = std::move(whileShown.front());
        whileShown.pop_front();
        meanwhile();
    }
}

FileDialogAnswer ScriptedDialogs::RunFileDialog(const FileDialog& dialog)
{
    asked.push_back({"file", dialog.Title});
    startFolders.push_back(dialog.StartFolder());
    filters.push_back(dialog.Filter);
    presetNames.push_back(dialog.FileName);
    // With nothing queued the dialog counts as cancelled and keeps the filter index it came with.
    if (fileAnswers.empty()) return FileDialogAnswer{false, {}, dialog.FilterIndex};
    FileDialogAnswer a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

bool ScriptedDialogs::SelectFolder(const std::string& title, std::string& folder)
{
    asked.push_back({"folder", title});
    // Noted before the answer overwrites it; folder pickers and file dialogs share this list, so
    // its positions follow both kinds together.
    startFolders.push_back(folder);
    if (folderAnswers.empty()) return false;
    folder = folderAnswers.front();
    folderAnswers.pop_front();
    return true;
}

bool ScriptedDialogs::InputQuery(const std::string&, const std::string& prompt, std::string& value)
{
    asked.push_back({"input", prompt});
    // Without a queued answer the caller's value stays as it was.
    if (inputAnswers.empty()) return false;
    value = inputAnswers.front();
    inputAnswers.pop_front();
    return true;
}

}  // namespace platform
