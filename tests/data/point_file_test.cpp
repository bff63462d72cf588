// The point file: byte-exact writing, reading back, defaults of short lines, track files as
// point sets, and a cancelled read.
#include "data/point_file.h"

#include "app/core/globals.h"
#include "data/point_sets.h"
#include "geodesy/datums.h"
#include "tests/support/object_store_fixture.h"

namespace {

using data::PointSetTable;
using testsupport::ObjectStoreTest;

class PointFileTest : public ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        app::SourceDatumIndex = app::DataFileDatumIndex = geodesy::Wgs84DatumIndex;
        data::ClearAllPointSets(false);
        data::ClearAllMapPointSets();
    }
    void TearDown() override
    {
        data::ClearAllPointSets(false);
        data::ClearAllMapPointSets();
        ObjectStoreTest::TearDown();
    }
};

TEST_F(PointFileTest, GoldenFileWrittenAndReadBack)
{
    data::TPointSet& s = PointSetTable[2];
    s.SetName = "POI, north";
    s.SymbolSize = 4;
    s.FontSize = 9;
    s.LabelMode = 3;
    s.MarkerShape = 2;
    data::AddPoint(2, "Opera, House", "c1", 45, 12.5, "c3", "c2", 151.2093, -33.8688);
    data::AddPoint(2, "b", "", 0, -777, "", "", -0.25, 1.5);
    s.PointCount = 2;
    const std::string path = TempPath("out.pnt");
    ASSERT_TRUE(data::WritePointFile(2, path));
    EXPECT_EQ(ReadFile(path), Fixture("tracks/golden.pnt"));
    EXPECT_EQ(s.SetFile, path);

    ASSERT_TRUE(data::ReadPointFile(4, path, false));
    const data::TPointSet& r = PointSetTable[4];
    EXPECT_EQ(r.SetName, "POI, north");
    EXPECT_EQ(r.FontSize, 9);
    EXPECT_EQ(r.LabelMode, 3);
    EXPECT_EQ(r.MarkerShape, 2);
    EXPECT_EQ(r.SymbolSize, 4);
    ASSERT_EQ(r.PointCount, 2);
    const data::PointRecord* p = r.Head;
    EXPECT_EQ(p->Name, "Opera, House");
    EXPECT_EQ(p->Aux1, "c1");
    EXPECT_EQ(p->Aux2, "c2");
    EXPECT_EQ(p->Aux3, "c3");
    EXPECT_EQ(p->Rotation, 45);
    EXPECT_EQ(p->Value, 12.5f);
    EXPECT_EQ(p->Lat, -33.8688);
    EXPECT_EQ(r.Tail->Value, -777.0f);
    EXPECT_TRUE(r.SetShown);
}

TEST_F(PointFileTest, ShortLinesZeroLinesAndBlankName)
{
    const std::string path = TempPath("short.pnt");
    WriteFile(path, "Trovimapper Point File Version 1.0\r\nRESERVED\r\nx\r\nx\r\n1,2\r\n"
                    "  10.0,  20.0,   7\r\n   0.0,   0.0,   1,zero\r\n\r\n  11.0,  21.0\r\n");
    ASSERT_TRUE(data::ReadPointFile(1, path, false));
    const data::TPointSet& s = PointSetTable[1];
    EXPECT_EQ(s.SetName, "short.pnt");
    EXPECT_EQ(s.FontColor, 1);
    EXPECT_EQ(s.FillColor, 2);
    EXPECT_EQ(s.SymbolSize, 3);
    EXPECT_EQ(s.FontSize, 7);
    ASSERT_EQ(s.PointCount, 2);
    EXPECT_EQ(s.Head->Rotation, 7);
    EXPECT_EQ(s.Head->Name, "");
    EXPECT_EQ(s.Head->Value, -777.0f);
    EXPECT_TRUE(app::PointsSaved);
}

TEST_F(PointFileTest, CancelledOrMissingReadLeavesTheSetAlone)
{
    data::AddPoint(3, "kept", "", 0, 0, "", "", 1, 1);
    PointSetTable[3].PointCount = 1;
    dialogs.CancelFile();
    EXPECT_FALSE(data::ReadPointFile(3, "", false));
    EXPECT_FALSE(data::ReadPointFile(3, TempPath("missing.pnt"), false));
    EXPECT_EQ(PointSetTable[3].PointCount, 1);
    EXPECT_EQ(PointSetTable[3].Head->Name, "kept");
}

TEST_F(PointFileTest, TrackFileAsPointsNumbersItsPoints)
{
    const std::string path = TempPath("compact_dates.plt");
    WriteFile(path, Fixture("tracks/compact_dates.plt"));
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::ReadTrackFileAsPoints(2));
    const data::TPointSet& s = PointSetTable[2];
    EXPECT_EQ(s.SetName, "compact_dates.plt");
    ASSERT_EQ(s.PointCount, 4);  // the 0,0 line takes no number
    std::string names;
    for (auto* p = s.Head; p; p = p->Next) names += p->Name + ";";
    EXPECT_EQ(names, "1;2;3;4;");
    EXPECT_EQ(s.Head->Next->Value, 200.0f);
    EXPECT_EQ(s.Tail->Value, -777.0f);
}

TEST_F(PointFileTest, MapPointSetTakesCodeAndName)
{
    const std::string path = TempPath("map.pnt");
    WriteFile(path, Fixture("tracks/golden.pnt"));
    ASSERT_TRUE(data::ReadMapPointFile(7, path));
    const data::TMapPointSet& s = data::MapPointSetTable[7];
    EXPECT_EQ(s.PointCount, 2);
    EXPECT_EQ(s.FontSize, 9);
    EXPECT_EQ(s.Head->Name, "Opera, House");
    EXPECT_EQ(s.Head->Rotation, 45);
    EXPECT_EQ(s.Head->Aux1, "");
    EXPECT_EQ(s.Head->Value, -777.0f);
    EXPECT_FALSE(data::ReadMapPointFile(51, path));
}

}  // namespace
