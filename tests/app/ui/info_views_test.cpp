// The information view on the demonstration map, the datum list against the datum
// table, the About box with and without its replacement picture.
#include "app/ui/info_views.h"

#include "core/globals.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "geodesy/datums.h"
#include "data/map_calibration.h"
#include "platform/cp1252.h"
#include "platform/program_folder.h"
#include "tests/support/settings_fixture.h"

#include <QImage>
#include <QLabel>
#include <QTreeWidget>

namespace {

using namespace app;

// Tests that fill the program-wide session, settings, calibration and map file records directly
// and then build report rows or windows from them.
class InfoViewsTest : public SettingsFolderTest {
protected:
    void TearDown() override
    {
        // These records outlive a test, so a variation, projection name or scale left here would
        // show up in the rows of the next one.
        data::Calibration().MapMagVariationText = {};
        data::Calibration().MapProjectionName.clear();
        data::MapFile().MapMetresPerPixelX = 0;
        SettingsFolderTest::TearDown();
    }
};

// Returns the second column of the first row with this caption. A missing caption fails the test
// but does not stop it, and the empty string returned then fails the caller's comparison too.
std::string Detail(const std::vector<ReportRow>& rows, const char* caption)
{
    for (const ReportRow& row : rows)
        if (row[0] == caption) return row[1];
    ADD_FAILURE() << "no row " << caption;
    return {};
}

TEST_F(InfoViewsTest, InformationRowsInGroups)
{
    core::TheMapSession().MapName = "Demo";
    core::TheMapSession().MapFileName = "/maps/demo.map";
    core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
    core::TheSettings().GpsMakeName = "Garmin";
    core::TheSettings().GpsModel = "eTrex";
    core::TheMapSession().MapImageWidth = 800;
    core::TheMapSession().MapImageHeight = 600;
    data::MapFile().MapMetresPerPixelX = 2.5;
    std::vector<ReportRow> rows = InformationRows();
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows[0], (ReportRow{"Map Name", "Demo"}));
    // The five blank rows part the 16 captioned ones into groups of 5, 4, 1, 2, 3 and 1.
    for (int blank : {5, 10, 12, 15, 19}) EXPECT_EQ(rows[blank], (ReportRow{"", ""})) << blank;
    EXPECT_EQ(Detail(rows, "Map Datum"), "WGS 84");
    EXPECT_EQ(Detail(rows, "GPS Model"), "Garmin - eTrex");
    EXPECT_EQ(Detail(rows, "Map Mag Variation"), "Calculated by Software");
    EXPECT_EQ(Detail(rows, "Image Details"), "Width : 800     Height : 600     Meters/Pixel : 2.500000");

    // Minutes only, and the automatic shift datum.
    data::Calibration().MapMagVariationText = {" ", "30", "W"};
    core::TheMapSession().SourceDatumIndex = geodesy::UserDatumIndex;
    core::TheMapSession().ShiftDatumName = "Tokyo";
    core::TheMapSession().ShiftEllipsoidName = "Bessel 1841";
    // The rows are a snapshot of the records, so they are built again after the changes.
    rows = InformationRows();
    // The blank degrees part is left out altogether, giving "30m W" with no degrees figure before
    // it.
    EXPECT_EQ(Detail(rows, "Map Mag Variation"), "30m W");
    EXPECT_EQ(Detail(rows, "Map Datum"), "Shift Datum : Tokyo / Ellipsoid : Bessel 1841");

    TfmInfoView view;
    view.show();
    // The blank separator rows count as tree items too.
    EXPECT_EQ(view.InfoView->topLevelItemCount(), 21);
    EXPECT_EQ(view.InfoView->headerItem()->text(1), "Details");
}

TEST_F(InfoViewsTest, InformationOnTheDemoMap)
{
    const std::string demo = std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.map";
    ASSERT_EQ(data::OpenMap(demo), 0);
    const std::vector<ReportRow> rows = InformationRows();
    EXPECT_EQ(Detail(rows, "Map Name"), "Demo Island");
    EXPECT_EQ(Detail(rows, "Map File Name"), platform::PathInMessage(demo));
    EXPECT_EQ(Detail(rows, "Map Projection"), "Latitude/Longitude");
    EXPECT_EQ(Detail(rows, "Map Datum"), "WGS 84");
    EXPECT_EQ(Detail(rows, "Map Mag Variation"), "Calculated by Software");
    // The first 30 characters end with one blank after 900, which pins the whole height and leaves
    // out the scale that follows.
    EXPECT_EQ(Detail(rows, "Image Details").substr(0, 30), "Width : 1200     Height : 900 ");
}

TEST_F(InfoViewsTest, DatumListFollowsTheDatumTable)
{
    const std::vector<ReportRow> rows = DatumListRows();
    // Checked with ASSERT because the fixed row numbers below index into the list.
    ASSERT_EQ(static_cast<int>(rows.size()), geodesy::DatumCount + 1);
    // From the published table: Adindan on Clarke 1880, and WGS 84 (1/f to 11 digits).
    EXPECT_EQ(rows[1], (ReportRow{"1", "Adindan", "Clarke 1880", "6378249.145", "293.465", "-162", "-12", "206"}));
    // The number in the first column is not the row's position: row 118 carries 104.
    EXPECT_EQ(rows[118], (ReportRow{"104", "WGS 84", "WGS 84", "6378137", "298.25722356", "0", "0", "0"}));
    TfmDatumList list;
    EXPECT_EQ(list.DatumView->topLevelItemCount(), geodesy::DatumCount + 1);
    EXPECT_EQ(list.DatumView->columnCount(), 8);
}

TEST_F(InfoViewsTest, AboutShowsTheReplacementPictureWhenPresent)
{
    {
        // This box is gone before the picture is written; the second one is constructed afterwards
        // and finds it.
        TAboutBox about;
        EXPECT_FALSE(about.CustomPicture);
        EXPECT_EQ(about.Label1->text(), "Version : 3.95.2");
    }
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The format is named because Qt cannot tell it from the extension s00.
    ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/trovim.s00"), "BMP"));
    TAboutBox about;
    EXPECT_TRUE(about.CustomPicture);
    // The unusual 40 by 30 size shows that the label holds this very picture, unscaled.
    EXPECT_EQ(about.Image1->pixmap().size(), QSize(40, 30));
}

}  // namespace
