// The labelled input controls.
#include "core/ui/labelled_controls.h"

#include "core/globals.h"
#include "core/ui/input_pictures.h"
#include "core/ui/shown_items.h"
#include "platform/dialogs.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>
#include <iterator>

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

// The century of a year typed in two digits: the window 1930-2029, 30 to 99 in the 1900s and
// 00 to 29 in the 2000s.
int YearInWindow(int twoDigits) { return twoDigits + (twoDigits < 30 ? 2000 : 1900); }

// The text with a two-digit year field written out in four digits, once for each place the
// field's digits stand alone (no digit beside them): the picker's parser tells which place is
// the year, as only there four digits fit. None when the field holds no two digits.
QStringList WithYearWrittenOut(const QString& text, const QString& yearField)
{
    QStringList candidates;
    if (yearField.size() != 2 || !yearField[0].isDigit() || !yearField[1].isDigit()) return candidates;
    const QString year = QString::number(YearInWindow(yearField[0].digitValue() * 10 + yearField[1].digitValue()));
    for (qsizetype at = text.indexOf(yearField); at >= 0; at = text.indexOf(yearField, at + 1)) {
        const bool digitBefore = at > 0 && text[at - 1].isDigit();
        const bool digitAfter = at + 2 < text.size() && text[at + 2].isDigit();
        if (!digitBefore && !digitAfter) candidates << QString(text).replace(at, 2, year);
    }
    return candidates;
}

// Keys on which Qt leaves the field being typed, commits the text or steps the value: over a
// text it cannot take it then puts the previous value back (or steps from it).
bool LeavesTheField(int key)
{
    static constexpr int kKeys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab,    Qt::Key_Backtab,
                                    Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                                    Qt::Key_Home,   Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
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
    lineEdit()->installEventFilter(this);
}

void TDateTimePickerLabel::SetDateKind(bool date)
{
    setDisplayFormat(date ? WithFourDigitYears(QLocale().dateFormat(QLocale::ShortFormat))
                          : QStringLiteral("HH:mm:ss"));
    setCalendarPopup(date);
}

bool TDateTimePickerLabel::TakeShownText()
{
    const QString shown = lineEdit()->text();
    QString text = shown;
    int cursor = lineEdit()->cursorPosition();
    if (validate(text, cursor) == QValidator::Acceptable && text == shown) return true;  // Qt holds it already
    QStringList candidates{shown};
    if (displayedSections() & YearSection) {
        const QString year = sectionText(YearSection);
        // A year typed short ("9", "199") stays unfinished: Qt would pad it into one of the
        // first centuries.
        if (year.size() != 4) candidates = year.size() == 2 ? WithYearWrittenOut(shown, year) : QStringList();
    }
    // Nor is a cleared field taken as 0, as Qt would take it.
    for (int i = 0; i < sectionCount(); ++i)
        if (sectionText(sectionAt(i)).isEmpty()) candidates.clear();
    for (QString candidate : candidates) {
        fixup(candidate);
        int end = int(candidate.size());
        if (validate(candidate, end) != QValidator::Acceptable) continue;
        setDateTime(dateTimeFromText(candidate));
        return true;
    }
    validate(text = shown, cursor);  // the parser back on the text shown, for moving between its fields
    return false;
}

bool TDateTimePickerLabel::AcceptShownText()
{
    if (TakeShownText()) return true;
    platform::ShowMessage(
        ResourceString(displayedSections() & DateSections_Mask ? "Not a valid date" : "Not a valid time"));
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

bool TDateTimePickerLabel::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (LeavesTheField(key) && !TakeShownText() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // The text stays as typed, for Apply or a default button to refuse: Qt would put the
            // previous value back, and the button would store that.
            event->ignore();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel) {
        TakeShownText();  // the calendar opens on, and the wheel steps from, the value shown
    }
    return QDateTimeEdit::event(event);
}

// A click into another field of the text leaves the one being typed.
bool TDateTimePickerLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) TakeShownText();
    return QDateTimeEdit::eventFilter(watched, event);
}

// Losing the focus to Apply: a text that is no date or time stays as typed for Apply to
// refuse, where Qt's own handling would put the previous value back for Apply to store.
void TDateTimePickerLabel::focusOutEvent(QFocusEvent* event)
{
    if (TakeShownText()) return QDateTimeEdit::focusOutEvent(event);
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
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
