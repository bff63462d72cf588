// A user who goes along with every question, so that the path behind it runs: Yes or OK to
// each message, the input file to an open dialog, a file in the target's scratch folder to
// a save dialog, the scratch folder to a folder choice and the preset text to an input box.
// Nothing is read or written outside the scratch folder. A box that shows the text of an
// exception the program did not throw for the user stops the run.
#pragma once

#include "fuzz/foreign_exception_text.h"
#include "platform/dialogs.h"

#include <string>

class AnsweringDialogs final : public platform::DialogService {
public:
    std::string openFile;   // the file an open dialog picks
    std::string saveFile;   // the file a save dialog picks
    std::string folder;     // the folder a folder choice picks
    int boxes = 0;          // the message boxes shown so far

    AnsweringDialogs() { platform::InstallDialogs(this); }
    ~AnsweringDialogs() override { platform::InstallDialogs(nullptr); }
    AnsweringDialogs(const AnsweringDialogs&) = delete;
    AnsweringDialogs& operator=(const AnsweringDialogs&) = delete;

    platform::ModalResult MessageDlg(const std::string& text, platform::MsgDlgType, unsigned buttons,
                                     const std::string&) override
    {
        ++boxes;
        StopOnForeignExceptionText(text);
        if (buttons & platform::mbYes) return platform::ModalResult::Yes;
        return platform::ModalResult::Ok;
    }
    void ShowMessage(const std::string& text) override
    {
        ++boxes;
        StopOnForeignExceptionText(text);
    }
    platform::FileDialogAnswer RunFileDialog(const platform::FileDialog& dialog) override
    {
        const std::string& file = dialog.kind == platform::FileDialog::Kind::Save ? saveFile : openFile;
        if (file.empty()) return {};
        return {true, {file}, dialog.FilterIndex};
    }
    bool SelectFolder(const std::string&, std::string& chosen) override
    {
        chosen = folder;
        return !folder.empty();
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return true; }
};
