// The waypoint properties and attachments windows.
#include "windows/ui/waypoint_properties_window.h"
#include "core/settings_keys.h"
#include "core/units.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "core/ui/input_pictures.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/symbols.h"
#include "platform/dialogs.h"
#include "windows/list_hooks.h"
#include "windows/waypoint_entry.h"
#include "windows/ui/list_controls.h"
#include "windows/ui/object_position_editor.h"
#include "windows/ui/track_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>

#include <cmath>

#include "ui_fmWpProperties.h"

namespace windows {
namespace {

// What a waypoint can have attached: a page, a picture, a document, a text or a sound.
constexpr const char* kAttachmentFilter =
    "All files (*.*)|*.*|Html Files (*.htm;*.html)|*.htm;*.html|Image Files (*.bmp,*.jpg)|*.bmp;*.jpg|"
    "Image Files (*.gif,*.bmp,*.jpg,*.tif,*.png)|*.gif;*.bmp;*.jpg;*.tif;*.png|Doc Files (*.doc)|*.doc|"
    "Text Files (*.txt)|*.txt|Wav Files (*.wav)|*.wav";

// Trimmed, without the double quotes around it.
std::string Unquoted(const std::string& text)
{
    // Blanks go first, so that quotes with blanks around them still end up at the two ends. A pair
    // of quotes is then dropped, while blanks inside it stay. The length test keeps a lone quote
    // as it is, because its one character is both front and back; two quotes with nothing between
    // give an empty string.
    std::string t = core::TrimBlanks(text);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    return t;
}

}  // namespace

// ---------------------------------------------------------------- attachments

TfmWpAttachments::TfmWpAttachments(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmWpAttachments");
    setWindowTitle(tr("Waypoint Attachments"));
    auto* form = new QFormLayout(this);
    // Builds one labelled file row and hands the edit back for the member pointer. The dialog is
    // the parent of each edit, so Qt deletes them with it.
    auto file = [this, form](const char* name, const QString& caption, const char* filter) {
        auto* edit = new core::TFilenameEditLabel(this);
        edit->setObjectName(name);
        edit->Filter = filter;
        edit->BrowseButton->setToolTip(tr("Press to select File"));
        form->addRow(caption, edit);
        return edit;
    };
    cAttachment = file("cAttachment", tr("File Attachment"), kAttachmentFilter);
    cProximity = file("cProximity", tr("Proximity / Route Attachment"), kAttachmentFilter);
    cProximitySymbol = file("cProximitySymbol", tr("Proximity / Route Symbol"), "BMP Files (*.bmp)|*.bmp");
    cProximitySymbolPosition = new QComboBox(this);
    cProximitySymbolPosition->setObjectName("cProximitySymbolPosition");
    // The index in this list is the stored symbol position, running clockwise from 0 for Top Left
    // to 7 for Left. Reordering the entries would change the meaning of positions already stored.
    cProximitySymbolPosition->addItems({tr("Top Left"), tr("Top"), tr("Top Right"), tr("Right"), tr("Bottom Right"),
                                        tr("Bottom"), tr("Bottom Left"), tr("Left")});
    form->addRow(tr("Symbol Position"), cProximitySymbolPosition);
    cProximityTime = new core::TRxSpinEditLabel(this);
    cProximityTime->setObjectName("cProximityTime");
    cProximityTime->setDecimals(1);
    cProximityTime->setSingleStep(0.1);
    cProximityTime->setRange(0, 100);
    form->addRow(tr("Time"), cProximityTime);
    cProximityRoute = new QComboBox(this);
    cProximityRoute->setObjectName("cProximityRoute");
    // The index is again the stored value: 0 proximity, 1 route, 2 both, the last being what
    // ProximityMode starts with in the properties window.
    cProximityRoute->addItems({tr("Proximity"), tr("Route"), tr("Proximity & Route")});
    form->addRow(tr("Proximity / Route"), cProximityRoute);
    auto* buttons = new QHBoxLayout;
    bSave = new QPushButton(tr("Save"), this);
    bCancel = new QPushButton(tr("Cancel"), this);
    bHelp = new QPushButton(tr("Help"), this);
    for (QPushButton* b : {bSave, bCancel, bHelp}) buttons->addWidget(b);
    form->addRow(buttons);
    // Save is the one way out that clears Cancelled. Cancel or closing the window leaves it true,
    // and the values are then not taken over.
    connect(bSave, &QPushButton::clicked, this, [this] {
        Cancelled = false;
        accept();
    });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "wpAttachments.html", "", false); });
}

// The arguments are both input and output: they fill the controls, and after the modal loop they
// are overwritten if Save ended it. The properties window passes its own fields here, so a Save in
// this dialog reaches the waypoint table only when that window is saved too.
void TfmWpAttachments::EditWaypointAttachments(std::string& attachedFile, std::string& proximityFile, int& proximityUse,
                                               int& symbolPosition, float& proximityTime, std::string& symbolFile)
{
    cAttachment->SetPath(attachedFile);
    cProximity->SetPath(proximityFile);
    cProximitySymbol->SetPath(symbolFile);
    cProximitySymbolPosition->setCurrentIndex(symbolPosition);
    cProximityTime->setValue(proximityTime);
    cProximityRoute->setCurrentIndex(proximityUse);
    // Set anew for each showing, because the same dialog object is used again. Otherwise a Save
    // from an earlier showing would make a later Cancel count as a Save.
    Cancelled = true;
    exec();
    if (Cancelled) return;
    attachedFile = Unquoted(cAttachment->Path());
    proximityFile = Unquoted(cProximity->Path());
    symbolFile = Unquoted(cProximitySymbol->Path());
    symbolPosition = cProximitySymbolPosition->currentIndex();
    proximityUse = cProximityRoute->currentIndex();
    proximityTime = static_cast<float>(cProximityTime->value());
}

// ---------------------------------------------------------------- properties

TfmWpProperties::TfmWpProperties(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::fmWpProperties>())
{
    ui->setupUi(this);
    // The multiplication has to come first: in whole numbers 8 / 10 alone is 0. A width of 200
    // becomes 160 here and 180 with the factor of the next line.
    if (core::TheProgramFiles().LanguageCode == "ITA") ui->Name->setFixedWidth(ui->Name->width() * 8 / 10);
    if (core::TheProgramFiles().LanguageCode == "ESP") ui->Name->setFixedWidth(ui->Name->width() * 9 / 10);
    if (core::TheProgramFiles().LanguageCode == "FIN")
        for (QWidget* w : std::initializer_list<QWidget*>{ui->bEditDate, ui->wpBold}) w->setFont(QFont("Arial Narrow"));
    ui->Label2->setText(Q(core::TheSettings().AltitudeUnit));
    // The colour and symbol lists are filled here because Fill later only selects entries in them.
    core::FillColorCombo(*ui->wpForeColor, false);
    core::FillColorCombo(*ui->wpBackColor, false);
    FillSymbolCombo(*ui->WpSymbol);
    // One attachments dialog serves every press of the button; as a child of this window it is
    // deleted along with it.
    Attachments = new TfmWpAttachments(this);
    FilterWaypointNameKeys(*ui->Name);
    // textChanged also fires for text set by code, so a name loaded by Fill is coloured as well as
    // a typed one. This needs the connection to be in place before Fill runs.
    connect(ui->Name, &QLineEdit::textChanged, this,
            [this] { ColourKeptNameLength(*ui->Name, core::TheSettings().WaypointNameLength); });
    connect(ui->bSave, &QPushButton::clicked, this, &TfmWpProperties::bSaveClick);
    connect(ui->bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->bDefault, &QPushButton::clicked, this, &TfmWpProperties::bDefaultClick);
    // The editor is given the window's own Lat and Lon. The table gets them in bSaveClick, so
    // cancelling this window drops a changed position.
    connect(ui->bEditPosition, &QPushButton::clicked, this,
            [this] { windows::EditObjectPosition(this, Lat, Lon); });
    connect(ui->bEditDate, &QPushButton::clicked, this, [this] {
        windows::TfmEditDate editor(this);
        core::TheFormOwner().Adopt(&editor);  // placed as the windows of the registry are
        editor.EditDateTime(Date);
    });
    // The fields are passed by reference and keep the result between presses, so reopening the
    // dialog shows what was last saved in it.
    connect(ui->bAttachedFiles, &QPushButton::clicked, this, [this] {
        Attachments->EditWaypointAttachments(AttachmentFile, ProximityFile, ProximityMode, ProximitySymbolPosition,
                                             ProximityTime, ProximitySymbolFile);
    });
    connect(ui->bHelp, &QPushButton::clicked, this,
            [] { core::ShowHelpTopic("h", "waypoint_properties.html", "", false); });
}

// Defined here and not in the header, because unique_ptr needs the complete Ui::fmWpProperties to
// delete it, and the header only declares that class.
TfmWpProperties::~TfmWpProperties() = default;

// Runs after Fill when opened through ShowWaypointPropertiesDialog, so the whole loaded name is
// selected and typing replaces it.
void TfmWpProperties::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    core::SetTypingLimit(*ui->Name, 200);
    ui->Name->setFocus();
    ui->Name->selectAll();
    const std::string& unit = core::TheSettings().DistanceUnit;
    // Kilometers gives Meters; any other distance unit gives Feet.
    ui->Unitslabel->setText(core::IsUnit(unit, "Kilometers") ? tr("Meters") : tr("Feet"));
}

// Loads the controls, and puts the values that have no control into the fields, from which
// bSaveClick writes them back. The slot number is used as an index unchecked, so the caller must
// have tested its range.
void TfmWpProperties::Fill(int n)
{
    // Keeps hold of the waypoint and not just its number, so that bSaveClick can tell whether it
    // is still there.
    waypoint_ = data::HeldSlot(data::ObjectStore::Waypoints, n);
    const data::WayPoints& w = data::WaypointTable[n];
    core::SetWholeText(*ui->Name, Q(w.Name));
    core::SetWholeText(*ui->Description, Q(w.Description));
    ui->WpSymbol->setCurrentIndex(data::SymbolToIconIndex(w.Symbol));
    ui->WpShowFormat->setCurrentIndex(w.DisplayFormat);
    ui->DisplayPointer->setCurrentIndex(w.PointerDirection);
    ui->GarminDisplayFormat->setCurrentIndex(w.GarminDisplayFormat);
    ui->wpForeColor->SetSelectedColor(w.ForeColor);
    ui->wpBackColor->SetSelectedColor(w.BackColor);
    ui->WpSymbolSize->setValue(w.SymbolSize);
    ui->wpFontSize->setValue(w.FontSize);
    // Only style 1 counts as bold; saving writes back 1 or 0.
    ui->wpBold->setChecked(w.FontStyle == 1);
    core::SetWholeText(*ui->ProximityDistanceTxt, QString::number(w.ProximityDistance));
    // The marker for an unknown altitude is shown as an empty box, never as a number.
    if (w.Altitude == core::NoAltitude) {
        ui->cAltitude->clear();
    } else {
        // Altitudes are stored in feet and converted for display only: with Meters set, 1000 feet
        // gives 304.8 and shows as 305.
        const double shown =
            core::IsUnit(core::TheSettings().AltitudeUnit, "Meters") ? w.Altitude * 0.3048 : w.Altitude;
        core::SetWholeText(*ui->cAltitude, QString::number(std::lround(shown)));
    }
    Lat = w.Lat;
    Lon = w.Lon;
    Date = w.Date;
    AttachmentFile = w.AttachmentFile;
    ProximityFile = w.ProximityFile;
    ProximitySymbolFile = w.ProximitySymbolFile;
    ProximitySymbolPosition = w.ProximitySymbolPosition;
    ProximityTime = w.ProximityTime;
    ProximityMode = w.ProximityMode;
}

// A waypoint whose store was emptied meanwhile (another file or map) is not written into
// its former slot.
void TfmWpProperties::bSaveClick()
{
    // Zero means the waypoint is no longer held; the window then closes with nothing written.
    const int waypoint = waypoint_.Get();
    if (waypoint == 0) return reject();
    // Both typed numbers are read before the table is touched. If either is refused, the method
    // returns with the window still open and the waypoint unchanged.
    float altitude = core::NoAltitude;
    if (!AltitudeBoxFeet(core::TypedNumberString(ui->cAltitude->text()),
                         core::IsUnit(core::TheSettings().AltitudeUnit, "Meters"), altitude))
        return;
    double proximity = 0;  // a blank box is no proximity
    const bool proximityBlank = ui->ProximityDistanceTxt->text().trimmed().isEmpty();
    if (!proximityBlank &&
        !core::ReadNumberBox(ui->ProximityDistanceTxt->text(), "Proximity Distance", proximity, false))
        return;
    data::WayPoints& w = data::WaypointTable[waypoint];
    w.Name = core::TrimTrailingBlanks(S(ui->Name->text()));
    w.Description = core::TrimTrailingBlanks(S(ui->Description->text()));
    // A combo box with nothing chosen has index -1; the lower bound of 0 turns that into the first
    // entry, here and in the format boxes below.
    w.Symbol = static_cast<std::int16_t>(data::SymbolListIndexToCode(std::max(0, ui->WpSymbol->currentIndex())));
    // A negative colour is not stored; the waypoint keeps the colour it had.
    if (ui->wpForeColor->GetSelectedColor() >= 0) w.ForeColor = ui->wpForeColor->GetSelectedColor();
    if (ui->wpBackColor->GetSelectedColor() >= 0) w.BackColor = ui->wpBackColor->GetSelectedColor();
    w.DisplayFormat = std::max(0, ui->WpShowFormat->currentIndex());
    w.PointerDirection = std::max(0, ui->DisplayPointer->currentIndex());
    w.GarminDisplayFormat = std::max(0, ui->GarminDisplayFormat->currentIndex());
    w.Lat = Lat;
    w.Lon = Lon;
    w.Date = Date;
    // Sizes are stored as whole numbers with the fraction cut off, so 12.7 becomes 12.
    w.SymbolSize = static_cast<int>(std::trunc(ui->WpSymbolSize->value()));
    w.FontSize = static_cast<int>(std::trunc(ui->wpFontSize->value()));
    w.FontStyle = ui->wpBold->isChecked() ? 1 : 0;
    w.AttachmentFile = AttachmentFile;
    w.ProximityFile = ProximityFile;
    w.ProximitySymbolFile = ProximitySymbolFile;
    w.ProximitySymbolPosition = ProximitySymbolPosition;
    w.ProximityTime = ProximityTime;
    w.ProximityMode = ProximityMode;
    if (proximityBlank) ui->ProximityDistanceTxt->setText("0");
    w.ProximityDistance = core::TruncToInt(proximity);
    w.Altitude = altitude;
    // The map control, file button, overview and simulator are updated after all fields are
    // written, so that none of them works from a half-changed waypoint.
    TheListHooks().PositionWaypointControl(waypoint);
    data::UpdateWaypointFileButton(false);
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    accept();
}

// Takes the defaults for new waypoints from the controls as they stand, saved or not. The waypoint
// itself is not written and the window stays open.
void TfmWpProperties::bDefaultClick()
{
    core::TheSettings().WaypointForeColor = ui->wpForeColor->GetSelectedColor();
    core::TheSettings().WaypointBackColor = ui->wpBackColor->GetSelectedColor();
    core::TheSettings().DefaultWaypointSymbol = data::SymbolListIndexToCode(std::max(0, ui->WpSymbol->currentIndex()));
    core::TheSettings().WaypointDisplayFormat = std::max(0, ui->WpShowFormat->currentIndex());
    core::TheSettings().GarminDisplayFormat = std::max(0, ui->GarminDisplayFormat->currentIndex());
    core::TheSettings().DefaultWaypointFontSize = static_cast<int>(std::trunc(ui->wpFontSize->value()));
    core::TheSettings().DefaultWaypointSymbolSize = static_cast<int>(std::trunc(ui->WpSymbolSize->value()));
    core::TheSettings().WaypointPointerDirection = std::max(0, ui->DisplayPointer->currentIndex());
    core::TheSettings().DefaultWaypointFontStyle = ui->wpBold->isChecked() ? 1 : 0;
    // Pairs each key with the setting just assigned above, so this table must come after those
    // assignments. A further default needs both an assignment and a row here.
    const std::pair<const core::NumberKey&, int> keys[] = {
        {core::keys::WaypointFontSize, core::TheSettings().DefaultWaypointFontSize},
        {core::keys::WaypointFontStyle, core::TheSettings().DefaultWaypointFontStyle},
        {core::keys::DefaultWaypointIcon, core::TheSettings().DefaultWaypointSymbol},
        {core::keys::WaypointSymbolSize, core::TheSettings().DefaultWaypointSymbolSize},
        {core::keys::WaypointForeColor, core::TheSettings().WaypointForeColor},
        {core::keys::WaypointBackColor, core::TheSettings().WaypointBackColor},
        {core::keys::WaypointPointerDirection, core::TheSettings().WaypointPointerDirection},
        {core::keys::WaypointDisplayFormat, core::TheSettings().WaypointDisplayFormat},
        {core::keys::GarminDisplayFormat, core::TheSettings().GarminDisplayFormat},
    };
    // The first failing write ends the loop with an error message and skips the success message.
    // Keys written before it stay written, and the settings in memory already hold the new values.
    try {
        for (const auto& [key, value] : keys) core::WriteSetting(key, value);
    } catch (const std::exception& error) {
        platform::MessageDlg(core::FailureText(error), platform::MsgDlgType::Error, platform::mbOK);
        return;
    }
    platform::ShowMessage(core::ResourceString("Current Settings Saved as the Default"));
}

void ShowWaypointPropertiesDialog(int n, QWidget* parent)
{
    // Slots count from 1, with 0 standing for no waypoint; a number outside the table opens
    // nothing.
    if (n < 1 || n > data::WaypointSlots) return;
    TfmWpProperties window(parent);
    window.Fill(n);
    window.exec();
}

}  // namespace windows
