// The text file option windows.
#include "windows/ui/text_file_option_windows.h"

#include "core/settings_store.h"
#include "core/ui/form_registry.h"
#include "data/text_exchange_file.h"
#include "geodesy/datums.h"
#include "platform/ui/qt_text.h"
#include "ui_fmExportTrack.h"
#include "ui_fmExportWp.h"
#include "ui_fmImportWp.h"

#include <QLineEdit>

namespace windows {

namespace {

// Limits both the typing and the text handed to the text file state; "Waypoint+" has 9 characters
// and so passes uncut.
constexpr int FormatTextLength = 10;
constexpr int DatumTextLength = 30;

// Typed letters upper-cased and typing held to `length` characters; texts the program
// sets (a stored format, a list entry) stay whole.
void UpperCaseTyping(QComboBox* box, int length)
{
    // The box must be editable, as only then does it have a line edit. The handler hangs on
    // textEdited, which setText does not emit, so correcting the text here does not call it again.
    QLineEdit* edit = box->lineEdit();
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, length](const QString& text) {
        const QString fixed = text.toUpper().left(length);
        if (fixed == text) return;
        // With 10 characters allowed, an 11th typed at the end leaves the cursor at 11, and it is
        // brought back to 10; one typed in the middle pushes the last character out and the cursor
        // stays where it was.
        const int cursor = std::min(edit->cursorPosition(), int(fixed.size()));
        edit->setText(fixed);
        edit->setCursorPosition(cursor);
    });
}

void FillDatums(QComboBox* box)
{
    // The bound is inclusive: the table holds DatumCount + 1 entries.
    for (int i = 0; i <= geodesy::DatumCount; ++i) box->addItem(platform::ToQString(geodesy::DatumTable[i].Name));
    box->setCurrentText(platform::ToQString(data::TextFileState().TextFileDatumName));
    UpperCaseTyping(box, DatumTextLength);
}

std::string DatumText(const QComboBox* box) { return platform::FromQString(box->currentText()).substr(0, 100); }

}  // namespace

// The controls stay null here, because the derived class builds its form only after this base; it
// must call Bind once setupUi has run.
TextExportWindow::TextExportWindow(QWidget* parent, const char* settingsSection)
    : core::ClosingDialog(parent), section_(settingsSection)
{
}

void TextExportWindow::Bind(QComboBox* datum, QComboBox* format, QPushButton* ok, QPushButton* cancel)
{
    ImportDatumCombo = datum, cbFormat = format, bOK = ok, bCancel = cancel;
    setWindowFlag(Qt::Tool);
    // Both boxes are filled before their signals are connected. The first entry added to an empty
    // box becomes current, and with the connection in place that would overwrite the stored datum
    // name before it is shown.
    FillDatums(ImportDatumCombo);
    UpperCaseTyping(cbFormat, FormatTextLength);
    ShowStoredFormat();
    connect(ImportDatumCombo, &QComboBox::currentTextChanged, this, [this] { ImportDatumComboChange(); });
    connect(cbFormat, &QComboBox::currentTextChanged, this, [this] { cbFormatChange(); });
    connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
}

void TextExportWindow::ShowStoredFormat()
{
    // The settings file gives a value back without its trailing blanks, which most entries
    // end with: the entry it came from is shown whole, so that it is kept the same again.
    const QString stored = platform::ToQString(core::ReadIniString(section_, "Format", ""));
    if (stored.isEmpty()) return cbFormat->setCurrentIndex(1);
    for (int entry = 0; entry < cbFormat->count(); ++entry)
        if (cbFormat->itemText(entry).trimmed() == stored) return cbFormat->setCurrentIndex(entry);
    // A format that matches no entry, such as one typed by hand, is shown as plain text.
    cbFormat->setCurrentText(stored);
}

void TextExportWindow::ImportDatumComboChange() { data::TextFileState().TextFileDatumName = DatumText(ImportDatumCombo); }

// Passes the format on at each change and ties the datum to it: "Waypoint+" sets WGS 84 and locks
// the datum box. Setting the box also runs ImportDatumComboChange, so the state follows. Another
// format unlocks the box but leaves WGS 84 in it.
void TextExportWindow::cbFormatChange()
{
    const std::string format = platform::FromQString(cbFormat->currentText()).substr(0, FormatTextLength);
    data::TextFileState().TextFileFormat = format;
    const bool waypointPlus = format == "Waypoint+";
    if (waypointPlus) ImportDatumCombo->setCurrentText("WGS 84");
    ImportDatumCombo->setEnabled(!waypointPlus);
}

void TextExportWindow::bOKClick()
{
    data::TextFileState().TextExportConfirmed = true;
    // Written again because the format shown at opening was set before the signals were connected;
    // without a change by the user cbFormatChange has never run. The datum needs no such step, as
    // its box was filled from the state.
    data::TextFileState().TextFileFormat = platform::FromQString(cbFormat->currentText()).substr(0, FormatTextLength);
    accept();
}

void TextExportWindow::bCancelClick()
{
    data::TextFileState().TextExportConfirmed = false;
    reject();
}

// Stores the whole text, not the ten characters given to the state, so that ShowStoredFormat can
// match it against the full list entries.
void TextExportWindow::FormClose()
{
    // Kept for the next export only: the export chosen runs whether or not it is kept.
    core::RememberSetting(section_, "Format", platform::FromQString(cbFormat->currentText()));
}

TfmExportWp::TfmExportWp(QWidget* parent)
    : TextExportWindow(parent, "Waypoint File Export"), ui(std::make_unique<Ui::fmExportWp>())
{
    ui->setupUi(this);
    Bind(ui->ImportDatumCombo, ui->cbFormat, ui->bOK, ui->bCancel);
}
TfmExportWp::~TfmExportWp() = default;

TfmExportTrack::TfmExportTrack(QWidget* parent)
    : TextExportWindow(parent, "Track File Export"), ui(std::make_unique<Ui::fmExportTrack>())
{
    ui->setupUi(this);
    Bind(ui->ImportDatumCombo, ui->cbFormat, ui->bOK, ui->bCancel);
}
TfmExportTrack::~TfmExportTrack() = default;

TfmImportWp::TfmImportWp(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::fmImportWp>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::Tool);
    FillDatums(ui->ImportDatumCombo);
    connect(ui->ImportDatumCombo, &QComboBox::currentTextChanged, this, [this] { ImportDatumComboChange(); });
    // One connection serves the pair: AppendItem toggles when it is chosen and also when the other
    // button takes over.
    connect(ui->AppendItem, &QRadioButton::toggled, this, [this] { rgAppendReplaceClick(); });
    connect(ui->bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
    connect(ui->bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
}
TfmImportWp::~TfmImportWp() = default;

void TfmImportWp::ImportDatumComboChange() { data::TextFileState().TextFileDatumName = DatumText(ui->ImportDatumCombo); }

void TfmImportWp::rgAppendReplaceClick()
{
    data::TextFileState().TextImportMode = ui->AppendItem->isChecked() ? "append" : "replace";
}

void TfmImportWp::bOKClick()
{
    data::TextFileState().TextImportConfirmed = true;
    accept();
}

// The datum and the mode went into the state as they were changed and are not taken back; the flag
// alone marks the import as refused.
void TfmImportWp::bCancelClick()
{
    data::TextFileState().TextImportConfirmed = false;
    reject();
}

int TfmImportWp::ShowAsTrackImport()
{
    setWindowTitle(tr("Import Track from Text File"));
    ui->rgAppendReplace->hide();
    // Half the height plus one button closes the gap the hidden group leaves: a form 200 high with
    // a 24 pixel button becomes 124.
    resize(width(), height() / 2 + ui->bCancel->height());
    return exec();
}

void InstallTextFileWindows()
{
    // Made for one question each, and placed as the windows of the registry are.
    data::TextFileWindows& hooks = data::TextFileWindowHooks();
    // The result of exec is dropped in these hooks, since the answer travels through the text file
    // state. Each form lives on the stack and is gone when its hook returns.
    hooks.ShowExportWp = [] {
        TfmExportWp form;
        core::TheFormOwner().Adopt(&form);
        form.exec();
    };
    hooks.ShowExportTrack = [] {
        TfmExportTrack form;
        core::TheFormOwner().Adopt(&form);
        form.exec();
    };
    hooks.ShowImportWp = [](bool asTrack) {
        TfmImportWp form;
        core::TheFormOwner().Adopt(&form);
        if (asTrack) form.ShowAsTrackImport();
        else form.exec();
    };
}

}  // namespace windows
