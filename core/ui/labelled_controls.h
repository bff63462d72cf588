// The program's labelled input controls: each is a Qt input control carrying its own
// caption label (CaptionLabel), placed left of it (laLeft, vertically centred, gap 6) or
// above it (laTop). TdpnLEdit, TwpNameEdit and TDpnComboBox also filter typed characters
// through an input picture, move on with Enter, and can size themselves to MaxLength.
// Forms set the label through the properties LabelCaption, LabelAlignment (0 left,
// 1 top) and Gap (stdset="0" in .ui files).
#pragma once

#include "core/ui/caption_label.h"
#include "core/ui/color_combo.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>

class QKeyEvent;

namespace core {

// The label part shared by every labelled control.
class LabelledControl {
public:
    QString GetLabelCaption() const { return caption_->GetLabelCaption(); }
    void SetLabelCaption(const QString& value) { caption_->SetLabelCaption(value); }
    int GetLabelAlignment() const { return static_cast<int>(caption_->LabelAlignment()); }
    void SetLabelAlignment(int value) { caption_->SetLabelAlignment(static_cast<TLabelAlignment>(value != 0)); }
    int GetGap() const { return caption_->Gap(); }
    // Throws std::invalid_argument "Displayment must be positive." for a negative gap.
    void SetGap(int value) { caption_->SetGap(value); }
    void UpdateLabelPosition() { caption_->UpdateLabelPosition(); }
    void SetLabelVisible(bool visible) { caption_->SetLabelVisible(visible); }
    void SetLabelText(const QString& value) { caption_->SetLabelText(value); }
    CaptionLabel& Caption() const { return *caption_; }

protected:
    LabelledControl(QWidget* self, const QString& initialCaption, bool fullPlacement)
        : caption_(new CaptionLabel(self, initialCaption, fullPlacement))
    {
    }
    ~LabelledControl() = default;

private:
    CaptionLabel* caption_;  // a child of the control
};

// Edit box with picture. Height 20, MaxLength 10, picture "uppercase".
class TdpnLEdit : public QLineEdit, public LabelledControl {
    Q_OBJECT
    Q_PROPERTY(QString LabelCaption READ GetLabelCaption WRITE SetLabelCaption)
    Q_PROPERTY(int LabelAlignment READ GetLabelAlignment WRITE SetLabelAlignment)
    Q_PROPERTY(int Gap READ GetGap WRITE SetGap)
    Q_PROPERTY(QString Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(bool SetWidth READ SetWidth WRITE SetSetWidth)
public:
    explicit TdpnLEdit(QWidget* parent = nullptr);
    QString Picture() const { return picture_; }
    // At most the first 20 characters are kept.
    void SetPicture(const QString& value);
    bool SetWidth() const { return setWidth_; }
    // True: width = width of "X" in the parent's font x (MaxLength + 1).
    void SetSetWidth(bool value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Entering the box by Tab or Enter selects nothing: the caret stays where it was.
    void focusInEvent(QFocusEvent* event) override;

private:
    QString picture_ = QStringLiteral("uppercase");
    bool setWidth_ = false;
};

// The waypoint-name edit: the same picture handling, no label visibility switch.
class TwpNameEdit : public TdpnLEdit {
    Q_OBJECT
public:
    using TdpnLEdit::TdpnLEdit;
};

// Combo box with picture; only "numeric" and "uppercase" filter. Height 17.
class TDpnComboBox : public QComboBox, public LabelledControl {
    Q_OBJECT
    Q_PROPERTY(QString LabelCaption READ GetLabelCaption WRITE SetLabelCaption)
    Q_PROPERTY(int LabelAlignment READ GetLabelAlignment WRITE SetLabelAlignment)
    Q_PROPERTY(int Gap READ GetGap WRITE SetGap)
    Q_PROPERTY(QString Picture READ Picture WRITE SetPicture)
public:
    explicit TDpnComboBox(QWidget* parent = nullptr);
    QString Picture() const { return picture_; }
    void SetPicture(const QString& value) { picture_ = value; }
    // The index of the first item whose text equals the box text exactly; 0 when none.
    int ComboTextIndex() const;
    // Sets the text shown (an editable box takes any text; a list selects the item).
    void SetText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString picture_ = QStringLiteral("uppercase");
};

// Spin edit (whole numbers unless decimals are set). Height 20.
class TRxSpinEditLabel : public QDoubleSpinBox, public LabelledControl {
    Q_OBJECT
    Q_PROPERTY(QString LabelCaption READ GetLabelCaption WRITE SetLabelCaption)
    Q_PROPERTY(int LabelAlignment READ GetLabelAlignment WRITE SetLabelAlignment)
    Q_PROPERTY(int Gap READ GetGap WRITE SetGap)
public:
    explicit TRxSpinEditLabel(QWidget* parent = nullptr);

protected:
    // As the edit boxes: entering it selects nothing.
    void focusInEvent(QFocusEvent* event) override;
};

// Date or time picker (a date with the calendar drop-down, or a time). The label never wraps.
// Its value is the text it shows: a year typed in two digits is read in the window 1930-2029
// and shown in four (one typed with a leading zero, "05", at once: it cannot grow into four
// digits), a field typed short is filled out as Qt fills it ("7" as "07"), and a text that is
// still no date or time (a year of one or three digits, a cleared field) stays as typed, where
// Qt would put the previous value back unseen. Such a text is refused with a message when the
// typing leaves its field within the picker or leaves the picker by a key (Tab, an arrow, Home,
// End, a step, a click into another field, the calendar, the wheel); Enter presses the dialog's
// default button, whose reader refuses it, and refuses it itself where the dialog has none. The
// focus taken by a click elsewhere leaves it as typed for the reader to refuse.
class TDateTimePickerLabel : public QDateTimeEdit, public LabelledControl {
    Q_OBJECT
    Q_PROPERTY(QString LabelCaption READ GetLabelCaption WRITE SetLabelCaption)
    Q_PROPERTY(int LabelAlignment READ GetLabelAlignment WRITE SetLabelAlignment)
    Q_PROPERTY(int Gap READ GetGap WRITE SetGap)
public:
    explicit TDateTimePickerLabel(QWidget* parent = nullptr);
    // A date picker (the locale's short date with a four-digit year, calendar) or a time picker.
    void SetDateKind(bool date);
    // Every reader of the value calls this first: the text shown taken as the value, true;
    // false for a text that is no whole date or time, after the message "Not a valid date"
    // ("Not a valid time") with the picker focused and its text selected.
    bool AcceptShownText();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    // A year typed with a leading zero ("0", "05") in the text: where it stands and its length.
    struct ZeroLedYear {
        qsizetype at = -1;  // -1: none
        qsizetype size = 0;
    };
    ZeroLedYear FindZeroLedYear(const QString& text) const;
    // The text shown made the value (see the class); false when it is no date or time.
    bool TakeShownText();
    // Whether the key moves the typing out of the field it is in (or steps the value).
    bool LeavesTheField(const QKeyEvent& key) const;
    // Whether the caret put at the place stands in another field than the caret now.
    bool CaretLeavesTheField(int place) const;
};

class TFnpComboColorLabel : public TFnpComboColor, public LabelledControl {
    Q_OBJECT
    Q_PROPERTY(QString LabelCaption READ GetLabelCaption WRITE SetLabelCaption)
    Q_PROPERTY(int LabelAlignment READ GetLabelAlignment WRITE SetLabelAlignment)
    Q_PROPERTY(int Gap READ GetGap WRITE SetGap)
public:
    explicit TFnpComboColorLabel(QWidget* parent = nullptr);
};

class TImageComboBoxLabel : public TImageComboBox, public LabelledControl {
    Q_OBJECT
    Q_PROPERTY(QString LabelCaption READ GetLabelCaption WRITE SetLabelCaption)
    Q_PROPERTY(int LabelAlignment READ GetLabelAlignment WRITE SetLabelAlignment)
    Q_PROPERTY(int Gap READ GetGap WRITE SetGap)
public:
    explicit TImageComboBoxLabel(QWidget* parent = nullptr);
};

// An edit with a browse button that asks for a file (TFilenameEditLabel) or a folder
// (TDirectoryEditLabel) through the dialog service; the folder box may hold lower case.
class TPathEditLabel : public QLineEdit, public LabelledControl {
    Q_OBJECT
    Q_PROPERTY(QString LabelCaption READ GetLabelCaption WRITE SetLabelCaption)
    Q_PROPERTY(int LabelAlignment READ GetLabelAlignment WRITE SetLabelAlignment)
    Q_PROPERTY(int Gap READ GetGap WRITE SetGap)
public:
    QString DialogTitle;
    std::string InitialDir;  // where the file dialog starts; empty: the dialog's own choice
    std::string Filter = "All Files (*.*)|*.*";  // the file dialog's filter
    QAction* BrowseButton = nullptr;             // its hint is the browse button's

    // The box's path as the file system names it (not as engine text).
    std::string Path() const;
    void SetPath(const std::string& path);

protected:
    TPathEditLabel(QWidget* parent, bool folder, bool fullPlacement);

private:
    void Browse();
    bool folder_;
};

class TFilenameEditLabel : public TPathEditLabel {
    Q_OBJECT
public:
    explicit TFilenameEditLabel(QWidget* parent = nullptr) : TPathEditLabel(parent, false, false) {}
};

class TDirectoryEditLabel : public TPathEditLabel {
    Q_OBJECT
public:
    explicit TDirectoryEditLabel(QWidget* parent = nullptr) : TPathEditLabel(parent, true, true) {}
};

// The mounted volumes, one item each.
class TDriveComboBoxLabel : public QComboBox, public LabelledControl {
    Q_OBJECT
    Q_PROPERTY(QString LabelCaption READ GetLabelCaption WRITE SetLabelCaption)
    Q_PROPERTY(int LabelAlignment READ GetLabelAlignment WRITE SetLabelAlignment)
    Q_PROPERTY(int Gap READ GetGap WRITE SetGap)
public:
    explicit TDriveComboBoxLabel(QWidget* parent = nullptr);
};

}  // namespace core
