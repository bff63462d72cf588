// The display datum window: item i is datum i, a double click accepts, cancelling keeps the
// datum; a new datum is stored by name and the same one writes nothing.
#include "mapview/ui/display_datum_window.h"

#include "core/settings_store.h"
#include "geodesy/datums.h"
#include "tests/support/program_fixture.h"

#include <QListWidget>
#include <QPushButton>

namespace mapview {
namespace {

class DisplayDatumWindow : public testsupport::ProgramTest {};

TEST_F(DisplayDatumWindow, ListDoubleClickAndCancel)
{
    TfmSelectDatum window;
    ASSERT_EQ(window.cdatum->count(), geodesy::DatumCount + 1);
    EXPECT_EQ(window.cdatum->item(0)->text(), "Datum of Loaded Map");
    EXPECT_EQ(window.cdatum->item(geodesy::Wgs84DatumIndex)->text(), "WGS 84");
    EXPECT_EQ(window.cdatum->currentRow(), 0);  // the map's datum is in force

    window.cdatum->setCurrentRow(5);
    window.bClose->click();
    EXPECT_EQ(window.ResultIndex, -1);
    EXPECT_FALSE(ApplyDisplayDatum(window.ResultIndex, window.ResultText));

    QListWidgetItem* wgs = window.cdatum->item(geodesy::Wgs84DatumIndex);
    window.cdatum->setCurrentItem(wgs);
    emit window.cdatum->itemDoubleClicked(wgs);
    EXPECT_EQ(window.ResultIndex, geodesy::Wgs84DatumIndex);
    EXPECT_EQ(window.ResultText, "WGS 84");
    EXPECT_EQ(window.result(), QDialog::Accepted);

    window.bSetMapDatum->click();
    EXPECT_EQ(window.cdatum->currentRow(), 0);
}

TEST_F(DisplayDatumWindow, ChoiceIsStoredByName)
{
    EXPECT_TRUE(ApplyDisplayDatum(geodesy::Wgs84DatumIndex, "WGS 84"));
    EXPECT_EQ(core::TheMapSession().DisplayDatumIndex, geodesy::Wgs84DatumIndex);
    EXPECT_EQ(core::ReadIniString("Maps", "Display Datum", ""), "WGS 84");
    core::WriteIniString("Maps", "Display Datum", "untouched");
    EXPECT_FALSE(ApplyDisplayDatum(geodesy::Wgs84DatumIndex, "WGS 84"));
    EXPECT_EQ(core::ReadIniString("Maps", "Display Datum", ""), "untouched");
    EXPECT_TRUE(ApplyDisplayDatum(0, "Datum of Loaded Map"));
    EXPECT_EQ(core::TheMapSession().DisplayDatumIndex, 0);
    EXPECT_EQ(core::ReadIniString("Maps", "Display Datum", ""), "Datum of Loaded Map");
}

}  // namespace
}  // namespace mapview
