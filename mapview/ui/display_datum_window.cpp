// The display datum list and the change it brings.
#include "mapview/ui/display_datum_window.h"

#include "core/exception_handler.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/ui/help.h"
#include "data/map_file.h"
#include "geodesy/datums.h"
#include "mapview/map_grids.h"
#include "platform/ui/qt_text.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mapview {

namespace {

// Offers the list of datums and applies the one chosen. The constructor fills the list so that the
// row number equals the datum index, row 0 standing for the map's own datum. OK or a double click
// runs bOKClick, which keeps row and text in the result fields before closing. ApplyDisplayDatum
// takes such a pair, updates the session, stores the setting and rebuilds the grid clip polygon.
QPushButton* Button(const char* name, const char* caption, const char* hint)
{
    auto* b = new QPushButton(platform::ToQString(core::ResourceString(caption)));
    b->setObjectName(name);
    b->setToolTip(platform::ToQString(core::ResourceString(hint)));
    return b;
}

}  // namespace

TfmSelectDatum::TfmSelectDatum(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmSelectDatum");
    setWindowTitle(platform::ToQString(core::ResourceString("Select Display Datum")));
    cdatum = new QListWidget;
    cdatum->setObjectName("cdatum");
    cdatum->addItem(platform::ToQString(core::ResourceString("Datum of Loaded Map")));
    // Starts at 1 because row 0 is already taken; beginning elsewhere would break the match of row
    // and datum index.
    for (int i = 1; i <= geodesy::DatumCount; ++i) cdatum->addItem(platform::ToQString(geodesy::DatumTable[i].Name));
    // An index outside the table is pulled to the nearest row, so -1 selects row 0.
    cdatum->setCurrentRow(std::clamp(core::TheMapSession().DisplayDatumIndex, 0, geodesy::DatumCount));
    bOk = Button("bOk", "OK", "Accept the Selected Datum");
    bClose = Button("bClose", "Cancel", "Cancel");
    bSetMapDatum =
        Button("bSetMapDatum", "Map Datum", "Set the Display Datum to the Datum of the currently Loaded Map");
    bHelp = Button("bHelp", "Help", "Help");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {bOk, bClose, bSetMapDatum, bHelp}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cdatum);
    layout->addLayout(buttons);
    connect(bOk, &QPushButton::clicked, this, &TfmSelectDatum::bOKClick);
    connect(cdatum, &QListWidget::itemDoubleClicked, this, &TfmSelectDatum::bOKClick);
    // Only moves the selection; the choice still has to be accepted with OK.
    connect(bSetMapDatum, &QPushButton::clicked, this, [this] { cdatum->setCurrentRow(0); });
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects as well
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "display_datum.html", "", false); });
}

void TfmSelectDatum::PlaceUnder(QPoint anchorBottomLeft) { move(anchorBottomLeft + QPoint(0, 3)); }

void TfmSelectDatum::bOKClick()
{
    // With no row selected this is -1, which ApplyDisplayDatum turns down.
    ResultIndex = cdatum->currentRow();
    if (const QListWidgetItem* item = cdatum->currentItem()) ResultText = platform::FromQString(item->text());
    accept();
}

bool ApplyDisplayDatum(int index, const std::string& name)
{
    if (index < 0 || index == core::TheMapSession().DisplayDatumIndex) return false;
    // Row 0 shows a translated phrase and not a datum name, so it is never looked up by name.
    core::TheMapSession().DisplayDatumIndex = index == 0 ? 0 : geodesy::FindDatumIndex(name);
    core::RunSideWrite([index] {
        // The name is read through the session's index, which therefore has to be set before this
        // write. Index 0 stores the setting's default text instead.
        core::WriteSetting(core::keys::DisplayDatum,
                           index == 0 ? core::DefaultText(core::keys::DisplayDatum)
                                      : std::string(geodesy::DatumTable[core::TheMapSession().DisplayDatumIndex].Name));
    });
    BuildGridClipPolygon(data::MapFile().ClipToNeatLine, true);
    return true;
}

}  // namespace mapview
