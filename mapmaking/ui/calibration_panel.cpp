// The calibration panel: a setup page and nine point pages whose controls write into the
// calibration mode's panel model as they are edited, and show it again on request.
#include "mapmaking/ui/calibration_panel.h"
#include "data/object_stores.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>
#include <filesystem>

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/help.h"
#include "core/ui/hemisphere_keys.h"
#include "core/ui/input_pictures.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "core/unknown_values.h"
#include "data/calibration_engine.h"
#include "data/data_file_fields.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "mapmaking/calibration_mode.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_pane.h"
#include "mapmaking/ui/calibration_frame.h"
#include "mapmaking/ui/datum_shift_window.h"
#include "mapmaking/ui/map_advanced_window.h"
#include "mapmaking/ui/waypoint_picker.h"
#include "geodesy/position_text.h"
#include "images/bsb.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {

using core::TDpnComboBox;
using core::TdpnLEdit;

QString Q(const std::string& s) { return platform::ToQString(s); }
std::string S(const QString& s) { return platform::FromQString(s); }
QString Tr(const char* text) { return Q(core::ResourceString(text)); }

// The object name is more than a label: Bind and ShowModel pass it to the panel model to find the
// field of the box. Renaming a box without the model cuts it off from its value.
TdpnLEdit* Edit(QWidget* page, const QString& name, const QString& caption, const QString& picture, QRect at)
{
    auto* edit = new TdpnLEdit(page);
    edit->setObjectName(name);
    edit->SetPicture(picture);
    edit->setMaxLength(data::CalPointTextLength);
    edit->setGeometry(at);
    edit->SetLabelAlignment(1);
    edit->SetLabelCaption(caption);
    return edit;
}

// What a box holds: the fixed name of its item where the item has one, else its text.
std::string ChosenValue(const QComboBox& combo)
{
    const QVariant name = combo.currentData();
    return S(name.isValid() ? name.toString() : combo.currentText());
}

// The items go in while the page is being built, before Bind connects the boxes, so filling a list
// does not write into the model.
TDpnComboBox* Combo(QWidget* page, const QString& name, const QStringList& items, QRect at)
{
    auto* combo = new TDpnComboBox(page);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setGeometry(at);
    return combo;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint, QRect at)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setGeometry(at);
    return button;
}

// Accepts null because Control returns null for a name it does not find; ShowModel passes its
// results straight on.
void SetFieldEnabled(QWidget* w, bool on)
{
    if (!w) return;
    w->setEnabled(on);
    w->setStyleSheet(on ? "background: white" : "background: silver");
}

}  // namespace

// Builds all pages first, since Bind and ShowModel find the controls by walking the finished
// widget tree. Bind comes before ShowModel, whose showing_ flag keeps the first filling from being
// written back to the model.
TfmCalpanel::TfmCalpanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("fmCalpanel");
    setWindowTitle(Tr("Calibration Panel"));
    CalibratePanel1 = new QWidget(this);
    CalibratePanel1->setObjectName("CalibratePanel1");
    caltabs1 = new QTabWidget(CalibratePanel1);
    caltabs1->setObjectName("caltabs1");
    // The setup page must be added first: it takes index 0, so that the page index of a point
    // equals its number. The page change, the waypoint button and the disabling of pages rely on
    // this.
    caltabs1->addTab(BuildSetupPage(), Tr("  Setup  "));
    for (int n = 1; n <= data::CalPanelPointCount; ++n)
        caltabs1->addTab(BuildPointPage(n), Tr("Point ") + QString::number(n));
    // Ten tabs do not fit one row 220 pixels wide: every page has a button of its own,
    // "Setup" above the nine points in rows of three, so that each point is one click away.
    caltabs1->tabBar()->hide();
    auto* pageButtons = new QWidget(CalibratePanel1);
    pageButtons->setObjectName("PageButtons");
    auto* pages = new QButtonGroup(pageButtons);
    constexpr int kWidth = 220, kPerRow = 3, kButtonHeight = 22;
    for (int i = 0; i < caltabs1->count(); ++i) {
        auto* button = new QToolButton(pageButtons);
        button->setObjectName(QString("bPage%1").arg(i));
        button->setText(caltabs1->tabText(i).trimmed());
        button->setCheckable(true);
        // Both edges are computed from the full width, so rounding leaves no gap. Page 5 gets
        // column 1, left 73 and width 146 - 73 = 73; page 6 gets left 146 and width 74. For page 0
        // the values are not used.
        const int column = (i - 1) % kPerRow, left = column * kWidth / kPerRow;
        if (i == 0)
            button->setGeometry(0, 0, kWidth, kButtonHeight);
        else
            button->setGeometry(left, (1 + (i - 1) / kPerRow) * kButtonHeight, (column + 1) * kWidth / kPerRow - left,
                                kButtonHeight);
        // The id is the page index, which lets the group's signal drive the tab widget directly.
        pages->addButton(button, i);
    }
    pages->button(0)->setChecked(true);
    connect(pages, &QButtonGroup::idClicked, caltabs1, &QTabWidget::setCurrentIndex);
    // The way back, for page changes that did not come from a button. It cannot loop, because
    // idClicked is sent for clicks and not for setChecked.
    connect(caltabs1, &QTabWidget::currentChanged, pages, [pages](int index) {
        if (QAbstractButton* button = pages->button(index)) button->setChecked(true);
    });
    // One row for "Setup" and the points divided by three, rounded up: ten pages give 1 + (9 + 2)
    // / 3 = 4 rows, 88 pixels.
    const int buttonsHeight = (1 + (caltabs1->count() - 1 + kPerRow - 1) / kPerRow) * kButtonHeight;
    pageButtons->setGeometry(0, 0, kWidth, buttonsHeight);
    caltabs1->setGeometry(0, buttonsHeight + 2, 220, 236);
    auto* panel2 = new QWidget(CalibratePanel1);
    panel2->setObjectName("Panel2");
    // QRect::bottom is the last pixel inside the rectangle, so + 3 leaves two free pixels below
    // the tabs. For the same reason the minimum height below adds 1.
    panel2->setGeometry(0, caltabs1->geometry().bottom() + 3, 220, 36);
    bCalibrateCancel = Button(panel2, "bCalibrateCancel", Tr("Cancel"), Tr("Cancel Calibration"), {5, 5, 65, 25});
    bCalibrateOK = Button(panel2, "bCalibrateOK", Tr("Save"), Tr("Process Calibration and Save as a Map"), {75, 5, 65, 25});
    Button(panel2, "bHelp", Tr("Help"), Tr("Help"), {145, 5, 65, 25});
    CalibratePanel1->setMinimumSize(220, panel2->geometry().bottom() + 1);
    resize(CalibratePanel1->minimumSize());

    data::MakeProgramFolderCurrent();
    CalibrationModeState& mode = CalibrationMode();
    // Determined once, when the panel is made. If the chart fixes the calibration, the point pages
    // can be looked at but not edited; the setup page stays usable.
    moreThanNinePoints_ = CalibrationFixedByChart();
    if (moreThanNinePoints_)
        for (int n = 1; n <= data::CalPanelPointCount; ++n) caltabs1->widget(n)->setEnabled(false);
    mode.CalPanelActive = true;
    // A marker file asks for the corner markers whenever the panel opens.
    if (std::filesystem::exists(core::TheProgramFiles().ProgramFolder + "/showcalcornermarkers.dat"))
        mode.CornerMarkersShown = true;
    Bind();
    ShowModel();
}

QWidget* TfmCalpanel::BuildSetupPage()
{
    auto* page = new QWidget;
    page->setObjectName("TabSheet1");
    xMapName = Edit(page, "xMapName", Tr("Map Name"), "", {8, 20, 196, 20});
    // Replaces the shorter or longer limit that Edit sets for point texts; a piece of a RIK map
    // has its name cut to the same 50 characters.
    xMapName->setMaxLength(50);
    xMapDatumCombo = Combo(page, "xMapDatumCombo", {}, {8, 58, 196, 20});
    xMapDatumCombo->SetLabelAlignment(1);
    xMapDatumCombo->SetLabelCaption(Tr("Map Datum"));
    // The loop includes DatumCount itself, so the table must have DatumCount + 1 entries. These
    // items carry no fixed name, so ChosenValue returns their text.
    for (int i = 0; i <= geodesy::DatumCount; ++i) xMapDatumCombo->addItem(Q(geodesy::DatumTable[i].Name));
    auto* label6 = new QLabel(Tr("Mag Var"), page);
    label6->setObjectName("Label6");
    label6->setGeometry(8, 88, 50, 20);
    Edit(page, "xMagVarDeg", "", "posint", {60, 88, 35, 20});
    Edit(page, "xMagVarMin", "", "posfloatspace", {100, 88, 50, 20});
    core::LimitToHemisphereKeys(*Combo(page, "xMagVarEW", core::HemisphereItems(false), {155, 88, 45, 20}));
    xcbMapProjection = Combo(page, "xcbMapProjection", {}, {8, 130, 196, 20});
    xcbMapProjection->SetLabelAlignment(1);
    xcbMapProjection->SetLabelCaption(Tr("Map Projection"));
    // Each item holds the projection's fixed name, which the map keeps: its text is the language's.
    for (const char* p : geodesy::ProjectionNames()) xcbMapProjection->addItem(Tr(p), QString::fromLatin1(p));
    QPushButton* bAdvanced = Button(page, "bAdvanced", Tr("Options"), Tr("Show Map Options"), {8, 160, 90, 25});
    // Room for the longer captions of some languages.
    if (core::TheProgramFiles().LanguageCode == "ITA") label6->move(label6->x() - core::ScaleToScreen(4), label6->y());
    if (core::TheProgramFiles().LanguageCode == "SWE") bAdvanced->setFont(QFont("Arial Narrow"));
    // Kept in a member, like bShift, because its enabled state changes later; most other buttons
    // of the page are only looked up by name when they are connected.
    bProjOptions =
        Button(page, "bProjOptions", Tr("Projection Setup"), Tr("Show Map Projection Setup options"), {102, 160, 102, 25});
    Button(page, "bMapView", Tr("View"), Tr("Show Map View Window"), {8, 192, 45, 25});
    bShift = Button(page, "bShift", Tr("Shift"), Tr("Enter Datum Shift Values"), {57, 192, 45, 25});
    Button(page, "bZoomWindow1", Tr("Zoom"), Tr("Show Cursor Zoom Window"), {106, 192, 45, 25});
    Button(page, "bCnrMarkers", Tr("Corners"), Tr("Show/Hide Corner Markers"), {155, 192, 49, 25});
    return page;
}

// Each control is named by a stem and the point number, such as "x3" or "longmin3" on the page of
// point 3. ShowModel puts the same names together to reach the fields, so stems must agree in both
// places.
QWidget* TfmCalpanel::BuildPointPage(int n)
{
    auto* page = new QWidget;
    // "TabSheet1" is the setup page, so the sheet of point n carries n + 1.
    page->setObjectName(QString("TabSheet%1").arg(n + 1));
    const QString k = QString::number(n);
    // Point 1's controls carry their designer spelling; the lookups ignore case.
    const bool first = n == 1;
    Edit(page, "x" + k, Tr("Image Coordinates"), "posint", {8, 20, 60, 20});
    Edit(page, "y" + k, "", "posint", {74, 20, 60, 20});
    Edit(page, (first ? "latDeg" : "latdeg") + k, Tr("Lat"), "posint", {8, 60, 40, 20});
    Edit(page, (first ? "LatMin" : "latmin") + k, Tr("Degrees & Mins"), "posfloatspace", {52, 60, 90, 20});
    core::LimitToHemisphereKeys(*Combo(page, (first ? "LatNS" : "latns") + k, core::HemisphereItems(true), {146, 60, 45, 20}));
    Edit(page, (first ? "LongDeg" : "longdeg") + k, Tr("Long"), "posint", {8, 100, 40, 20});
    Edit(page, (first ? "LongMin" : "longmin") + k, "", "posfloatspace", {52, 100, 90, 20});
    core::LimitToHemisphereKeys(
        *Combo(page, (first ? "LongEW" : "longew") + k, core::HemisphereItems(false), {146, 100, 45, 20}));
    // Only a starting text: ShowModel replaces it with the caption of the current grid.
    auto* caption = new QLabel(Tr("UTM Coordinates"), page);
    caption->setObjectName("utmlabel" + k);
    caption->setGeometry(8, 125, 190, 16);
    Edit(page, "zone" + k, "", "posint", {8, 143, 40, 20});
    Edit(page, "easting" + k, "", "numeric", {52, 143, 70, 20});
    Edit(page, "northing" + k, "", "numeric", {126, 143, 78, 20});
    core::LimitToHemisphereKeys(*Combo(page, "utmns" + k, core::HemisphereItems(true), {8, 170, 45, 20}));
    auto* include = new QCheckBox(Tr("Include in Calibration"), page);
    include->setObjectName((first ? "Include" : "Include") + k);
    include->setToolTip(Tr("Include in Calibration"));
    include->setGeometry(8, 198, 150, 20);
    auto* wp = Button(page, "bWp", Tr("Wp"), Tr("Get the Calibration coordinates from a Waypoint"), {160, 195, 44, 25});
    // Button has given the same name on every page; the number makes it unique within the panel.
    wp->setObjectName("bWp" + k);
    // One handler serves all points. It takes the number from the current page, which is the only
    // page whose button can be clicked.
    connect(wp, &QPushButton::clicked, this, [this] { bWp1Click(); });
    return page;
}

// Searches from CalibratePanel1 and not from this window, so controls are still found while the
// content sits in the main window's calibration strip. Returns null when no name matches.
QWidget* TfmCalpanel::Control(const QString& name) const
{
    for (QWidget* w : CalibratePanel1->findChildren<QWidget*>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

// The handlers keep a reference to the panel model inside the calibration mode state, so its
// values may be replaced but the object must stay where it is while the panel lives. Controls
// added after this call would not be connected.
void TfmCalpanel::Bind()
{
    data::CalPanelModel& model = CalibrationMode().CalPanel;
    for (TdpnLEdit* edit : CalibratePanel1->findChildren<TdpnLEdit*>())
        connect(edit, &QLineEdit::textChanged, this, [this, edit, &model](const QString& text) {
            // A number box's text as its typed keys would read, however it came in.
            if (!showing_)
                data::SetCalPanelText(model, S(edit->objectName()), S(core::PictureBoxText(edit->Picture(), text)));
        });
    // The model is written before the datum handler runs, because that handler reads the datum
    // from the model and not from the box.
    for (TDpnComboBox* combo : CalibratePanel1->findChildren<TDpnComboBox*>())
        connect(combo, &QComboBox::currentTextChanged, this, [this, combo, &model] {
            if (showing_) return;
            data::SetCalPanelText(model, S(combo->objectName()), ChosenValue(*combo));
            if (combo == xMapDatumCombo) xMapDatumComboChange();
        });
    // The activated signal comes only from the user's choice, so showing the model does not set up
    // the projection again. The handler above still stores the text on any change.
    connect(xcbMapProjection, &QComboBox::activated, this, [this] { xcbMapProjectionChange(); });
    // Unlike the text boxes, a changed check box redraws the map and the overview at once. The
    // showing_ test also spares these redraws while ShowModel sets the boxes.
    for (QCheckBox* box : CalibratePanel1->findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, [this, box, &model](bool on) {
            if (showing_) return;
            data::SetCalPanelCheckBox(model, S(box->objectName()), on);
            CalibrationWindowHost().RefreshMap();  // Include1Click: the marks change colour
            data::StoreOverview().RefreshOverview();
        });
    // A second receiver of the page change besides the button group. Connecting it here, after the
    // pages were added, keeps notices and scrolling from starting during construction.
    connect(caltabs1, &QTabWidget::currentChanged, this, [this](int index) { caltabs1Change(index); });
    connect(bProjOptions, &QPushButton::clicked, this, [this] { bProjOptionsClick(); });
    connect(bShift, &QPushButton::clicked, this, [this] { bShiftClick(); });
    connect(bCalibrateOK, &QPushButton::clicked, this, [] { SaveCalibratedMap(); });
    connect(bCalibrateCancel, &QPushButton::clicked, this, [] { EndMapCalibration(); });
    if (auto* b = qobject_cast<QPushButton*>(Control("bCnrMarkers")))
        connect(b, &QPushButton::clicked, this, [this] { bCnrMarkersClick(); });
    if (auto* b = qobject_cast<QPushButton*>(Control("bAdvanced")))
        connect(b, &QPushButton::clicked, this, [this] { bAdvancedClick(); });
    // Pairs a panel button with the main window's tool: "bZoomWindow1" presses "bZoomWindow".
    // Without an installed frame a click does nothing. The copy of tool in the capture is needed
    // because C++17 does not let a lambda capture a structured binding by its plain name.
    for (auto [name, tool] : {std::pair{"bMapView", "bMapView"}, std::pair{"bZoomWindow1", "bZoomWindow"}})
        if (auto* b = qobject_cast<QPushButton*>(Control(name)))
            connect(b, &QPushButton::clicked, this, [tool = tool] {
                // bMapView1Click, bZoomWindow1Click: the main window's own buttons.
                if (CalibrationFrame* frame = InstalledCalibrationFrame()) frame->PressToolButton(tool);
            });
    if (auto* b = qobject_cast<QPushButton*>(Control("bHelp")))
        connect(b, &QPushButton::clicked, this, [this] { bHelpClick(); });
}

// Copies the model into all controls. While showing_ is set, the edit handlers return at once;
// otherwise each value put into a control would be written back to the model, and check boxes
// would redraw the map. Call it after any change made directly in the model.
void TfmCalpanel::ShowModel()
{
    const CalibrationModeState& mode = CalibrationMode();
    const data::CalPanelModel& model = mode.CalPanel;
    showing_ = true;
    for (TdpnLEdit* edit : CalibratePanel1->findChildren<TdpnLEdit*>()) {
        const QString text = Q(data::GetCalPanelText(model, S(edit->objectName())));
        // A box that already shows the text is left alone, and with it the cursor and selection of
        // someone typing there.
        if (edit->text() != text) core::SetWholeText(*edit, text);
    }
    for (TDpnComboBox* combo : CalibratePanel1->findChildren<TDpnComboBox*>()) {
        const std::string value = data::GetCalPanelText(model, S(combo->objectName()));
        if (ChosenValue(*combo) == value) continue;
        // Items with a fixed name, such as projections, are found by that name whatever the
        // language. A value without such an item, such as a datum or a hemisphere, is put in as
        // text.
        if (const int item = combo->findData(Q(value)); item >= 0)
            combo->setCurrentIndex(item);
        else
            combo->SetText(Q(value));
    }
    for (QCheckBox* box : CalibratePanel1->findChildren<QCheckBox*>())
        box->setChecked(data::IsCalPanelBoxChecked(model, S(box->objectName())));
    // The grid state decides which fields of every point are usable: zone and hemisphere of the
    // grid, degrees and minutes, or both sets. It also gives the zone's input picture and the
    // caption above the grid fields.
    const CalPanelGridState& grid = mode.Grid;
    for (int n = 1; n <= data::CalPanelPointCount; ++n) {
        const QString k = QString::number(n);
        const data::CalPanelPoint& p = model.Points[static_cast<std::size_t>(n)];
        if (auto* label = qobject_cast<QLabel*>(Control("utmlabel" + k))) label->setText(Q(grid.GridCaption));
        if (auto* zone = qobject_cast<TdpnLEdit*>(Control("zone" + k))) zone->SetPicture(Q(grid.ZonePicture));
        for (const char* stem : {"zone", "utmns"}) SetFieldEnabled(Control(stem + k), grid.ZoneFieldsEnabled);
        for (const char* stem : {"latdeg", "latmin", "latns", "longdeg", "longmin", "longew"})
            SetFieldEnabled(Control(stem + k), grid.LatLonFieldsEnabled);
        if (auto* m = qobject_cast<TdpnLEdit*>(Control("latmin" + k))) m->SetLabelCaption(Q(p.latmin.Label));
    }
    bProjOptions->setEnabled(grid.ProjectionSetupEnabled);
    bShift->setEnabled(model.ShiftEnabled);
    // Yellow marks a datum that was preset; the empty style sheet takes the colour off again.
    xMapDatumCombo->setStyleSheet(grid.DatumPreset ? "background: yellow" : "");
    showing_ = false;
}

// Makes this window the parent again, so the content is deleted with the panel and not with the
// strip. Qt hides a widget when its parent changes, so it must be shown again before it can be
// seen.
void TfmCalpanel::TakeBackContent() { CalibratePanel1->setParent(this); }

// Runs on every page change: notices first, then the model's own page change, the scrolling, the
// refilled controls and last the cursor. SelectCalPanelPage must come before ShowModel, because it
// can change the values to be shown.
void TfmCalpanel::caltabs1Change(int index)
{
    // Clearing the pending flag after the message keeps it from coming back at each change between
    // point pages. The setup page, index 0, does not cause it.
    if (moreThanNinePoints_ && index > 0 && ninePointNoticePending_) {
        platform::MessageDlg(core::ResourceString("This chart has more than 9 calibration points and therefore the "
                                                 "calibration cannot be changed manually."),
                             platform::MsgDlgType::Information, platform::mbOK);
        ninePointNoticePending_ = false;
    }
    // Excludes charts with more than nine points, so the two notices cannot appear for the same
    // chart. The image kind is tested before the BSB polynomial is asked for.
    if (!moreThanNinePoints_ && index > 0 && chartCalNoticePending_ && core::TheMapSession().MapImageKind == "bsb" &&
        core::TheMapSession().UseChartPolynomial && images::BsbHasPolynomial()) {
        platform::MessageDlg(
            core::ResourceString("This Chart is set to use the manufacturers calibration") + "\r\n\r\n" +
                core::ResourceString("Changing the calibration points here will have no affect.") + "\r\n\r\n" +
                core::ResourceString("This setting can be changed on the Calibration Options window."),
            platform::MsgDlgType::Information, platform::mbOK);
        chartCalNoticePending_ = false;
    }
    SelectCalPanelPage(index);
    if (index > 0) CentreMapOnCalPoint(index);
    ShowModel();  // the zone taken over from the previous point
    if (mapview::MapFrame* frame = mapview::CurrentMapFrame()) {
        // POSITION_1 .. POSITION_9 of the cursor table.
        static const int kPositionCursors[] = {0, 73, 74, 76, 79, 84, 85, 86, 87, 88};
        // The test of index keeps the setup page from reading a pick flag. A point that is not
        // being picked gets cursor 0 as well; point 3 while being picked gets 76.
        const bool picking = index > 0 && CalibrationMode().CalPointPickFlags[static_cast<std::size_t>(index)];
        frame->SetMap3Cursor(picking ? kPositionCursors[index] : 0);
    }
}

// Scrolls so that the point's pixel lies in the middle of the active pane. Nothing happens without
// a pane or while either coordinate is blank, as for a point not yet set.
void TfmCalpanel::CentreMapOnCalPoint(int n)
{
    const data::CalPanelPoint& p = CalibrationMode().CalPanel.Points[static_cast<std::size_t>(n)];
    mapview::MapPane* pane = mapview::ActiveMapPane();
    if (!pane || core::IsBlank(p.x) || core::IsBlank(p.y)) return;
    int x = 0, y = 0;
    // Text that is not an integer is reported and leaves the scroll position as it was.
    try {
        x = core::StrToInt(core::TrimBlanks(p.x));
        y = core::StrToInt(core::TrimBlanks(p.y));
    } catch (const core::ConversionError& e) {
        platform::MessageDlg(e.what(), platform::MsgDlgType::Error, platform::mbOK);
        return;
    }
    const mapview::PaneView view = pane->View();
    const double zoom = core::TheMapSession().ZoomPercent / 100;
    // At 200 percent and a client width of 600, x = 400 gives 800 - 300 = 500. For x = 100 the
    // result would be -100, so the scroll position stays at 0 and the point appears left of the
    // middle.
    const int h = std::max(0, static_cast<int>(std::trunc(std::lround(x * zoom) - view.clientWidth / 2.0)));
    const int v = std::max(0, static_cast<int>(std::trunc(std::lround(y * zoom) - view.clientHeight / 2.0)));
    pane->ScrollMapTo(h, v);
}

// Stores the fixed name of the projection and not its translated caption, before the setup that
// depends on it. It also runs when the user picks the item already shown.
void TfmCalpanel::xcbMapProjectionChange()
{
    CalibrationMode().CalPanel.Projection = ChosenValue(*xcbMapProjection);
    SetupCalPanelForProjection("Setup");
}

void TfmCalpanel::bProjOptionsClick()
{
    CalibrationWindowHost().ShowProjectionSetup(geodesy::ProjectionKey(CalibrationMode().CalPanel.Projection));
}

// The rfind at position 0 is a test for a beginning: datum names that start with "Auto" allow
// shift values, others switch the button off. The flag is kept in the model so that ShowModel sets
// the same state.
void TfmCalpanel::xMapDatumComboChange()
{
    data::CalPanelModel& model = CalibrationMode().CalPanel;
    model.ShiftEnabled = model.Datum.rfind("Auto", 0) == 0;
    bShift->setEnabled(model.ShiftEnabled);
}

void TfmCalpanel::bCnrMarkersClick()
{
    // With five or more border points the display flag is left unchanged and only the message
    // appears; up to four, the click goes on to switch the markers.
    if (data::MapFile().MapBorderPointCount >= 5) {
        platform::ShowMessage(core::ResourceString(
            "This Chart has more than 4 corner markers so it is not possible to set them manually"));
        return;
    }
    // A reference into the shared mode state, so the switch takes effect there and must come
    // before the map is redrawn.
    bool& shown = CalibrationMode().CornerMarkersShown;
    shown = !shown;
    CalibrationWindowHost().RefreshMap();
}

void TfmCalpanel::bAdvancedClick()
{
    TfmMapAdv window(this);
    window.exec();
}

// The fields are applied after the window has closed, whatever result exec gives, while the window
// object still exists.
void TfmCalpanel::bShiftClick()
{
    TfmDatumShift window(this);
    window.exec();
    window.ApplyDatumShiftFields();
}

void TfmCalpanel::bWp1Click()
{
    // The page index is the point number; the check keeps index 0, the setup page, from reaching
    // the points array.
    const int n = caltabs1->currentIndex();
    if (n < 1 || n > data::CalPanelPointCount) return;
    data::CalPanelModel& model = CalibrationMode().CalPanel;
    // The picker is made at the first use and kept for later clicks, with this window as its
    // parent. The datum is set anew each time, because the user may have changed it since.
    if (!picker_) picker_ = new TfmWpSelect(this);
    picker_->TargetDatum = geodesy::FindDatumIndex(model.Datum);
    picker_->exec();
    // No position means that no waypoint was chosen, and the point keeps its values.
    if (picker_->PickedLatitude == core::NoPosition) return;
    data::CalPanelPoint& p = model.Points[static_cast<std::size_t>(n)];
    // The minutes label goes in with the request and is stored back with the texts, so the label
    // in the model always belongs to the minutes beside it.
    geodesy::TLatLonEdits edits;
    edits.MinutesLabel = p.latmin.Label;
    geodesy::ShowLatLonInEdits("lat", edits, picker_->PickedLatitude);
    p.latdeg = edits.Degrees, p.latmin = {edits.Minutes, edits.MinutesLabel}, p.latns = edits.Hemisphere;
    // Emptied before the longitude, so that nothing of the latitude is carried over; the label
    // must then be set again, from the longitude's own field.
    edits = {};
    edits.MinutesLabel = p.longmin.Label;
    geodesy::ShowLatLonInEdits("lon", edits, picker_->PickedLongitude);
    p.longdeg = edits.Degrees, p.longmin = {edits.Minutes, edits.MinutesLabel}, p.longew = edits.Hemisphere;
    // The point was written straight into the model, past the controls, so they have to be filled
    // again.
    ShowModel();
}

void TfmCalpanel::bHelpClick() { core::ShowHelpTopic("h", "creating_maps.html", "", false); }

}  // namespace mapmaking
