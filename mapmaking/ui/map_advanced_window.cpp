// The advanced map settings window, edited straight into the loaded map's options.
#include "mapmaking/ui/map_advanced_window.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "data/calibration_engine.h"
#include "data/map_file.h"
#include "images/bsb.h"
#include "platform/dialogs.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {
// These texts are looked up through core::ResourceString and not tr. The class declares no
// Q_OBJECT, so tr would search under the name of QDialog.
QString MapAdvancedTr(const char* text) { return platform::ToQString(core::ResourceString(text)); }

// The image kind is tested first, so the chart reader is asked about a polynomial only when the
// loaded map is a BSB chart.
bool ChartWithOwnPolynomial() { return core::TheMapSession().MapImageKind == "bsb" && images::BsbHasPolynomial(); }
}  // namespace

// Lays the controls out at fixed positions and connects them; the values arrive in FormShow each
// time the window is shown. Every click handler writes straight into the loaded map's data, the
// session or the settings, so there is nothing to confirm and no way to cancel: Close merely
// closes the window.
TfmMapAdv::TfmMapAdv(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmMapAdv");
    setWindowTitle(MapAdvancedTr("Map Advanced Options"));
    resize(420, 330);
    auto* group1 = new QGroupBox(MapAdvancedTr(" Attach Files to Map "), this);
    group1->setObjectName("GroupBox1");
    group1->setGeometry(8, 8, 404, 170);
    FilenameEdit1 = new core::TFilenameEditLabel(group1);
    FilenameEdit1->setObjectName("FilenameEdit1");
    FilenameEdit1->DialogTitle = MapAdvancedTr("Select File");
    FilenameEdit1->BrowseButton->setToolTip(MapAdvancedTr("Press to select File"));
    // Pairs of a label and its patterns, separated by bars; several patterns within a pair are
    // separated by semicolons. A new file type needs both halves, or all later pairs shift.
    FilenameEdit1->Filter =
        "All files (*.plt,*.wpt,*.evt,*.rte)|*.plt;*.wpt;*.evt;*.rte;*.pnt|Track files (*.plt)|*.plt|"
        "Waypoint files (*.wpt)|*.wpt|Event files (*.evt)|*.evt|Route files (*.rte)|*.rte|Point Fle (*.pnt)|*.pnt";
    FilenameEdit1->setGeometry(8, 24, 300, 20);
    ListBox1 = new QListWidget(group1);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setGeometry(8, 52, 300, 110);
    auto* bAdd = new QPushButton(MapAdvancedTr("Add"), group1);
    bAdd->setObjectName("bAdd");
    bAdd->setToolTip(MapAdvancedTr("Add the File name to the list"));
    bAdd->setGeometry(316, 24, 80, 25);
    auto* bRemove = new QPushButton(MapAdvancedTr("Remove"), group1);
    bRemove->setObjectName("bRemove");
    bRemove->setToolTip(MapAdvancedTr("Remove the File name from the list"));
    bRemove->setGeometry(316, 56, 80, 25);
    auto* group2 = new QGroupBox(MapAdvancedTr(" Moving Map "), this);
    group2->setObjectName("GroupBox2");
    group2->setGeometry(8, 184, 200, 50);
    cbmmIncludeMap = new QCheckBox(MapAdvancedTr("Include in"), group2);
    cbmmIncludeMap->setObjectName("cbmmIncludeMap");
    cbmmIncludeMap->setGeometry(8, 22, 90, 20);
    (new QLabel(MapAdvancedTr("Moving Map"), group2))->setGeometry(100, 22, 90, 20);
    cbPolyMapCalibration = new QCheckBox(MapAdvancedTr("Use Polynomial Calibration for Map"), this);
    cbPolyMapCalibration->setObjectName("cbPolyMapCalibration");
    cbPolyMapCalibration->setToolTip(MapAdvancedTr("Use a non-linear Polynomial Calibration for Map") + "\n" +
                                     MapAdvancedTr("if number of Calibration points is 7 or more"));
    cbPolyMapCalibration->setGeometry(8, 262, 300, 20);  // clear of the BSB group beside it
    auto* cUseWpx = new QGroupBox(MapAdvancedTr(" BSB Calibration "), this);
    cUseWpx->setObjectName("cUseWpx");
    cUseWpx->setGeometry(216, 184, 196, 70);
    // Both radio buttons need this group box as their parent: Qt makes radio buttons with a common
    // parent exclude each other, and FormShow reaches the group through that parent to enable or
    // disable it.
    UseManufacturers = new QRadioButton(MapAdvancedTr("Use Manufacturers"), cUseWpx);
    UseManufacturers->setGeometry(8, 20, 180, 20);
    UseTrovimappers = new QRadioButton(MapAdvancedTr("Use Trovimappers"), cUseWpx);
    UseTrovimappers->setGeometry(8, 42, 180, 20);
    auto* bClose = new QPushButton(MapAdvancedTr("Close"), this);
    bClose->setObjectName("bClose");
    bClose->setToolTip(MapAdvancedTr("Close the Dialog"));
    bClose->setGeometry(240, 290, 80, 28);
    auto* bmmHelp = new QPushButton(MapAdvancedTr("Help"), this);
    bmmHelp->setObjectName("bmmHelp");
    bmmHelp->setGeometry(330, 290, 80, 28);

    // The handlers hang on clicked, which Qt sends for a user's action but not for setChecked.
    // FormShow can therefore fill the boxes without writing values back or raising the polynomial
    // warning; the toggled signal would do both.
    connect(bAdd, &QPushButton::clicked, this, [this] { bAddClick(); });
    connect(bRemove, &QPushButton::clicked, this, [this] { bRemoveClick(); });
    connect(cbmmIncludeMap, &QCheckBox::clicked, this, [this] { cbmmIncludeMapClick(); });
    connect(cbPolyMapCalibration, &QCheckBox::clicked, this, [this] { cbPolyMapCalibrationClick(); });
    connect(UseManufacturers, &QRadioButton::clicked, this, [this] { cUseWpxClick(); });
    connect(UseTrovimappers, &QRadioButton::clicked, this, [this] { cUseWpxClick(); });
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(bmmHelp, &QPushButton::clicked, this,
            [] { core::ShowHelpTopic("h", "creating_maps.html", "#advanced_settings", false); });
}

void TfmMapAdv::FormShow()
{
    // The data-file folder: the last one used, else the configured data file path.
    const core::ProgramFiles& files = core::TheProgramFiles();
    FilenameEdit1->InitialDir = core::IsBlank(files.DataFileFolder) ? files.DataFilePath : files.DataFileFolder;
    // Emptied first because this runs at every show; otherwise the files would be listed again
    // each time. Row n of the list must stand for entry n of AttachedFileList, which bRemoveClick
    // relies on.
    ListBox1->clear();
    for (const std::string& file : data::MapFile().AttachedFileList) platform::AddPathItem(*ListBox1, file);
    // Any spelling of yes ticks the box; an empty or different text leaves it clear.
    cbmmIncludeMap->setChecked(core::UpperCaseText(core::TheSettings().MapMovingMapFlag) == "YES");
    cbPolyMapCalibration->setChecked(data::MapPolyCal);
    // Without a chart polynomial there is nothing to choose, so the second button is selected
    // whatever the session flag says and the whole group is disabled.
    const bool chart = ChartWithOwnPolynomial();
    (chart && core::TheMapSession().UseChartPolynomial ? UseManufacturers : UseTrovimappers)->setChecked(true);
    UseManufacturers->parentWidget()->setEnabled(chart);
}

void TfmMapAdv::showEvent(QShowEvent* event)
{
    // Filled before the base class handles the event, so a window that is hidden and shown again
    // displays the current map's values.
    FormShow();
    QDialog::showEvent(event);
}

// Appends the file to the list box and the map's list alike, which keeps the rows and entries in
// step. A blank name is ignored, while a file that is already attached is added a second time, as
// nothing here looks for duplicates.
void TfmMapAdv::bAddClick()
{
    const std::string file = FilenameEdit1->Path();
    if (core::IsBlank(file)) return;
    platform::AddPathItem(*ListBox1, file);
    data::MapFile().AttachedFileList.push_back(file);
}

// Removes one file per press, the topmost selected row, although several can be selected. With
// rows 1 and 3 selected, the first press takes row 1; the other file moves up to row 2, still
// selected, and goes with the next press.
void TfmMapAdv::bRemoveClick()
{
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (!ListBox1->item(row)->isSelected()) continue;
        // takeItem hands the item over to the caller, so it has to be deleted here. The row number
        // stays valid for the erase below because the map's list has not changed yet.
        delete ListBox1->takeItem(row);
        data::MapFile().AttachedFileList.erase(data::MapFile().AttachedFileList.begin() + row);
        // Leaving at once also avoids going on with a row count and positions that have just
        // shifted.
        return;
    }
}

void TfmMapAdv::cbmmIncludeMapClick()
{
    core::TheSettings().MapMovingMapFlag = cbmmIncludeMap->isChecked() ? "Yes" : "No";
}

void TfmMapAdv::cbPolyMapCalibrationClick()
{
    // The flag is set before the warning appears. The message has only an OK button, so it informs
    // and does not take the choice back; clearing the box shows no message.
    data::MapPolyCal = cbPolyMapCalibration->isChecked();
    if (data::MapPolyCal)
        platform::MessageDlg(
            core::ResourceString("Note - Specifying a polynomial calibration for a linear map can cause "
                                "the calibration to be unpredictable.") +
                "\r\n\r\n" + core::ResourceString("Use with Caution"),
            platform::MsgDlgType::Warning, platform::mbOK);
}

// Serves both radio buttons. Whichever was clicked, the state of the first one alone answers
// whether the chart's polynomial is used.
void TfmMapAdv::cUseWpxClick() { core::TheMapSession().UseChartPolynomial = UseManufacturers->isChecked(); }

}  // namespace mapmaking
