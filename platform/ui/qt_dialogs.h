// The Qt implementation of the dialog service: message boxes with the system's captions
// and buttons, resizable open and save dialogs honouring the file dialog options, a
// folder picker and a one-line input box.
#pragma once

#include "platform/dialogs.h"

#include <QStringList>

class QWidget;

namespace platform {

class QtDialogs final : public DialogService {
public:
    ModalResult MessageDlg(const std::string& text, MsgDlgType type, unsigned buttons,
                           const std::string& caption) override;
    void ShowMessage(const std::string& text) override;
    FileDialogAnswer RunFileDialog(const FileDialog& dialog) override;
    bool SelectFolder(const std::string& title, std::string& folder) override;
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
};

// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*" as Qt name filters, one per pair; a
// description whose own bracket already lists the patterns is not given them twice.
QStringList QtNameFilters(const std::string& filter);

// Places a window horizontally centred with a third of the free screen height above it.
void CenterDialogWindow(QWidget* window);

}  // namespace platform
