// The configuration window: the lists of its boxes, the binding of its controls to the
// configuration engine's boxes, and its buttons.
#include "app/ui/config_form.h"

#include "core/command_registry.h"
#include "core/exception_handler.h"
#include "core/globals.h"
#include "core/receiver_tables.h"
#include "core/settings_store.h"
#include "core/ui/combo_choice.h"
#include "core/ui/help.h"
#include "core/ui/input_pictures.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "core/ui/form_registry.h"
#include "core/string_helpers.h"
#include "app/ui/main_form.h"
#include "data/object_stores.h"
#include "mapview/ui/map_scroll_box.h"
#include "geodesy/datums.h"
#include "gps/garmin_link.h"
#include "gps/serial_link.h"
#include "gps/sim_gps_screen.h"
#include "gps/ui/sim_gps_windows.h"
#include "navigation/autopilot.h"
#include "navigation/moving_map.h"
#include "navigation/ui/distance_display_window.h"
#include "navigation/ui/pointer_pictures.h"
#include "platform/com_ports.h"
#include "platform/profile_file.h"
#include "platform/ui/mounted_volumes.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"
#include "windows/route_editor.h"
#include "windows/ui/icons_window.h"
#include "windows/ui/open_list_refresh.h"
#include "windows/ui/routes_window.h"
#include "windows/ui/track_control_window.h"

#include "ui_fmConfig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

namespace app {

namespace {

// Fills the controls of the configuration window, moves values both ways between them and
// config.boxes, and runs the engine's handlers on the user's choices. Tables pair a control's
// object name with a pointer to a member of ConfigBoxes, so ShowBoxes and CollectBoxes are mostly
// loops over the same rows. A choice usually goes through Handle, which collects the controls,
// runs the engine's handler and shows the boxes again; showing_ holds back handlers while the
// boxes are being shown. Construction connects the signals, fills the fixed lists, sets the hooks
// and reads the settings, in that order. Saving goes through the engine first and records the
// drive letters afterwards.
QString Q(const std::string& s) { return platform::ToQString(s); }
std::string S(const QString& s) { return platform::FromQString(s); }

// Controls of the window by member of the boxes.
struct CheckBinding {
    // Must be the object name of a QCheckBox in the form: the loops use the result of findChild
    // without testing it.
    const char* control;
    // A pointer to member, so that b.*c.box serves both for reading in ShowBoxes and for writing
    // in CollectBoxes.
    bool ConfigBoxes::*box;
};
// A row here is all it takes to bind a check box both ways. The checks of the four image paths are
// not here, because their boxes are elements of an array and have no member pointer of their own.
constexpr CheckBinding kChecks[] = {
    {"LoadLastMapChk", &ConfigBoxes::LoadLastMapChk},
    {"cbLastZoom", &ConfigBoxes::cbLastZoom},
    {"ShowMapViewChk", &ConfigBoxes::ShowMapViewChk},
    {"cbZoomWindow", &ConfigBoxes::cbZoomWindow},
    {"cAskQuit", &ConfigBoxes::cAskQuit},
    {"cbThumbnail", &ConfigBoxes::cbThumbnail},
    {"cbKeepMapZoom", &ConfigBoxes::cbKeepMapZoom},
    {"cbKeepMapGpsObjects", &ConfigBoxes::cbKeepMapGpsObjects},
    {"cbUseMapUserGrid", &ConfigBoxes::cbUseMapUserGrid},
    {"cCheckCD4Image", &ConfigBoxes::cCheckCD4Image},
    {"cbGarminWarning", &ConfigBoxes::cbGarminWarning},
    {"cGpsDebug", &ConfigBoxes::cGpsDebug},
    {"cfgapActive", &ConfigBoxes::cfgapActive},
    {"cAPBout", &ConfigBoxes::cAPBout},
    {"cRMBout", &ConfigBoxes::cRMBout},
    {"cRMCout", &ConfigBoxes::cRMCout},
    {"cBWCout", &ConfigBoxes::cBWCout},
    {"cUsePvt", &ConfigBoxes::cUsePvt},
    {"cbAlwaysCheck4NewMap", &ConfigBoxes::cbAlwaysCheck4NewMap},
    {"mmCSnmea", &ConfigBoxes::mmCSnmea},
    {"cUseDepthSentence", &ConfigBoxes::cUseDepthSentence},
    {"cbmmPointerSolid", &ConfigBoxes::cbmmPointerSolid},
    {"cfgmmControlsLocked", &ConfigBoxes::cfgmmControlsLocked},
    {"cmmCurrentMapDir", &ConfigBoxes::cmmCurrentMapDir},
    {"cIgnoreMapError", &ConfigBoxes::cIgnoreMapError},
    {"cbLegDetails", &ConfigBoxes::cbLegDetails},
    {"cbLinePosition", &ConfigBoxes::cbLinePosition},
    {"cbmmProjectLine", &ConfigBoxes::cbmmProjectLine},
};

// Combo boxes and edits that hold a text (a path: a device file's name, as the system
// names it).
// A box's text as it is kept: as shown, a path, or a number read as typed keys are
// (core::TypedNumberString), so that a pasted or committed number is checked as shown.
enum class TextKind { Text, Path, Integer, Decimal };
// One row may name a combo box, a path edit or a plain line edit. The row does not say which:
// ShowBoxes and CollectBoxes find out by trying the control types in that order.
struct TextBinding {
    const char* control;
    std::string ConfigBoxes::*box;
    // Text by default, so a row with two values is a plain text. Path selects the path conversions
    // for combo boxes, and the two number kinds matter only when a value is collected.
    TextKind kind = TextKind::Text;
};
constexpr TextBinding kTexts[] = {
    {"DataFileDatumCombo", &ConfigBoxes::DataFileDatumCombo},
    {"MapFilePathEdit", &ConfigBoxes::MapFilePathEdit},
    {"DataFilePathEdit", &ConfigBoxes::DataFilePathEdit},
    {"cbMapDistance", &ConfigBoxes::cbMapDistance},
    {"cbMapSpeed", &ConfigBoxes::cbMapSpeed},
    {"cAltitudeUnit", &ConfigBoxes::cAltitudeUnit},
    {"cBearingUnit", &ConfigBoxes::cBearingUnit},
    {"sphereORellipse", &ConfigBoxes::sphereORellipse},
    {"cbLLdisplayFormat", &ConfigBoxes::cbLLdisplayFormat},
    {"cbMapRegion", &ConfigBoxes::cbMapRegion},
    {"cbDefaultBlankMapDatum", &ConfigBoxes::cbDefaultBlankMapDatum},
    {"cGpsMake", &ConfigBoxes::cGpsMake},
    {"cGPSModel", &ConfigBoxes::cGPSModel},
    {"cGpsSymbolSet", &ConfigBoxes::cGpsSymbolSet},
    {"NumWp", &ConfigBoxes::NumWp, TextKind::Integer},
    {"NumEv", &ConfigBoxes::NumEv, TextKind::Integer},
    {"NumPlotPoints", &ConfigBoxes::NumPlotPoints, TextKind::Integer},
    {"NumPlotTrails", &ConfigBoxes::NumPlotTrails, TextKind::Integer},
    {"WpNameLengthEdit", &ConfigBoxes::WpNameLengthEdit, TextKind::Integer},
    {"NumRoutesEdit", &ConfigBoxes::NumRoutesEdit, TextKind::Integer},
    {"NumWpRoutesEdit", &ConfigBoxes::NumWpRoutesEdit, TextKind::Integer},
    {"cmGpsUDdatum", &ConfigBoxes::cmGpsUDdatum},
    {"cmGpsNMEAdatum", &ConfigBoxes::cmGpsNMEAdatum},
    {"configComPort", &ConfigBoxes::configComPort, TextKind::Path},
    {"configParity", &ConfigBoxes::configParity},
    {"cStopBits", &ConfigBoxes::cStopBits},
    {"configNMEAbaudrate", &ConfigBoxes::configNMEAbaudrate, TextKind::Integer},
    {"configBaudRate", &ConfigBoxes::configBaudRate, TextKind::Integer},
    {"cfgapComPort", &ConfigBoxes::cfgapComPort, TextKind::Path},
    {"cfgapBaudRate", &ConfigBoxes::cfgapBaudRate, TextKind::Integer},
    {"cfgapParity", &ConfigBoxes::cfgapParity},
    {"cTrackUpdateDistance", &ConfigBoxes::cTrackUpdateDistance, TextKind::Decimal},
    {"cTrackPunit", &ConfigBoxes::cTrackPunit},
    {"txtRouteWpProximity", &ConfigBoxes::txtRouteWpProximity, TextKind::Decimal},
    {"ZoomRange", &ConfigBoxes::ZoomRange},
    {"Units", &ConfigBoxes::Units},
};

// Combo boxes written as their item index, and spin boxes.
struct NumberBinding {
    const char* control;
    // An int for both tables that use this type: an item's position in kIndexes, a spin box's
    // value in kSpins.
    int ConfigBoxes::*box;
};
// The box holds the position of the item, not its text, so the order of the matching list in
// FixedLists gives the number its meaning. An item inserted in the middle would shift the meaning
// of the ones behind it.
constexpr NumberBinding kIndexes[] = {
    {"cbWindowPosition", &ConfigBoxes::cbWindowPosition}, {"rgAltGrid", &ConfigBoxes::rgAltGrid},
    {"cbTrackControlSize", &ConfigBoxes::cbTrackControlSize}, {"cbScrollMethod", &ConfigBoxes::cbScrollMethod},
    {"mmPointer", &ConfigBoxes::mmPointer}, {"GPSwptShowCombo", &ConfigBoxes::GPSwptShowCombo},
};
// These are looked up as QDoubleSpinBox although the boxes are whole numbers; CollectBoxes
// converts the value back to int.
constexpr NumberBinding kSpins[] = {
    {"cScrollIncrement", &ConfigBoxes::cScrollIncrement},
    {"cApOutputInterval", &ConfigBoxes::cApOutputInterval},
    {"LowReservedWpSpin", &ConfigBoxes::LowReservedWpSpin},
    {"HighReservedWpSpin", &ConfigBoxes::HighReservedWpSpin},
    {"cRouteWidth", &ConfigBoxes::cRouteWidth},
    {"TrailPlotWidth", &ConfigBoxes::TrailPlotWidth},
    {"NavNMEAupdateRate", &ConfigBoxes::NavNMEAupdateRate},
    {"TrackTailLength", &ConfigBoxes::TrackTailLength},
    {"spinAlwaysCheckMapInterval", &ConfigBoxes::spinAlwaysCheckMapInterval},
    {"txtAlarmDuration", &ConfigBoxes::txtAlarmDuration},
    {"spinmmProjectLineWidth", &ConfigBoxes::spinmmProjectLineWidth},
};
struct ColorBinding {
    const char* control;
    core::TColor ConfigBoxes::*box;
};
// Each control named here must also be in the FillColorCombo loop of FormCreate, or it has no
// colours to select from.
constexpr ColorBinding kColors[] = {
    {"TrailColorCombo", &ConfigBoxes::TrailColorCombo},
    {"mmPColor", &ConfigBoxes::mmPColor},
    {"DistColorCombo", &ConfigBoxes::DistColorCombo},
    {"ccmmProjectLineColor", &ConfigBoxes::ccmmProjectLineColor},
};

// The fixed lists; the texts are resource strings unless numbers.
struct FixedList {
    const char* control;
    std::vector<const char*> items;
};
// Builds the table anew at each call, but the items are bare pointers, so every text must outlive
// the call: literals, the captions of the core tables, and the static distances below.
std::vector<FixedList> FixedLists()
{
    std::vector<const char*> makes;
    for (const core::TGpsMakeRow& row : core::GpsMakeTable()) makes.push_back(row.Caption);
    const std::vector<const char*> distance = {"Kilometers", "Miles", "Nautical Miles"},
                                   ports = {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
                                   parity = {"None", "Even", "Odd"};
    std::vector<const char*> trackDistances;
    // Static, because the returned lists hold c_str() pointers into these strings; a local vector
    // would leave them dangling. The pointers are taken only after the vector is complete, since
    // growing it could move the strings.
    static const std::vector<std::string> distances = [] {
        std::vector<std::string> d;
        // The three loops give 0 to 10 by ones, 20 to 100 by tens and 200 to 1000 by hundreds: 11
        // + 9 + 9 = 29 items.
        for (int i = 0; i <= 10; ++i) d.push_back(std::to_string(i));
        for (int i = 20; i <= 100; i += 10) d.push_back(std::to_string(i));
        for (int i = 200; i <= 1000; i += 100) d.push_back(std::to_string(i));
        return d;
    }();
    for (const std::string& d : distances) trackDistances.push_back(d.c_str());
    return {
        {"cbWindowPosition", {"Maximized", "At Stored Position"}},
        {"cbMapDistance", distance},
        {"Units", distance},
        {"cbMapSpeed", {"KPH", "MPH", "Knots"}},
        {"cAltitudeUnit", {"Feet", "Meters"}},
        {"cBearingUnit", {"True", "Magnetic"}},
        {"sphereORellipse", {"Spherical", "Ellipsoid"}},
        {"cbLLdisplayFormat", {"Degrees", "Deg, Min", "Deg, Min, Sec"}},
        {"cbMapRegion", core::MapRegions},
        {"rgAltGrid", core::AlternateGridCaptions},
        {"cGpsMake", makes},
        {"configComPort", ports},
        {"cfgapComPort", ports},
        {"configParity", parity},
        {"cfgapParity", parity},
        {"cStopBits", {"1", "2"}},
        {"configNMEAbaudrate", core::BaudRates},
        {"configBaudRate", core::BaudRates},
        {"cfgapBaudRate", core::BaudRates},
        {"cbTrackControlSize", {"ToolBar Only", "ToolBar + All Tracks"}},
        {"cbScrollMethod", core::ScrollMethods},
        {"mmPointer", core::PointerNames},
        {"cTrackUpdateDistance", trackDistances},
        {"cTrackPunit", {"Meters", "Kilometers", "Feet", "Yards", "Miles", "Nautical Miles"}},
        {"GPSwptShowCombo", {"Numbers", "Names", "Position"}},
    };
}

// Filled from the datum table in FormCreate rather than from FixedLists. Their selected texts are
// bound through kTexts.
const char* const kDatumBoxes[] = {"cmGpsUDdatum", "cmGpsNMEAdatum", "DataFileDatumCombo", "cbDefaultBlankMapDatum"};

// The drive pictures: removable, CD, remote, other.
QPixmap DrivePicture(int picture)
{
    static const QStyle::StandardPixmap kinds[] = {QStyle::SP_DriveHDIcon, QStyle::SP_DriveFDIcon,
                                                   QStyle::SP_DriveCDIcon, QStyle::SP_DriveNetIcon};
    return QApplication::style()->standardIcon(kinds[std::clamp(picture, 0, 3)]).pixmap(16, 16);
}

// The pointer pictures fit the height of the pointer box.
constexpr int kPointerPictureSide = 16;

// Clearing also drops the selection, so a caller has to select the current text again afterwards.
// ShowBoxes does this by refilling lists before it sets texts.
void SetItems(QComboBox* box, const std::vector<std::string>& items)
{
    box->clear();
    for (const std::string& item : items) box->addItem(Q(item));
}

// The windows that show distances in the distance unit, each when it is there, and the map
// with its distance line.
void ShowDistancesInNewUnit()
{
    // dynamic_cast of a null pointer gives null, so one test covers both a window that is not
    // there and one of another type.
    if (auto* tracks = dynamic_cast<windows::TfmTrackControl*>(core::FindForm("fmTrackControl")))
        tracks->FillTrackList();
    windows::RefreshOpenListWindows();
    if (auto* routes = dynamic_cast<windows::TfmRoutes*>(core::FindForm("fmRoutes")))
        routes->ShowRouteDetail(windows::RouteEditor().SelectedRouteNumber);
    if (auto* display = dynamic_cast<navigation::TfmDistanceDisplay*>(core::FindForm("fmDistanceDisplay")))
        display->ShowDistanceUnit();
    data::StoreMapView().RepaintMap();
}

}  // namespace

// Starts from the receiver hooks and replaces individual members. Without a main window it returns
// early, with only the two hooks that find their windows by name added. The other lambdas keep the
// bare pointer, so main must outlive the returned hooks.
ConfigHooks ProgramConfigHooks(TfmMainForm* main)
{
    ConfigHooks hooks = ReceiverConfigHooks();
    hooks.ShowDistancesInNewUnit = ShowDistancesInNewUnit;
    hooks.ShowAlwaysCheckForNewMap = [](bool down) {
        if (QWidget* control = core::FindForm("fmMovingMapControl"))
            if (auto* button = control->findChild<QAbstractButton*>("bCheck4NewMap")) button->setChecked(down);
    };
    if (!main) return hooks;
    hooks.MapViewButtonUp = [main] {
        // "Show Map View" is about the start: a Map View window already open keeps its button.
        if (QWidget* overview = core::FindForm("fmMapView"); overview && overview->isVisible()) return;
        // The button and the menu item show the same state, so both are changed. setChecked does
        // not emit clicked, so a handler on the button's click does not run.
        if (QAbstractButton* button = main->Button("bMapView")) button->setChecked(false);
        if (QAction* item = main->Item("MapView1")) item->setChecked(false);
    };
    hooks.ShowMapFindLockDir = [main](bool locked) {
        if (QAction* item = main->Item("LocktoCurrentmapPath1")) item->setChecked(locked);
        if (QAbstractButton* button = main->Button("bMapFindCurDir")) button->setChecked(locked);
    };
    hooks.ShowAutoLogChecks = [main](bool toMap, bool toFile) {
        if (QAction* item = main->Item("LogTrackToMemoryMap1")) item->setChecked(toMap);
        if (QAction* item = main->Item("LogTracktoFile1")) item->setChecked(toFile);
    };
    hooks.ApplySymbolSet = [main] {
        // The symbol lists are refilled only if the icons window exists; the map and the simulated
        // GPS screen are redrawn in either case, since they do not depend on it.
        if (auto* icons = dynamic_cast<windows::TfmIcons*>(core::FindForm("fmIcons"))) icons->FillSymbolLists();
        main->Map3->update();
        gps::SimGpsRefresh();
    };
    hooks.SetScrollLineStep = [main](int step) { main->ScrollBox1->SetLineStep(step); };
    // Only the stored position is applied here. For a maximized start the hook leaves the geometry
    // as it is.
    hooks.PlaceMainWindow = [main](bool maximized) {
        if (!maximized)
            main->setGeometry(core::TheSettings().MainWindowLeft, core::TheSettings().MainWindowTop,
                              core::TheSettings().MainWindowWidth, core::TheSettings().MainWindowHeight);
    };
    hooks.LoadRecentFiles = [main](const platform::ProfileDocument& settings) { main->MRUManager1.LoadFromIni(settings); };
    // A saved make or port takes effect at once: the make's menus, and no link left on the old port.
    hooks.ApplyReceiverMenus = [main](const std::string& make, const std::string& model) {
        main->ApplyReceiverMenus(make, model);
    };
    return hooks;
}

// Letters are assigned in a document loaded for this call and never saved here, so merely listing
// the drives leaves the settings file unchanged. RecordDriveLetters is what makes the letters
// last.
std::vector<ConfigBoxes::DriveEntry> DriveListEntries(const std::vector<platform::MountedVolume>& volumes)
{
    platform::ProfileDocument settings = platform::ProfileDocument::Load(core::SettingsFilePath());
    const std::vector<platform::DriveLetter> letters = platform::AssignDriveLetters(settings, volumes);
    std::vector<ConfigBoxes::DriveEntry> entries;
    for (const platform::DriveLetter& d : letters) {
        // With letter D, label Data, root /media/data and picture 1 the entry becomes "D:  Data
        // (/media/data)***1". Without a label it is "D:  (/media/data)***1", as the second pair of
        // blanks is added only behind a label.
        std::string text = std::string(1, d.letter) + ":  " + d.volume.label;
        if (!d.volume.label.empty()) text += "  ";
        text += "(" + d.volume.root + ")";
        // The text is cut to 250 before the mark and number are appended, so a long label or root
        // cannot cut off the picture number that FillDriveList reads back.
        entries.push_back({text.substr(0, 250) + "***" + std::to_string(d.Picture()), false});
    }
    return entries;
}

// Loads the file again instead of reusing an earlier copy, so that it adds to what is on disk now,
// including what Configuration::Save has just written.
void RecordDriveLetters(const std::vector<platform::MountedVolume>& volumes)
{
    const std::string path = core::SettingsFilePath();
    platform::ProfileDocument settings = platform::ProfileDocument::Load(path);
    // The text before the assignment is kept for comparison: when every volume already has its
    // letter, nothing differs and the file is not written.
    const std::string before = settings.Text();
    platform::AssignDriveLetters(settings, volumes);
    if (settings.Text() != before) settings.Save(path);
}

TfmConfig::TfmConfig(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::fmConfig>())
{
    ui->setupUi(this);
    connect(ui->bSave, &QPushButton::clicked, this, &TfmConfig::bSaveClick);
    connect(ui->bCancel, &QPushButton::clicked, this, &TfmConfig::bCancelClick);
    connect(ui->bHelp, &QPushButton::clicked, this, &TfmConfig::bHelpClick);
    connect(ui->bSavePosition, &QPushButton::clicked, this, &TfmConfig::bSavePositionClick);
    connect(ui->bUserSetup, &QPushButton::clicked, this, [this] { OpenFormOrSayNotAvailable("fmPjUser", "User Grid Setup"); });
    connect(ui->bCompassRose, &QPushButton::clicked, this, [this] { OpenFormOrSayNotAvailable("fmCompassRose", "Compass"); });
    connect(ui->bSymbolSetCreate, &QPushButton::clicked, this, [this] {
        // Taken before the dialog opens, because ShowBoxes rebuilds the list and would otherwise
        // lose the selection.
        const std::string caption = S(ui->cGpsSymbolSet->currentText());
        OpenFormOrSayNotAvailable("fmGarminSymbolCreate", "Create");
        // Both boxes are set before ShowBoxes, which first fills the combo from the items and then
        // selects the text in it.
        config.boxes.cGpsSymbolSetItems = core::GarminSymbolSetList();
        config.boxes.cGpsSymbolSet = caption;
        ShowBoxes();
    });

    // The user's choices run the engine's handlers.
    auto onActivated = [this](QComboBox* box, void (Configuration::*handler)()) {
        connect(box, &QComboBox::activated, this, [this, handler] { Handle(handler); });
    };
    auto onChoice = [this](QComboBox* box, void (Configuration::*handler)()) {
        core::OnComboChoice(*box, *this, [this, handler] { Handle(handler); });
    };
    // currentTextChanged comes for each typed character and also when the program sets the text.
    // These boxes therefore rely on the showing_ test in Handle.
    auto onText = [this](QComboBox* box, void (Configuration::*handler)()) {
        connect(box, &QComboBox::currentTextChanged, this, [this, handler] { Handle(handler); });
    };
    onActivated(ui->cGpsMake, &Configuration::GpsMakeChange);
    // The same steps as Handle, written out because GpsModelChange takes an argument and so does
    // not fit the handler type.
    core::OnComboChoice(*ui->cGPSModel, *this, [this] {
        if (showing_) return;
        CollectBoxes();
        config.GpsModelChange(true);
        ShowBoxes();
    });
    onChoice(ui->cGpsSymbolSet, &Configuration::GpsSymbolSetChange);
    // Each baud rate warns: a typed rate is checked once it is complete.
    for (QComboBox* box : {static_cast<QComboBox*>(ui->configNMEAbaudrate), static_cast<QComboBox*>(ui->configBaudRate),
                           static_cast<QComboBox*>(ui->cfgapBaudRate)})
        onChoice(box, &Configuration::BaudRateChange);
    for (QComboBox* box : {static_cast<QComboBox*>(ui->configParity), static_cast<QComboBox*>(ui->cStopBits),
                           static_cast<QComboBox*>(ui->cfgapParity)})
        onActivated(box, &Configuration::ParityChange);
    onText(ui->configComPort, &Configuration::ComPortChange);
    onText(ui->cfgapComPort, &Configuration::ComPortChange);
    for (QComboBox* box : {static_cast<QComboBox*>(ui->cbMapDistance), static_cast<QComboBox*>(ui->cAltitudeUnit),
                           static_cast<QComboBox*>(ui->cBearingUnit)})
        onActivated(box, &Configuration::MapDistanceChange);
    onActivated(ui->rgAltGrid, &Configuration::AltGridClick);
    onActivated(ui->cmGpsUDdatum, &Configuration::GpsUDDatumChange);
    onActivated(ui->cbDefaultBlankMapDatum, &Configuration::BlankMapDatumChange);
    // clicked, not toggled: ShowBoxes sets these checks with setChecked, which must not count as a
    // choice of the user.
    connect(ui->cfgapActive, &QCheckBox::clicked, this, [this] { Handle(&Configuration::ApActiveClicked); });
    connect(ui->cbUseMapUserGrid, &QCheckBox::clicked, this, [this] { Handle(&Configuration::UseMapUserGridClick); });

    // The pointer pictures take the pointer colour as the user picks it.
    connect(ui->mmPColor, &QComboBox::activated, this, &TfmConfig::ShowPointerPictures);

    // Last, since it needs the widgets that setupUi creates and ends by showing the settings in
    // them.
    FormCreate();
}

TfmConfig::~TfmConfig() = default;

void TfmConfig::FormCreate()
{
    if (core::TheProgramFiles().LanguageCode == "ITA") {
        // Room for a longer caption: a button 100 wide becomes 120, and the spin box is moved to
        // the right by a scaled 30.
        ui->bSavePosition->setFixedWidth(qRound(ui->bSavePosition->width() * 1.2));
        ui->cScrollIncrement->move(ui->cScrollIncrement->x() + core::ScaleToScreen(30), ui->cScrollIncrement->y());
    } else if (core::TheProgramFiles().LanguageCode == "SWE") {
        for (QWidget* group : {ui->gbNmeaBaud, ui->gbUploadBaud}) {
            QFont f = group->font();
            f.setFamily(QStringLiteral("Arial Narrow"));
            group->setFont(f);
        }
    }
    config.Loading = config.PortSettingsChanged = false;
    // The colours must be listed before ShowBoxes selects among them.
    for (auto* colours : {ui->mmPColor, ui->TrailColorCombo, ui->DistColorCombo, ui->ccmmProjectLineColor})
        FillColorCombo(*colours, false);
    for (const FixedList& list : FixedLists()) {
        // Every name in FixedLists has to be a combo box of the form, as the result is used
        // untested.
        auto* box = findChild<QComboBox*>(list.control);
        // The language's text of an item; the blanks that sort it first stay in front, so
        // that it is the same text as the default the settings give without them.
        for (const std::string item : list.items) {
            // For two blanks and a word the position is 2, so the two blanks go in front of the
            // translated text. For a text of blanks alone the search gives npos, which min reduces
            // to the length, so substr keeps the whole text.
            const std::size_t text = std::min(item.find_first_not_of(' '), item.size());
            box->addItem(Q(item.substr(0, text) + core::FixedItemText(item)));
        }
    }
    // Beside the port numbers, the serial devices of this machine by their paths.
    for (const char* name : {"configComPort", "cfgapComPort"})
        for (const std::string& device : platform::ListSerialDevices()) platform::AddPathItem(*findChild<QComboBox*>(name), device);
    for (const char* name : kDatumBoxes) {
        auto* box = findChild<QComboBox*>(name);
        // The bound is inclusive: DatumCount is the last index used, so each box gets DatumCount +
        // 1 names in table order.
        for (int i = 0; i <= geodesy::DatumCount; ++i) box->addItem(Q(geodesy::DatumTable[i].Name));
    }
    ui->rgAltGrid->setMaxVisibleItems(24);
    // Set before ReadSettings, because reading the settings reaches the main window through these
    // hooks. fmMainForm may be null, which ProgramConfigHooks handles.
    config.hooks = ProgramConfigHooks(fmMainForm);
    // Kept in a member so that bSaveClick records letters for the same volumes the user saw
    // listed, even if one was mounted or removed meanwhile.
    volumes_ = platform::MountedVolumes();
    config.boxes.cDriveList = DriveListEntries(volumes_);
    config.ReadSettings();
    ShowBoxes();
    // After ShowBoxes, because the pictures take their colour from the selection in mmPColor.
    ShowPointerPictures();
}

// When the stored colour is not in the list, the combo has index -1 and the colour comes from the
// box instead, so the pictures still match the setting.
void TfmConfig::ShowPointerPictures()
{
    const core::TColor colour =
        ui->mmPColor->currentIndex() >= 0 ? ui->mmPColor->GetSelectedColor() : config.boxes.mmPColor;
    ui->mmPointer->SetImageList(navigation::PointerPictures(kPointerPictureSide, core::ColorFromTColor(colour)));
}

// Items are added in the order of config.boxes.cDriveList, and CollectBoxes relies on that when it
// copies the checks back by position.
void TfmConfig::FillDriveList()
{
    ui->cDriveList->clear();
    for (const ConfigBoxes::DriveEntry& entry : config.boxes.cDriveList) {
        // The picture's number follows the last "***": a volume's label may hold the mark too.
        const std::string::size_type stars = entry.Text.rfind("***");
        const std::string text = entry.Text.substr(0, stars);
        // "D:  Data***2" gives the text "D:  Data" and picture 2. Without the mark, substr keeps
        // the whole text and the picture is 0; a number that cannot be read gives 0 too.
        const int picture = stars == std::string::npos ? 0 : core::StrToIntDef(entry.Text.substr(stars + 3), 0);
        // Passing the list to the constructor adds the item to it and hands over ownership, so
        // nothing here deletes the item.
        auto* item = new QListWidgetItem(QIcon(DrivePicture(picture)), Q(text), ui->cDriveList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Shows the whole state, not just what changed, since a handler may have altered any box. Whatever
// the user left in the controls is overwritten, so edits have to be collected first if they are to
// stay.
void TfmConfig::ShowBoxes()
{
    // Set for the whole fill. Without it, setting a port text would call Handle, which would
    // collect half-filled controls into the boxes and enter ShowBoxes again.
    showing_ = true;
    const ConfigBoxes& b = config.boxes;
    // The three lists that depend on other settings are rebuilt before the kTexts loop, which
    // selects the current text in them.
    SetItems(ui->cGPSModel, b.cGPSModelItems);
    SetItems(ui->cGpsSymbolSet, b.cGpsSymbolSetItems);
    SetItems(ui->ZoomRange, b.ZoomRangeItems);
    for (const CheckBinding& c : kChecks) findChild<QCheckBox*>(c.control)->setChecked(b.*c.box);
    for (const TextBinding& t : kTexts) {
        // A path in a combo goes through PathToQString and is read back with CurrentPath; the two
        // conversions have to stay a pair.
        if (auto* combo = findChild<core::TDpnComboBox*>(t.control))
            combo->SetText(t.kind == TextKind::Path ? platform::PathToQString(b.*t.box) : Q(b.*t.box));
        else if (auto* path = findChild<core::TPathEditLabel*>(t.control))
            path->SetPath(b.*t.box);
        else
            core::SetWholeText(*findChild<QLineEdit*>(t.control), Q(b.*t.box));
    }
    // An index outside the list leaves nothing selected, and CollectBoxes then keeps the stored
    // number.
    for (const NumberBinding& n : kIndexes) findChild<QComboBox*>(n.control)->setCurrentIndex(b.*n.box);
    // A spin box limits the value to its own range: 7 in a box that ends at 5 shows 5, and 5 is
    // what CollectBoxes takes back.
    for (const NumberBinding& n : kSpins) findChild<QDoubleSpinBox*>(n.control)->setValue(b.*n.box);
    for (const ColorBinding& c : kColors) {
        auto* combo = findChild<core::TFnpComboColor*>(c.control);
        combo->setCurrentIndex(-1);  // a colour not listed shows no item
        combo->SetSelectedColor(b.*c.box);
    }
    ui->mmScale->setValue(b.mmScale);
    // Path and check belong together by position, so both arrays must keep the same order, here
    // and in CollectBoxes.
    core::TPathEditLabel* const paths[] = {ui->cImagePath1, ui->cImagepath2, ui->cImagepath3, ui->cImagepath4};
    QCheckBox* const active[] = {ui->cImagePath1Active, ui->cImagePath2Active, ui->cImagePath3Active,
                                 ui->cImagePath4Active};
    for (int i = 0; i < 4; ++i) {
        paths[i]->SetPath(b.cImagePath[i]);
        active[i]->setChecked(b.cImagePathActive[i]);
    }
    FillDriveList();
    ui->RwpProximity->setText(Q(b.RwpProximity));
    // The user grid button and its check box share one flag, so they are enabled and disabled
    // together.
    ui->bUserSetup->setEnabled(b.bUserSetupEnabled);
    ui->cbUseMapUserGrid->setEnabled(b.bUserSetupEnabled);
    ui->bSymbolSetCreate->setEnabled(b.bSymbolSetCreateEnabled);
    ui->cfgapBaudRate->setEnabled(b.cfgapLineBoxesEnabled);
    ui->cfgapParity->setEnabled(b.cfgapLineBoxesEnabled);
    (b.cDriver == 0 ? ui->cDriver1 : ui->cDriver2)->setChecked(true);
    showing_ = false;
}

// Reads every bound control into the boxes and checks nothing itself; judging the values is left
// to the engine. It must name the same controls as ShowBoxes, or an edit is lost at the next
// showing.
void TfmConfig::CollectBoxes()
{
    ConfigBoxes& b = config.boxes;
    for (const CheckBinding& c : kChecks) b.*c.box = findChild<QCheckBox*>(c.control)->isChecked();
    // Number kinds are normalised from the shown text, with a decimal part allowed only for
    // Decimal. Everything else is taken as shown.
    const auto kept = [](const TextBinding& t, const QString& shown) {
        if (t.kind == TextKind::Integer || t.kind == TextKind::Decimal)
            return core::TypedNumberString(shown, t.kind == TextKind::Decimal);
        return S(shown);
    };
    for (const TextBinding& t : kTexts) {
        if (auto* combo = findChild<QComboBox*>(t.control)) {
            // A stored text that no item of a list matches stays as it was read.
            if (combo->isEditable() || combo->currentIndex() >= 0)
                b.*t.box = t.kind == TextKind::Path ? platform::CurrentPath(*combo) : kept(t, combo->currentText());
        } else if (auto* path = findChild<core::TPathEditLabel*>(t.control)) {
            // The path edit gives its path through Path(), the counterpart of SetPath in
            // ShowBoxes.
            b.*t.box = path->Path();
        } else {
            b.*t.box = kept(t, findChild<QLineEdit*>(t.control)->text());
        }
    }
    // A stored index or colour that no item shows stays as it was read.
    for (const NumberBinding& n : kIndexes)
        if (const int index = findChild<QComboBox*>(n.control)->currentIndex(); index >= 0) b.*n.box = index;
    // The cast drops a fraction and does not round: 2.9 becomes 2.
    for (const NumberBinding& n : kSpins) b.*n.box = static_cast<int>(findChild<QDoubleSpinBox*>(n.control)->value());
    for (const ColorBinding& c : kColors)
        if (findChild<core::TFnpComboColor*>(c.control)->currentIndex() >= 0)
            b.*c.box = findChild<core::TFnpComboColor*>(c.control)->GetSelectedColor();
    b.mmScale = ui->mmScale->value();
    core::TPathEditLabel* const paths[] = {ui->cImagePath1, ui->cImagepath2, ui->cImagepath3, ui->cImagepath4};
    QCheckBox* const active[] = {ui->cImagePath1Active, ui->cImagePath2Active, ui->cImagePath3Active,
                                 ui->cImagePath4Active};
    for (int i = 0; i < 4; ++i) {
        b.cImagePath[i] = paths[i]->Path();
        b.cImagePathActive[i] = active[i]->isChecked();
    }
    // Both sizes are tested, so a list control and an entry vector of different lengths cannot be
    // read past the end of either.
    for (int i = 0; i < ui->cDriveList->count() && i < static_cast<int>(b.cDriveList.size()); ++i)
        b.cDriveList[i].Checked = ui->cDriveList->item(i)->checkState() == Qt::Checked;
    // ShowBoxes selects the first button for 0 and the second for any other number, so a stored 5
    // is collected as 1.
    b.cDriver = ui->cDriver2->isChecked() ? 1 : 0;
}

// The common path from a signal to the engine. All controls are collected, not just the one that
// changed, so the handler sees the current choices and the showing afterwards does not undo edits
// made elsewhere.
void TfmConfig::Handle(void (Configuration::*handler)())
{
    if (showing_) return;
    CollectBoxes();
    (config.*handler)();
    ShowBoxes();
}

// The caption is the key of a resource string and is used only for the message. A dialog runs
// until it is closed, so the caller goes on afterwards, as the symbol set button needs; another
// kind of window is shown and the call returns at once.
void TfmConfig::OpenFormOrSayNotAvailable(const char* form, const char* caption)
{
    if (!core::FormClassRegistered(form)) {
        core::ShowNotAvailable(core::ResourceString(caption));
        return;
    }
    QWidget* window = core::GetForm(form);
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->exec();
    else if (window)
        window->show();
}

// The order matters: the boxes must hold the user's edits before the engine saves them, and the
// drive letters come after, as they are added to the file the engine has written.
void TfmConfig::bSaveClick()
{
    CollectBoxes();
    // When the engine does not save, the window stays open with the controls as they are, and no
    // drive letters are recorded.
    if (!config.Save()) return;
    // The configuration is kept and applied also when the drive table cannot be.
    core::RunShowingFailure([this] { RecordDriveLetters(volumes_); });
    ShowBoxes();
    accept();
}

// The communication and GPS pages open the help at their own section. On any other page the anchor
// stays empty and the topic opens without one.
void TfmConfig::bHelpClick()
{
    std::string anchor;
    if (ui->PageControl1->currentWidget() == ui->Comm)
        anchor = "#communication";
    else if (ui->PageControl1->currentWidget() == ui->gps)
        anchor = "#gps";
    core::ShowHelpTopic("h", "config.html", anchor, false);
}

// Copies the main window's current place and size into the settings in memory; this method writes
// no file. PlaceMainWindow uses the same four values when the window is not to be maximized.
void TfmConfig::bSavePositionClick()
{
    if (!fmMainForm) return;
    core::TheSettings().MainWindowTop = fmMainForm->y();
    core::TheSettings().MainWindowLeft = fmMainForm->x();
    core::TheSettings().MainWindowWidth = fmMainForm->width();
    core::TheSettings().MainWindowHeight = fmMainForm->height();
}

}  // namespace app
