// The labelled input controls.
#include "core/ui/labelled_controls.h"

#include "core/ui/input_pictures.h"
#include "core/ui/shown_items.h"
#include "platform/dialogs.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"

#include <QAction>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QStyle>

namespace core {

namespace {

// Sends the key on to the control's own handling, with the picture's replacement text.
template <class Handle>
void ForwardKey(QKeyEvent* event, const QString& replacement, Handle handle)
{
    if (replacement.isEmpty()) {
        handle(event);
        return;
    }
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), replacement, event->isAutoRepeat(),
                      event->count());
    handle(&changed);
    event->setAccepted(changed.isAccepted());
}

// The locale's date form with every year shown in four digits, in the locale's order of day,
// month and year: a two-digit year hides the century, and a typed one would keep the shown
// date's century. Quoted text is left as it stands.
QString WithFourDigitYears(const QString& format)
{
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') quoted = !quoted;
        if (quoted || c != u'y') {
            result += c;
            continue;
        }
        while (i + 1 < format.size() && format[i + 1] == u'y') ++i;
        result += QStringLiteral("yyyy");
    }
    return result;
}

// Focus that Qt answers by selecting the whole text (Tab, Shift+Tab, an accelerator).
bool EnteredByKey(const QFocusEvent* event)
{
    return event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
           event->reason() == Qt::ShortcutFocusReason;
}

}  // namespace

// ---------------------------------------------------------------- TdpnLEdit

TdpnLEdit::TdpnLEdit(QWidget* parent) : QLineEdit(parent), LabelledControl(this, QString(), true)
{
    setMaxLength(10);
    setFixedHeight(20);
}

void TdpnLEdit::SetPicture(const QString& value) { picture_ = value.left(20); }

void TdpnLEdit::SetSetWidth(bool value)
{
    setWidth_ = value;
    if (value) {
        const QFont font = parentWidget() ? parentWidget()->window()->font() : this->font();
        resize(QFontMetrics(font).horizontalAdvance(QLatin1Char('X')) * (maxLength() + 1), height());
    }
    update();
}

void TdpnLEdit::keyPressEvent(QKeyEvent* event)
{
    QString replacement;
    if (HandlePictureKey(this, picture_, true, event, replacement)) return;
    ForwardKey(event, replacement, [this](QKeyEvent* e) { QLineEdit::keyPressEvent(e); });
}

void TdpnLEdit::focusInEvent(QFocusEvent* event)
{
    const bool selected = hasSelectedText();
    const int caret = cursorPosition();
    QLineEdit::focusInEvent(event);
    if (!selected && EnteredByKey(event)) setCursorPosition(caret);  // undoes Qt's select-all
}

// ---------------------------------------------------------------- TDpnComboBox

TDpnComboBox::TDpnComboBox(QWidget* parent) : QComboBox(parent), LabelledControl(this, QString(), true)
{
    setFixedHeight(std::max(17, sizeHint().height()));
}

int TDpnComboBox::ComboTextIndex() const
{
    const int found = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    return found < 0 ? 0 : found;
}

void TDpnComboBox::SetText(const QString& text)
{
    int found = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The settings file gives a text back without the blanks around it: an item that differs
    // only by them (the leading blank that sorts an item first) is the one stored.
    for (int i = 0; found < 0 && i < count(); ++i)
        if (!text.trimmed().isEmpty() && itemText(i).trimmed() == text.trimmed()) found = i;
    // A text kept in English or cut short: the language's item.
    if (found < 0 && !text.isEmpty()) found = FindShownItem(*this, platform::FromQString(text));
    if (found >= 0)
        setCurrentIndex(found);
    else if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(-1);
    if (isEditable() && found >= 0) setEditText(itemText(found));
}

void TDpnComboBox::keyPressEvent(QKeyEvent* event)
{
    QString replacement;
    if (HandlePictureKey(this, picture_, false, event, replacement)) return;
    ForwardKey(event, replacement, [this](QKeyEvent* e) { QComboBox::keyPressEvent(e); });
}

// ---------------------------------------------------------------- the others

TDateTimePickerLabel::TDateTimePickerLabel(QWidget* parent)
    : QDateTimeEdit(parent), LabelledControl(this, QStringLiteral("  "), false)
{
}

void TDateTimePickerLabel::SetDateKind(bool date)
{
    setDisplayFormat(date ? WithFourDigitYears(QLocale().dateFormat(QLocale::ShortFormat))
                          : QStringLiteral("HH:mm:ss"));
    setCalendarPopup(date);
}

TRxSpinEditLabel::TRxSpinEditLabel(QWidget* parent)
    : QDoubleSpinBox(parent), LabelledControl(this, QStringLiteral("  "), true)
{
    setDecimals(0);
    setFixedHeight(std::max(20, sizeHint().height()));
}

void TRxSpinEditLabel::focusInEvent(QFocusEvent* event)
{
    const bool selected = lineEdit()->hasSelectedText();
    const int caret = lineEdit()->cursorPosition();
    QDoubleSpinBox::focusInEvent(event);
    if (!selected && EnteredByKey(event)) lineEdit()->setCursorPosition(caret);  // undoes Qt's select-all
}

TFnpComboColorLabel::TFnpComboColorLabel(QWidget* parent)
    : TFnpComboColor(parent), LabelledControl(this, QStringLiteral("  "), true)
{
}

TImageComboBoxLabel::TImageComboBoxLabel(QWidget* parent)
    : TImageComboBox(parent), LabelledControl(this, QStringLiteral("  "), true)
{
}

TPathEditLabel::TPathEditLabel(QWidget* parent, bool folder, bool fullPlacement)
    : QLineEdit(parent), LabelledControl(this, QStringLiteral("  "), fullPlacement), folder_(folder)
{
    BrowseButton = addAction(style()->standardIcon(folder ? QStyle::SP_DirOpenIcon : QStyle::SP_FileIcon),
                             QLineEdit::TrailingPosition);
    connect(BrowseButton, &QAction::triggered, this, [this] { Browse(); });
}

std::string TPathEditLabel::Path() const { return platform::ShownPath(*this); }

void TPathEditLabel::SetPath(const std::string& path) { platform::ShowPath(*this, path); }

void TPathEditLabel::Browse()
{
    std::string path = Path();
    if (folder_) {
        if (platform::SelectFolder(platform::FromQString(DialogTitle), path)) SetPath(path);
        return;
    }
    platform::FileDialog dialog;
    dialog.Title = platform::FromQString(DialogTitle);
    dialog.Filter = Filter;
    dialog.FileName = path;
    if (!InitialDir.empty()) dialog.SetInitialDir(InitialDir);
    if (dialog.Execute()) SetPath(dialog.FileName);
}

TDriveComboBoxLabel::TDriveComboBoxLabel(QWidget* parent)
    : QComboBox(parent), LabelledControl(this, QStringLiteral("  "), false)
{
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) addItem(volume.rootPath());
}

}  // namespace core
