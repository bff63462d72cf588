// Qt dialogs behind the dialog service.
#include "platform/ui/qt_dialogs.h"

#include "platform/ui/qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include <utility>
#include <vector>

namespace platform {

namespace {

struct ButtonMap {
    unsigned flag;
    QMessageBox::StandardButton button;
    ModalResult result;
};

// In the order the system lays the buttons out.
const ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, ModalResult::Yes},
    {mbNo, QMessageBox::No, ModalResult::No},
    {mbOK, QMessageBox::Ok, ModalResult::Ok},
    {mbCancel, QMessageBox::Cancel, ModalResult::Cancel},
    {mbAbort, QMessageBox::Abort, ModalResult::Abort},
    {mbRetry, QMessageBox::Retry, ModalResult::Retry},
    {mbIgnore, QMessageBox::Ignore, ModalResult::Ignore},
    {mbNoToAll, QMessageBox::NoToAll, ModalResult::NoToAll},
    {mbYesToAll, QMessageBox::YesToAll, ModalResult::YesToAll},
    {mbHelp, QMessageBox::Help, ModalResult::None},
};

// Message boxes are titled with the program's name (not the toolkit's display name,
// which the window system would append to every window title).
const QString kProgramTitle = QStringLiteral("Trovimapper");

// A message box's frame: title and close button only, no minimise or maximise. It stays on
// top as the tool windows do, or one of them (the index map, the distance display) could
// cover it and take the clicks meant for its buttons.
void PlainDialogFrame(QWidget& box)
{
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::WindowStaysOnTopHint);
}

QString Caption(MsgDlgType type, const std::string& caption)
{
    if (!caption.empty()) return ToQString(caption);
    switch (type) {
    case MsgDlgType::Warning: return QApplication::translate("Dialogs", "Warning");
    case MsgDlgType::Error: return QApplication::translate("Dialogs", "Error");
    case MsgDlgType::Information: return QApplication::translate("Dialogs", "Information");
    case MsgDlgType::Confirmation: return QApplication::translate("Dialogs", "Confirm");
    case MsgDlgType::Custom: break;
    }
    return kProgramTitle;
}

QMessageBox::Icon Icon(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning: return QMessageBox::Warning;
    case MsgDlgType::Error: return QMessageBox::Critical;
    case MsgDlgType::Information: return QMessageBox::Information;
    case MsgDlgType::Confirmation: return QMessageBox::Question;
    case MsgDlgType::Custom: break;
    }
    return QMessageBox::NoIcon;
}

QString Normalised(QString patterns)
{
    patterns.replace(';', ' ').replace(',', ' ');
    return patterns.simplified().toLower();
}

}  // namespace

QStringList QtNameFilters(const std::string& filter)
{
    const QStringList parts = ToQString(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // The description without the patterns it repeats, which Qt shows after it.
        const auto withoutPatterns = [&patterns](QString description) {
            description = description.trimmed();
            const int open = description.lastIndexOf('(');
            if (open >= 0 && description.endsWith(')')
                && Normalised(description.mid(open + 1, description.size() - open - 2)) == Normalised(patterns))
                description = description.left(open).trimmed();
            return description;
        };
        // The description is the language's: looked up without its patterns, or else as the
        // program writes it, as its other texts are ("Map Files (*.map)"); the patterns are
        // the file system's.
        const QString written = parts[i].trimmed();
        const QString plain = withoutPatterns(written);
        QString description = QApplication::translate("Dialogs", plain.toUtf8().constData());
        if (description == plain) description = QApplication::translate("Resources", written.toUtf8().constData());
        filters << withoutPatterns(description) + " (" + patterns.simplified() + ")";
    }
    return filters;
}

void CenterDialogWindow(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 3);
}

ModalResult QtDialogs::MessageDlg(const std::string& text, MsgDlgType type, unsigned buttons,
                                  const std::string& caption)
{
    QMessageBox box(Icon(type), Caption(type, caption), ToQString(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    PlainDialogFrame(box);
    std::vector<std::pair<QAbstractButton*, ModalResult>> shown;
    for (const ButtonMap& b : kButtons)
        if (buttons & b.flag) shown.emplace_back(box.addButton(b.button), b.result);
    // The "All" button has no standard counterpart.
    if (buttons & mbAll)
        shown.emplace_back(box.addButton(QApplication::translate("Dialogs", "&All"), QMessageBox::YesRole),
                           ModalResult::All);
    if (shown.empty()) shown.emplace_back(box.addButton(QMessageBox::Ok), ModalResult::Ok);
    box.exec();
    for (const auto& [button, result] : shown)
        if (button == box.clickedButton()) return result;
    // Closed with Escape or the window's close button: the system answers Cancel.
    return ModalResult::Cancel;
}

void QtDialogs::ShowMessage(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, kProgramTitle, ToQString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    PlainDialogFrame(box);
    box.exec();
}

FileDialogAnswer QtDialogs::RunFileDialog(const FileDialog& dialog)
{
    FileDialogAnswer answer;
    answer.filterIndex = dialog.FilterIndex;

    QFileDialog box(QApplication::activeWindow(), ToQString(dialog.Title), PathToQString(dialog.StartFolder()));
    const bool open = dialog.kind == FileDialog::Kind::Open;
    box.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (open) {
        if (dialog.Options & ofAllowMultiSelect)
            box.setFileMode(QFileDialog::ExistingFiles);
        else if (dialog.Options & ofFileMustExist)
            box.setFileMode(QFileDialog::ExistingFile);
        else
            box.setFileMode(QFileDialog::AnyFile);
    } else {
        box.setFileMode(QFileDialog::AnyFile);
        if (!(dialog.Options & ofOverwritePrompt)) box.setOption(QFileDialog::DontConfirmOverwrite);
    }
    box.setSizeGripEnabled(true);
    const QStringList filters = QtNameFilters(dialog.Filter);
    if (!filters.isEmpty()) {
        box.setNameFilters(filters);
        if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
            box.selectNameFilter(filters[dialog.FilterIndex - 1]);
    }
    if (!dialog.DefaultExt.empty()) box.setDefaultSuffix(ToQString(dialog.DefaultExt));
    if (!dialog.FileName.empty()) box.selectFile(PathToQString(dialog.FileName));
    box.resize(box.sizeHint());
    CenterDialogWindow(&box);

    for (;;) {
        if (box.exec() != QDialog::Accepted) return answer;
        QStringList files = box.selectedFiles();
        if (files.isEmpty()) return answer;
        // A save dialog that may only replace an existing file (or an open dialog that
        // names a file that is not there) asks again, as the system dialog does.
        const bool mustExist = (dialog.Options & ofFileMustExist) != 0;
        const bool pathMustExist = (dialog.Options & ofPathMustExist) != 0;
        QString missing;
        for (const QString& f : files) {
            const QFileInfo info(f);
            if ((mustExist && !info.exists()) || (pathMustExist && !info.absoluteDir().exists())) {
                missing = f;
                break;
            }
        }
        if (!missing.isEmpty()) {
            QMessageBox::warning(&box, box.windowTitle(),
                                 QApplication::translate("Dialogs", "%1\nFile not found.\nPlease verify the "
                                                                    "correct file name was given.")
                                     .arg(missing));
            continue;
        }
        answer.accepted = true;
        for (const QString& f : files) answer.files.push_back(PathFromQString(f));
        answer.filterIndex = filters.indexOf(box.selectedNameFilter()) + 1;
        if (answer.filterIndex < 1) answer.filterIndex = dialog.FilterIndex;
        return answer;
    }
}

bool QtDialogs::SelectFolder(const std::string& title, std::string& folder)
{
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), ToQString(title),
                                                             PathToQString(folder));
    if (chosen.isEmpty()) return false;
    folder = PathFromQString(chosen);
    return true;
}

bool QtDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), ToQString(caption), ToQString(prompt),
                                               QLineEdit::Normal, ToQString(value), &ok);
    if (!ok) return false;
    value = FromQString(text);
    return true;
}

}  // namespace platform
