// The folder edit of the import windows.
#include "mapmaking/ui/folder_edit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "core/ui/help.h"
#include "platform/dialogs.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

// Puts a line edit and a browse button side by side, with Text() and SetText() passing the folder
// through the platform's path helpers. Callers should use those two instead of reading the edit
// directly.
FolderEdit::FolderEdit(const QString& title, QWidget* parent) : QWidget(parent), title_(title)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(this);
    auto* browse = new QToolButton(this);
    browse->setText("...");
    layout->addWidget(edit, 1);
    layout->addWidget(browse);
    connect(browse, &QToolButton::clicked, this, [this] {
        // The picker starts from the folder now in the box, and the box changes only when the
        // picker reports a choice.
        std::string folder = Text();
        if (platform::SelectFolder(platform::FromQString(title_), folder)) SetText(folder);
    });
}

std::string FolderEdit::Text() const { return platform::ShownPath(*edit); }
void FolderEdit::SetText(const std::string& folder) { platform::ShowPath(*edit, folder); }

void ShowImportHelp(const std::string& page, const std::string& anchor)
{
    core::ShowHelpTopic("h", page, anchor, true);
}

}  // namespace mapmaking
