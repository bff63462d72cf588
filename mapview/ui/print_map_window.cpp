// The Print Map window: settings, checks and the print run on the system's printer.
#include "mapview/ui/print_map_window.h"

#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/ui/help.h"
#include "core/ui/typing_limit.h"
#include "data/map_file.h"
#include "images/map_image_loader.h"
#include "mapview/map_print_state.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_print.h"
#include "mapview/ui/print_area_window.h"
#include "mapview/ui/print_objects.h"
#include "mapview/ui/zoom_window.h"
#include "core/string_helpers.h"
#include "platform/dialogs.h"
#include "platform/ui/print_device.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace mapview {

namespace {

// Lets the user set up a map print, runs it and keeps the settings. FormCreate builds the controls
// and fills them from the stored settings, and rgPage4Click keeps the page counts, scale and
// Select button in step with the chosen item. bPrintClick gathers and checks a request, asks for
// the destination, describes the loaded map and hands everything to PrintMapToScale. That run and
// the window share the abort flag in PrintState, which Escape sets while printing_ is true. The
// print area also travels through PrintState, and FormClose writes the settings back.
const char* const kScales[] = {
    "1,000",   "5,000",     "10,000",    "12,000",    "20,000",    "24,000",    "25,000",    "30,000",    "31,680",
    "48,000",  "50,000",    "60,000",    "63,360",    "75,000",    "100,000",   "126,720",   "200,000",   "250,000",
    "500,000", "1,000,000", "1,250,000", "2,000,000", "3,000,000", "4,000,000", "4,500,000", "5,000,000", "10,000,000"};

// Button ids are the positions in items, from 0. The rest of the window relies on that: ids are
// stored as settings and index kItemModes. Ownership goes to the parent through the group box,
// which a caller gets through box when it needs to name or place it.
QButtonGroup* RadioGroup(QWidget* parent, const QString& title, const QStringList& items, QGroupBox** box = nullptr)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(group);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], group);
        layout->addWidget(b);
        buttons->addButton(b, i);
    }
    if (box) *box = group;
    return buttons;
}

// The value comes last because the spin box clamps it to the range and rounds it to the decimals
// in force at that moment.
QDoubleSpinBox* Spin(QWidget* parent, double low, double high, double step, int decimals, double value)
{
    auto* s = new QDoubleSpinBox(parent);
    s->setRange(low, high);
    s->setSingleStep(step);
    s->setDecimals(decimals);
    s->setValue(value);
    return s;
}

// Pages wide and deep as printed: 0 means 1.
int Pages(const QSpinBox* s) { return std::max(1, s->value()); }

// Line widths as the settings file has always held them: two decimals in four places.
std::string LineWidthText(double mm) { return QString::number(mm, 'f', 2).rightJustified(4).toStdString(); }

}  // namespace

// The printer's own resolution: at the screen's 96 dpi every strip would be cut to whole
// 1/96 inch and the printed scale would be off by up to half a percent.
TfmPrintDRG::TfmPrintDRG(QWidget* parent) : core::ClosingDialog(parent), printer_(QPrinter::HighResolution)
{
    setObjectName("fmPrintDRG");
    setWindowTitle(tr("Print Map"));
    FormCreate();
}

void TfmPrintDRG::FormCreate()
{
    auto* grid = new QGridLayout(this);
    page4Items = RadioGroup(this, tr(" Print Map "),
                            {tr("Window - Fit to Page(s)"), tr("Window - to Scale"), tr("Selected - Fit to page(s)"),
                             tr("Selected - to Scale"), tr("Map - Fit to Page(s)"), tr("Map - to Scale")},
                            &rgPage4);
    rgPage4->setObjectName("rgPage4");
    grid->addWidget(rgPage4, 0, 0, 3, 1);

    auto* scaleRow = new QWidget(this);
    auto* scaleLayout = new QHBoxLayout(scaleRow);
    scaleLayout->addWidget(new QLabel(tr("Scale 1:"), scaleRow));
    scale = new QComboBox(scaleRow);
    scale->setObjectName("scale");
    scale->setEditable(true);
    scale->setMaxVisibleItems(16);
    for (const char* s : kScales) scale->addItem(s);
    core::SetTypingLimit(*scale, 20);
    // In an editable combo box the inner line edit receives the typed keys, so the filter must sit
    // there and not on the combo box.
    scale->lineEdit()->installEventFilter(this);
    scaleLayout->addWidget(scale);
    grid->addWidget(scaleRow, 0, 1);

    NoImage = new QCheckBox(tr("Do not Print Map Image"), this);
    NoImage->setObjectName("NoImage");
    grid->addWidget(NoImage, 1, 1);

    QGroupBox* box = nullptr;
    rgOrientation = RadioGroup(this, tr(" Orientation "), {tr("Portrait"), tr("Landscape")}, &box);
    box->setObjectName("rgOrientation");
    grid->addWidget(box, 3, 0);
    rgObjectColor = RadioGroup(this, tr(" Map Objects "), {tr("Black and White"), tr("Color")}, &box);
    box->setObjectName("rgObjectColor");
    grid->addWidget(box, 3, 1);

    auto* widths = new QWidget(this);
    auto* form = new QGridLayout(widths);
    spRouteLineWidth = Spin(widths, 0.1, 3.0, 0.05, 2, 0.4);
    spTrackLineWidth = Spin(widths, 0.1, 3.0, 0.05, 2, 0.4);
    cGridLabelHeight = Spin(widths, 0.1, 3.0, 0.1, 1, 3.0);
    cObjectScale = Spin(widths, 0.3, 3.0, 0.1, 1, 1.0);
    const std::pair<QString, QDoubleSpinBox*> spins[] = {{tr("Route Line (mm)"), spRouteLineWidth},
                                                         {tr("Track Line (mm)/unit"), spTrackLineWidth},
                                                         {tr("Grid Label (mm)"), cGridLabelHeight},
                                                         {tr("Object Scale"), cObjectScale}};
    const char* names[] = {"spRouteLineWidth", "spTrackLineWidth", "cGridLabelHeight", "cObjectScale"};
    for (int i = 0; i < 4; ++i) {
        form->addWidget(new QLabel(spins[i].first, widths), i, 0);
        spins[i].second->setObjectName(names[i]);
        form->addWidget(spins[i].second, i, 1);
    }
    grid->addWidget(widths, 2, 1);

    auto* pages = new QGroupBox(tr(" Pages "), this);
    auto* pagesLayout = new QHBoxLayout(pages);
    sPagesWide = new QSpinBox(pages);
    sPagesDeep = new QSpinBox(pages);
    sPagesWide->setObjectName("sPagesWide");
    sPagesDeep->setObjectName("sPagesDeep");
    // 0 is allowed because rgPage4Click shows it while printing to scale, where the page counts
    // don't apply; Pages turns it into 1.
    for (QSpinBox* s : {sPagesWide, sPagesDeep}) s->setRange(0, 99);
    pagesLayout->addWidget(new QLabel(tr("Wide"), pages));
    pagesLayout->addWidget(sPagesWide);
    pagesLayout->addWidget(new QLabel(tr("Deep"), pages));
    pagesLayout->addWidget(sPagesDeep);
    grid->addWidget(pages, 4, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    bSelect = new QPushButton(tr("Select"), this);
    bSelect->setToolTip(tr("Show Map to Select Area"));
    bSelect->setCheckable(true);
    bPrint = new QPushButton(tr("Print"), this);
    bPrintSetup = new QPushButton(tr("Setup"), this);
    bHelp = new QPushButton(tr("Help"), this);
    bCancel = new QPushButton(tr("Close"), this);
    const std::pair<QPushButton*, const char*> named[] = {
        {bSelect, "bSelect"}, {bPrint, "bPrint"}, {bPrintSetup, "bPrintSetup"}, {bHelp, "bHelp"}, {bCancel, "bCancel"}};
    for (const auto& [b, name] : named) {
        b->setObjectName(name);
        // Buttons in a QDialog are auto-default, so Enter in the scale or a number field could
        // otherwise press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 5, 0, 1, 2);
    // Captions that are long in Finnish and Dutch.
    const std::string& language = core::TheProgramFiles().LanguageCode;
    // The two group boxes are found by object name, so this has to come after they have been
    // named; a null entry would crash the loop below.
    std::vector<QWidget*> narrow;
    if (language == "FIN")
        narrow = {bPrintSetup, findChild<QGroupBox*>("rgOrientation"), findChild<QGroupBox*>("rgObjectColor")};
    if (language == "DUT") narrow = {bPrint};
    for (QWidget* w : narrow) {
        QFont f = w->font();
        f.setFamily("Arial Narrow");
        w->setFont(f);
    }

    // idClicked is sent for clicks by the user but not for setChecked, which is why the end of
    // FormCreate calls rgPage4Click itself.
    connect(page4Items, &QButtonGroup::idClicked, this, [this] { rgPage4Click(); });
    connect(bPrint, &QPushButton::clicked, this, [this] { bPrintClick(); });
    connect(bPrintSetup, &QPushButton::clicked, this, [this] { bPrintSetupClick(); });
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "printing_maps.html", "", false); });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(bSelect, &QPushButton::clicked, this, [this] { bSelectClick(); });

    // A RIK map prints only what the window shows.
    if (platform::PathToQString(core::TheMapSession().MapImageFileName).toUpper().contains(".RIK")) {
        bSelect->setVisible(false);
        // Items 2 to 5 are the Selected and Map choices; the two Window choices stay.
        for (int i = 2; i < 6; ++i) page4Items->button(i)->setVisible(false);
    }

    const core::TPrintSettings& s = core::TheSettings().PrintSettings;
    core::SetWholeText(*scale, platform::ToQString(s.MapScale));
    NoImage->setChecked(s.NoImage);
    // Any stored value other than 1 selects the first button, so one button is checked whatever
    // the settings hold.
    rgOrientation->button(s.Orientation == 1 ? 1 : 0)->setChecked(true);
    rgObjectColor->button(s.ObjectColor == 1 ? 1 : 0)->setChecked(true);
    spRouteLineWidth->setValue(s.RouteLineWidth);
    spTrackLineWidth->setValue(s.TrackLineWidth);
    cGridLabelHeight->setValue(s.GridLabelHeight);
    cObjectScale->setValue(s.ObjectScale);
    sPagesWide->setValue(s.PagesWide);
    sPagesDeep->setValue(s.PagesDeep);
    // Remembered before the mode is applied, so that the stored counts can come back when the user
    // changes from a to-scale item to a fit item.
    rememberedWide_ = s.PagesWide;
    rememberedDeep_ = s.PagesDeep;
    // The setting holds a print mode and not a button position, so it is clamped to 0..5 before
    // the cast and then looked up by SelectMode.
    SelectMode(MapPrintMode(std::clamp(s.MapCode, 0, 5)));
    rgPage4Click();
}

// checkedId is -1 when no button is checked; that counts as the first item.
MapPrintMode TfmPrintDRG::Mode() const { return kItemModes[std::max(0, page4Items->checkedId())]; }

void TfmPrintDRG::SelectMode(MapPrintMode mode)
{
    // The reverse of Mode: finds the button whose entry in kItemModes is the wanted mode.
    for (int i = 0; i < 6; ++i)
        if (kItemModes[i] == mode) page4Items->button(i)->setChecked(true);
}

void TfmPrintDRG::rgPage4Click()
{
    const MapPrintMode mode = Mode();
    const bool toScale = PrintsToScale(mode);
    // The enabled state of the page fields tells which kind of item was chosen before. Starting
    // from 2 x 3 pages on a fit item, a to-scale item remembers 2 and 3 and shows 0 and 0. A
    // second to-scale item finds the fields disabled and leaves the memory alone, and a fit item
    // then brings 2 and 3 back. The fields must therefore be enabled or disabled after this test.
    if (toScale && sPagesWide->isEnabled()) {
        rememberedWide_ = sPagesWide->value();
        rememberedDeep_ = sPagesDeep->value();
        sPagesWide->setValue(0);
        sPagesDeep->setValue(0);
    } else if (!toScale && !sPagesWide->isEnabled()) {
        sPagesWide->setValue(rememberedWide_);
        sPagesDeep->setValue(rememberedDeep_);
    }
    sPagesWide->setEnabled(!toScale);
    sPagesDeep->setEnabled(!toScale);
    scale->setEnabled(toScale);
    QPalette palette = scale->palette();
    palette.setColor(QPalette::Base, toScale ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));  // silver when unused
    scale->setPalette(palette);
    bSelect->setEnabled(mode == MapPrintMode::SelectedFit || mode == MapPrintMode::SelectedScale);
}

// Only digits and control keys reach the scale text.
bool TfmPrintDRG::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == scale->lineEdit()) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys such as the arrows carry no text and pass through.
        if (!text.isEmpty()) {
            // Codes 48 to 57 are the digits. Codes below 32, such as Backspace, pass as control
            // keys. The rest is swallowed by returning true, including the comma (44), although
            // the listed scales contain commas.
            const ushort c = text.at(0).unicode();
            if ((c >= 32 && c <= 47) || c > 57) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmPrintDRG::bPrintClick()
{
    MapPrintRequest request;
    request.mode = Mode();
    request.pagesWide = Pages(sPagesWide);
    request.pagesDeep = Pages(sPagesDeep);
    request.objectScale = cObjectScale->value();
    std::string text;
    // Separators are dropped, so "24,000" is checked and printed as "24000"; the combo box keeps
    // its text.
    for (QChar c : scale->currentText())
        if (c != ',' && c != '.') text += char(c.unicode());
    request.scaleText = text.substr(0, 20);
    request.selection = PrintState().selection;
    // Checked before the print dialog opens, so a request that can't be printed costs the user no
    // further step. The result is the name of a message text, and empty means accepted.
    if (const std::string refusal = CheckMapPrintRequest(request.mode, request.scaleText, request.selection);
        !refusal.empty()) {
        platform::MessageDlg(core::ResourceString(refusal), platform::MsgDlgType::Error, platform::mbOK);
        return;
    }
    request.landscape = rgOrientation->checkedId() == 1;
    request.colourObjects = rgObjectColor->checkedId() == 1;
    request.noImage = NoImage->isChecked();
    request.routeLineWidth = spRouteLineWidth->value();
    request.trackLineWidth = spTrackLineWidth->value();
    request.gridLabelHeight = cGridLabelHeight->value();
    // The platform's print dialog: the printer or a PDF file, and the pages.
    if (!platform::ChoosePrintDestination(printer_, this)) return;
    // For other choices, such as all pages, the request keeps its own default range.
    if (printer_.printRange() == QPrinter::PageRange) {
        request.fromPage = printer_.fromPage();
        request.toPage = printer_.toPage();
    }
    // Handles waiting events, such as repaints after the print dialog has closed, before the long
    // run. The active pane is looked up afterwards, since those events may change it.
    QApplication::processEvents();

    MapPane* pane = ActiveMapPane();
    if (!pane) return;
    const PaneView view = pane->View();
    MapPrintScene scene;
    scene.imageFileName = core::TheMapSession().MapImageFileName;
    scene.mapName = core::TheMapSession().MapName;
    scene.imageWidth = core::TheMapSession().MapImageWidth;
    scene.imageHeight = core::TheMapSession().MapImageHeight;
    scene.metresPerPixel = data::MapFile().MapMetresPerPixelX;
    scene.window = {view.h, view.v, view.clientWidth, view.clientHeight, core::TheMapSession().ZoomPercent};
    // May be null, which is why both uses below test it first.
    images::ImageReader* reader = images::LoadedImageState().reader.get();
    // The strips are copied from the map bitmap, which must hold every tile by then.
    if (reader) reader->CompleteMapBitmap(images::LoadedImageState().bitmap);
    scene.pluginLoaded = images::LoadedImageState().pluginLoaded;
    scene.readsRegions = reader && reader->ReadMode() != images::ImageReadMode::Whole;
    // A pointer to the live bitmap and not a copy, so the loaded image has to stay in place until
    // the run ends.
    scene.mapBitmap = &images::LoadedImageState().bitmap;

    MapPrintHost host;
    host.Status = [pane](const std::string& text) { pane->Frame().SetStatusText(0, text); };
    // Events are handled before the flag is read. The run blocks the normal event loop, so this is
    // how an Escape press gets to keyPressEvent and counts at this very check.
    host.Aborted = [] {
        QApplication::processEvents();
        return PrintState().abort;
    };
    // Set only when PointObjectsOnStrips returns false; otherwise the member keeps its default.
    if (!PointObjectsOnStrips(core::GetProgramFolder())) host.PointObjectsOnPage = PrintPointObjectsOnPage;
    // Cleared for each run; a flag left from an aborted run would stop this one at its first
    // check.
    PrintState().abort = false;
    // Held in a named variable so that it lasts until the function returns; an unnamed temporary
    // would end on this line.
    const CursorZoomOff zoomOff(pane->CursorZoomWindow());
    // From here until the run returns, Escape aborts the print instead of closing the window.
    printing_ = true;
    auto device = platform::CreatePrinterDevice(printer_);
    PrintMapToScale(*device, pane->Renderer(), request, scene, host);
    printing_ = false;
}

void TfmPrintDRG::bSelectClick()
{
    // The button is checkable and has already changed state when clicked arrives, so unchecked
    // means that this click released it.
    if (!bSelect->isChecked()) return;
    // Made at first use and then kept as a child of this window. Its thumbnail is built at that
    // point, while its band is read from the stored selection again at each show.
    if (!selection_) selection_ = new TfmPrintSel(this);
    // Blocks until the area window is closed; then the button is released.
    selection_->exec();
    bSelect->setChecked(false);
}

void TfmPrintDRG::bPrintSetupClick()
{
    // Changes printer_ itself, which a later print uses.
    QPageSetupDialog dialog(&printer_, this);
    dialog.exec();
}

void TfmPrintDRG::keyPressEvent(QKeyEvent* event)
{
    // Handled here first because QDialog answers Escape by closing the window, which would happen
    // in the middle of the run. The beep confirms the key, as the run stops only when it next asks
    // for the flag.
    if (event->key() == Qt::Key_Escape && printing_) {
        PrintState().abort = true;
        QApplication::beep();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Stores the controls in the settings in memory first and writes the file from those, so that the
// two agree.
void TfmPrintDRG::FormClose()
{
    core::TPrintSettings& s = core::TheSettings().PrintSettings;
    s.PagesWide = Pages(sPagesWide);
    s.PagesDeep = Pages(sPagesDeep);
    // The text is kept as shown, with its separators. The longest listed scale, "10,000,000", has
    // 10 characters and fits the limit of 12.
    s.MapScale = platform::FromQString(scale->currentText().left(12));
    s.ObjectScale = cObjectScale->value();
    s.ObjectColor = rgObjectColor->checkedId();
    s.Orientation = rgOrientation->checkedId();
    // The mode's own number, matching the lookup through SelectMode in FormCreate.
    s.MapCode = int(Mode());
    s.NoImage = NoImage->isChecked();
    s.RouteLineWidth = spRouteLineWidth->value();
    s.TrackLineWidth = spTrackLineWidth->value();
    s.GridLabelHeight = cGridLabelHeight->value();
    namespace keys = core::keys;
    core::WriteSetting(keys::PrintMapScale, s.MapScale);
    core::WriteSetting(keys::PrintMapCode, s.MapCode);
    core::WriteSetting(keys::PrintNoImage, s.NoImage);
    core::WriteSetting(keys::PrintOrientation, s.Orientation);
    core::WriteSetting(keys::PrintObjectColor, s.ObjectColor);
    core::WriteSetting(keys::PrintRouteLineWidth, LineWidthText(s.RouteLineWidth));
    core::WriteSetting(keys::PrintTrackLineWidth, LineWidthText(s.TrackLineWidth));
    core::WriteSetting(keys::PrintGridLabelHeight, QString::number(s.GridLabelHeight, 'f', 1).toStdString());
    core::WriteSetting(keys::PrintPagesWide, s.PagesWide);
    core::WriteSetting(keys::PrintPagesDeep, s.PagesDeep);
    // Held as whole tenths, so 1.3 is written as 13. It is rounded, since the product may fall
    // just below the whole number and a plain cast would then lose a tenth.
    core::WriteSetting(keys::PrintObjectScaleTenths, int(std::lround(s.ObjectScale * 10)));
}

}  // namespace mapview
