// A dialog service for tests: answers come from queues, and every question asked is
// recorded so a test can check the texts and their order.
#pragma once

#include "platform/dialogs.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class ScriptedDialogs final : public DialogService {
public:
    struct Asked {
        std::string kind;  // "message", "show", "file", "folder", "input"
        std::string text;  // message text, dialog title or prompt
    };

    // Installs itself for the lifetime of the object.
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    std::deque<ModalResult> messageAnswers;      // empty: the default of MessageDlg
    std::deque<FileDialogAnswer> fileAnswers;    // empty: cancelled
    std::deque<std::string> folderAnswers;       // empty: cancelled
    std::deque<std::string> inputAnswers;        // empty: cancelled
    // Run while a message question is open (before it is answered), each once, in order:
    // what the program does meanwhile (a timer, another window).
    std::deque<std::function<void()>> whileAsked;
    // The same while a shown message (ShowMessage) is open.
    std::deque<std::function<void()>> whileShown;
    std::vector<Asked> asked;
    // The folder each file dialog or folder picker started in, in order.
    std::vector<std::string> startFolders;
    // The filter of each file dialog, in order.
    std::vector<std::string> filters;
    // The file name each file dialog offered, in order.
    std::vector<std::string> presetNames;

    // Convenience: queue a file dialog that accepts the given names.
    void AcceptFile(const std::string& name, int filterIndex = 1);
    void CancelFile();
    // All texts shown, of every kind, in order.
    std::vector<std::string> Texts() const;

    ModalResult MessageDlg(const std::string& text, MsgDlgType type, unsigned buttons,
                           const std::string& caption) override;
    void ShowMessage(const std::string& text) override;
    FileDialogAnswer RunFileDialog(const FileDialog& dialog) override;
    bool SelectFolder(const std::string& title, std::string& folder) override;
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
};

}  // namespace platform
