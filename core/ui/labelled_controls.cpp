// The labelled input controls.
#include "core/ui/labelled_controls.h"

#include "core/globals.h"
#include "core/ui/default_buttons.h"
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
#include <QMouseEvent>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>
#include <utility>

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

// The field of the text a caret place stands in or at the edge of: its run of letters and
// digits, from its first place to its last (both ends belong to it). The separators between
// fields are neither.
std::pair<qsizetype, qsizetype> FieldAround(const QString& text, qsizetype place)
{
    qsizetype first = place, last = place;
    while (first > 0 && text[first - 1].isLetterOrNumber()) --first;
    while (last < text.size() && text[last].isLetterOrNumber()) ++last;
    return {first, last};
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

TDateTimePickerLabel::ZeroLedYear TDateTimePickerLabel::FindZeroLedYear(const QString& text) const
{
    if (!(displayedSections() & YearSection)) return {};
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].digitValue() != 0 || (at > 0 && text[at - 1].isDigit())) continue;
        const qsizetype size = at + 1 < text.size() && text[at + 1].isDigit() ? 2 : 1;
        if (at + size < text.size() && text[at + size].isDigit()) continue;
        // Only the year's place takes four digits.
        QString written = text;
        written.replace(at, size, QString::number(YearInWindow(size == 2 ? text[at + 1].digitValue() : 0)));
        int end = int(written.size());
        if (QDateTimeEdit::validate(written, end) != QValidator::Invalid) return {at, size};
    }
    return {};
}

// Qt takes a year typed with a leading zero for one of the first centuries: a lone 0 shows
// as 0000, full, and 05 is refused, so 2000-2009 could be typed only in four digits. Such a
// year is the window's: written out at once in two digits, and kept as typed in one, for the
// next digit.
QValidator::State TDateTimePickerLabel::validate(QString& input, int& pos) const
{
    const QString typed = input;
    const int typedPos = pos;
    if (QDateTimeEdit::validate(input, pos) == QValidator::Acceptable) return QValidator::Acceptable;
    const ZeroLedYear year = FindZeroLedYear(typed);
    input = typed;
    pos = typedPos;
    if (year.at < 0) return QDateTimeEdit::validate(input, pos);  // the parser back on the text
    if (year.size == 2) {
        input.replace(year.at, 2, QString::number(YearInWindow(typed[year.at + 1].digitValue())));
        if (pos > year.at) pos += 2;
        return QDateTimeEdit::validate(input, pos);
    }
    // The parser reads a stand-in of the same length, so its fields stand where the text's do.
    QString standIn = typed;
    standIn[year.at] = u'2';
    int standInPos = typedPos;
    if (QDateTimeEdit::validate(standIn, standInPos) == QValidator::Invalid) return QDateTimeEdit::validate(input, pos);
    return QValidator::Intermediate;
}

bool TDateTimePickerLabel::TakeShownText()
{
    const QString shown = lineEdit()->text();
    QString text = shown;
    int cursor = lineEdit()->cursorPosition();
    if (validate(text, cursor) == QValidator::Acceptable && text == shown) return true;  // Qt holds it already
    QStringList candidates{shown};
    if (displayedSections() & YearSection) {
        // A lone 0 stays as typed, where Qt's own reading of the fields is off by the 000 it
        // would pad.
        const ZeroLedYear zeroLed = FindZeroLedYear(shown);
        const QString year = zeroLed.at >= 0 ? shown.mid(zeroLed.at, zeroLed.size) : sectionText(YearSection);
        // A year typed short ("9", "0", "199") stays unfinished: Qt would pad it into one of the
        // first centuries.
        if (year.size() != 4) candidates = year.size() == 2 ? WithYearWrittenOut(shown, year) : QStringList();
    }
    // Nor is a cleared field taken as 0, as Qt would take it.
    for (int i = 0; i < sectionCount() && !candidates.isEmpty(); ++i)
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

bool TDateTimePickerLabel::CaretLeavesTheField(int place) const
{
    const QString text = lineEdit()->text();
    return FieldAround(text, std::clamp<qsizetype>(place, 0, text.size())) !=
           FieldAround(text, lineEdit()->cursorPosition());
}

bool TDateTimePickerLabel::LeavesTheField(const QKeyEvent& key) const
{
    // A caret move by one place, to either end, or (with Ctrl) to the next field. The arrows go
    // the way the text runs, as the line edit takes them: under ar_EG a date runs right to left.
    const bool rightToLeft = lineEdit()->text().isRightToLeft();
    const int caret = lineEdit()->cursorPosition();
    switch (key.key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (key.modifiers() & Qt::ControlModifier) return true;
            return CaretLeavesTheField(caret + ((key.key() == Qt::Key_Right) != rightToLeft ? 1 : -1));
        case Qt::Key_Home:
            return CaretLeavesTheField(0);
        case Qt::Key_End:
            return CaretLeavesTheField(int(lineEdit()->text().size()));
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

bool TDateTimePickerLabel::event(QEvent* event)
{
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
                if (TakeShownText()) break;  // Qt's own Enter passes it on to the dialog
                // As in every box, Enter is the default button's: its reader refuses the text,
                // which stays as typed where Qt would put the previous value back for the button
                // to store.
                if (DefaultButtonOf(*this)) {
                    event->ignore();
                    return true;
                }
                AcceptShownText();
                return true;
            }
            // Qt would put the previous value back as the typing leaves the field, or step from it.
            if (LeavesTheField(key) && !AcceptShownText()) return true;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            // The calendar opens on, the arrows and the wheel step from, the value shown.
            if (!AcceptShownText()) return true;
            break;
        default:
            break;
    }
    return QDateTimeEdit::event(event);
}

// A click into another field of the text leaves the one being typed.
bool TDateTimePickerLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        const auto& click = static_cast<const QMouseEvent&>(*event);
        if (CaretLeavesTheField(lineEdit()->cursorPositionAt(click.position().toPoint())) && !AcceptShownText())
            return true;
    }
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
