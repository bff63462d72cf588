// The waypoint and event list print windows.
#include "windows/ui/print_list_windows.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/shown_items.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "mapview/ui/print_object.h"
#include "platform/ui/print_device.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace windows {

// Runs the dialogs that print the waypoint list and the event list. The base window holds what
// they share: position format, datum, printer and the print run, in which bPrintClick asks for the
// destination, gathers Options() and hands a print object to the virtual Print. The derived
// windows give the settings section and the list to print, and the waypoint window also extends
// Options() with its column boxes. The datum choice is read from that section on construction and
// written back at each change, while the position format starts at degrees every time.
ObjectListPrintWindow::ObjectListPrintWindow(const char* formName, const QString& caption, const char* section,
                                             QWidget* parent)
    : QDialog(parent), section_(section)
{
    setObjectName(formName);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);

    auto* format = new QGroupBox(tr(" Position  Format "), this);
    format->setObjectName("rgFormat");
    auto* formatLayout = new QVBoxLayout(format);
    rgFormat = new QButtonGroup(format);
    // The doubled ampersand shows as a single one; a lone one would mark a shortcut key. The
    // second text is the session's position format at the time the window is built.
    const QString items[2] = {tr("Degrees && Mins"),
                              platform::ToQString(geodesy::GridCodeToName(core::TheMapSession().PositionFormat))};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(items[i], format);
        formatLayout->addWidget(b);
        // The id is what Options() tests: 1 means the grid format.
        rgFormat->addButton(b, i);
    }
    rgFormat->button(0)->setChecked(true);
    layout->addWidget(format);

    auto* datumRow = new QHBoxLayout;
    datumRow->addWidget(new QLabel(tr("Datum"), this));
    cDatum = new QComboBox(this);
    cDatum->setObjectName("cDatum");
    cDatum->addItem(platform::ToQString(core::ResourceString(kMapDatum)));  // first: the hint and the Map button go by its index
    // The table is counted from 1, and the map entry takes index 0, so datum d stands at combo
    // index d. The names are shown in capitals, which is why PrintDatum compares without regard to
    // case.
    for (int d = 1; d <= geodesy::DatumCount; ++d)
        cDatum->addItem(platform::ToQString(geodesy::DatumTable[d].Name).toUpper());
    datumRow->addWidget(cDatum);
    bMapDatum = new QPushButton(tr("Map"), this);
    bMapDatum->setObjectName("bMapDatum");
    bMapDatum->setToolTip(tr("Set to the Datum of the currently Loaded Map"));
    datumRow->addWidget(bMapDatum);
    layout->addLayout(datumRow);

    auto* buttons = new QHBoxLayout;
    bPrint = new QPushButton(tr("Print"), this);
    bCancel = new QPushButton(tr("Cancel"), this);
    bPrinterSetup = new QPushButton(tr("Setup"), this);
    const std::pair<QPushButton*, const char*> named[] = {
        {bPrint, "bPrint"}, {bCancel, "bCancel"}, {bPrinterSetup, "bPrinterSetup"}};
    for (const auto& [b, name] : named) {
        b->setObjectName(name);
        // With auto-default off, the Enter key does not press Print, Cancel or Setup by itself.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // The stored choice is selected before the signal is connected, so restoring it does not write
    // it back; the hint therefore has to be set by a direct call.
    core::SelectShownItem(*cDatum, core::ReadIniString(section_, "Datum", kMapDatum));
    ShowDatumHint();
    connect(cDatum, &QComboBox::currentTextChanged, this, [this] { cDatumChange(); });
    connect(bMapDatum, &QPushButton::clicked, this, [this] { bMapDatumClick(); });
    connect(bPrint, &QPushButton::clicked, this, [this] { bPrintClick(); });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(bPrinterSetup, &QPushButton::clicked, this, [this] {
        // Works on the same printer_ that bPrintClick uses, so the setup applies to the next
        // print.
        QPageSetupDialog dialog(&printer_, this);
        dialog.exec();
    });
}

// Finds the datum by its shown text. The map entry matches no table name and falls through to the
// session's datum, read at the time of the call, so it follows a map loaded while the window is
// open.
int ObjectListPrintWindow::PrintDatum() const
{
    for (int d = 1; d <= geodesy::DatumCount; ++d)
        if (platform::ToQString(geodesy::DatumTable[d].Name).compare(cDatum->currentText(), Qt::CaseInsensitive) == 0)
            return d;
    return core::TheMapSession().SourceDatumIndex;
}

void ObjectListPrintWindow::cDatumChange()
{
    // Stored at once rather than on closing, so Cancel does not undo the choice.
    core::RememberSetting(section_, "Datum", platform::FromQString(cDatum->currentText()));
    ShowDatumHint();
}

// The loaded map's datum shows as the hint of its entry.
void ObjectListPrintWindow::ShowDatumHint()
{
    cDatum->setToolTip(cDatum->currentIndex() == 0
                           ? platform::ToQString(geodesy::DatumTable[core::TheMapSession().SourceDatumIndex].Name)
                           : QString());
}

// Moving to the map entry raises the combo's change signal, and cDatumChange then stores the
// choice and sets the hint.
void ObjectListPrintWindow::bMapDatumClick() { cDatum->setCurrentIndex(0); }

ObjectListOptions ObjectListPrintWindow::Options() const
{
    // Only the format and the datum are filled here; the other fields keep their defaults unless a
    // derived window sets them.
    ObjectListOptions o;
    o.gridFormat = rgFormat->checkedId() == 1;
    o.datum = PrintDatum();
    return o;
}

void ObjectListPrintWindow::bPrintClick()
{
    // The platform's print dialog: the printer or a PDF file.
    if (!platform::ChoosePrintDestination(printer_, this)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Printing blocks the event loop, so pending repaints and the wait cursor are let through
    // first.
    QApplication::processEvents();
    bool printed = false;
    {
        // The print object works on the device, so it is declared after it and destroyed before
        // it; the block ends both before the cursor is restored.
        auto device = platform::CreatePrinterDevice(printer_);
        mapview::TPrintObject print(*device);
        printed = Print(print, Options(), QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    }
    QApplication::restoreOverrideCursor();
    // Kept open when nothing was printed, to try again.
    if (printed) close();
}

void ObjectListPrintWindow::keyPressEvent(QKeyEvent* event)
{
    // Takes the same way out as the Cancel button, close(), instead of the reject() that QDialog
    // would call.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

TfmPrintWp::TfmPrintWp(QWidget* parent)
    : ObjectListPrintWindow("fmPrintWp", tr("Print Waypoint List"), "WP Print", parent)
{
    auto* include = new QGroupBox(tr(" Include "), this);
    auto* includeLayout = new QHBoxLayout(include);
    // Each entry holds the address of the member to fill, so one loop creates and names the boxes.
    // The columns start checked in each new window; unlike the datum, they are not stored.
    const std::pair<QCheckBox**, std::pair<const char*, QString>> boxes[] = {
        {&cbPosition, {"cbPosition", tr("Position")}},
        {&cbName, {"cbName", tr("Name")}},
        {&cbDescription, {"cbDescription", tr("Description")}},
        {&cAltitude, {"cAltitude", tr("Altitude")}}};
    for (const auto& [box, names] : boxes) {
        *box = new QCheckBox(names.second, include);
        (*box)->setObjectName(names.first);
        (*box)->setChecked(true);
        includeLayout->addWidget(*box);
    }
    // The " Include " group sits under the datum row.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, include);
}

ObjectListOptions TfmPrintWp::Options() const
{
    // The base call comes first, as it supplies the format and datum that the column flags are
    // added to.
    ObjectListOptions o = ObjectListPrintWindow::Options();
    o.position = cbPosition->isChecked();
    o.name = cbName->isChecked();
    o.description = cbDescription->isChecked();
    o.altitude = cAltitude->isChecked();
    return o;
}

bool TfmPrintWp::Print(mapview::TPrintObject& print, const ObjectListOptions& options, const QString& dateTime)
{
    return PrintWaypointList(print, options, dateTime);
}

TfmPrintEv::TfmPrintEv(QWidget* parent) : ObjectListPrintWindow("fmPrintEv", tr("Print Events"), "EV Print", parent) {}

// The options come from the base Options(), so the column flags arrive here with their default
// values.
bool TfmPrintEv::Print(mapview::TPrintObject& print, const ObjectListOptions& options, const QString& dateTime)
{
    return PrintEventList(print, options, dateTime);
}

}  // namespace windows
