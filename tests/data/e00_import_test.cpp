// E00 import: files written here from the export layout in single and double precision,
// read by us and by GDAL's AVCE00 driver; batches into consecutive slots and their end at 75.
#include "data/e00_import.h"

#include "core/globals.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/tool_output.h"

#include <cstdio>
#include <regex>

namespace {

// Each pair is x then y, so longitude comes before latitude, the order in which MakeE00 writes
// them.
struct Arc {
    std::vector<std::pair<double, double>> xy;
};
struct Label {
    int id;
    double x, y;
};

// Numbers stand side by side without a separator, so the fixed width is what lets a reader split
// them. In single precision 150.1 becomes 1.5010000E+02, 13 characters padded to 14, and a minus
// sign takes the padding; the double form does the same in 21.
std::string Number(double v, bool twice)
{
    char b[32];
    std::snprintf(b, sizeof b, twice ? "%21.14E" : "%14.7E", v);
    return b;
}

// An uncompressed coverage export: ARC and LAB sections in the given precision.
std::string MakeE00(const std::vector<Arc>& arcs, const std::vector<Label>& labels, bool twice)
{
    // The digit after the section name tells the reader the precision, and with it the column
    // width and the number of pairs on a line.
    const char* p = twice ? "3" : "2";
    std::string e = "EXP  0 /TMP/TEST.E00\n";
    e += std::string("ARC  ") + p + "\n";
    int n = 0;
    for (const Arc& a : arcs) {
        char h[80];
        ++n;
        // Seven integers of ten columns each. Every arc gets two node numbers of its own, 2n-1 and
        // 2n, so arc 2 runs from node 3 to node 4. The last column is the vertex count, which
        // tells a reader how many pairs follow.
        std::snprintf(h, sizeof h, "%10d%10d%10d%10d%10d%10d%10d\n", n, n, 2 * n - 1, 2 * n, 0, 0, int(a.xy.size()));
        e += h;
        // Single precision puts two pairs on a line and double only one. The five-vertex arc
        // therefore takes three lines in single precision, the last holding one pair; the std::min
        // below stops the inner loop there.
        const std::size_t perLine = twice ? 1 : 2;
        for (std::size_t i = 0; i < a.xy.size(); i += perLine) {
            for (std::size_t j = i; j < std::min(a.xy.size(), i + perLine); ++j)
                e += Number(a.xy[j].first, twice) + Number(a.xy[j].second, twice);
            e += "\n";
        }
    }
    // A first column of -1 ends the section. The line keeps the seven columns of an arc header, so
    // it can be read as one.
    e += "        -1         0         0         0         0         0         0\n";
    e += std::string("LAB  ") + p + "\n";
    for (const Label& l : labels) {
        char h[32];
        // The two integers take 20 columns, and the label's x and y follow on the same line.
        std::snprintf(h, sizeof h, "%10d%10d", l.id, 0);
        e += h + Number(l.x, twice) + Number(l.y, twice) + "\n";
        // The label's box is shrunk to the point itself, so both corners repeat x and y. Single
        // precision fits the corners on one line, double needs a line for each.
        const std::string box = Number(l.x, twice) + Number(l.y, twice);
        e += twice ? box + "\n" + box + "\n" : box + box + "\n";
    }
    // The end mark has the shape of a label's first line, with -1 as the id and zero coordinates,
    // and no box after it.
    e += "        -1         0" + Number(0, twice) + Number(0, twice) + "\n";
    e += "EOS\n";
    return e;
}

// The arcs have 5, 2 and 3 vertices, ten in all, and the tests below count on these numbers. The
// odd counts also leave a half-filled last line in single precision.
const std::vector<Arc> kArcs = {
    {{{150.1, -33.1}, {150.2, -33.2}, {150.3, -33.3}, {150.4, -33.4}, {150.5, -33.5}}},
    {{{151.25, -34.75}, {151.5, -34.5}}},
    {{{149, -35}, {149.125, -35.125}, {149.25, -35.25}}},
};
// The ids are neither consecutive nor in order, so a name of 17 can only come from the id column,
// not from counting. The coordinates are exact in binary, which lets the POINT texts be compared
// literally.
const std::vector<Label> kLabels = {{17, 150.75, -33.25}, {4, 151.125, -34.5}};

class E00ImportTest : public testsupport::ObjectStoreTest {
protected:
    // Tracks and point sets outlive a test, so both are emptied before and after each one. With
    // the options hook set to null, no test starts with a hook left by another.
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheProgramFiles().ProgramFolder = folder.string();
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        data::ClearAllTracks(false);
        data::ClearAllPointSets(false);
        data::SetShowVectorOptionsHook(nullptr);
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        data::ClearAllPointSets(false);
        // The last test installs a hook that cancels; left in place it would reach whichever test
        // imports next.
        data::SetShowVectorOptionsHook(nullptr);
        ObjectStoreTest::TearDown();
    }
};

TEST_F(E00ImportTest, BothPrecisionsGiveTheArcsAndLabelsGdalReads)
{
    for (bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "double" : "single");
        const std::string text = MakeE00(kArcs, kLabels, twice);
        data::E00Content in;
        data::ParseE00(text, in);
        std::vector<int> sizes;
        // The vertices come as one flat list. Each NewArc flag opens a new count, so the flags
        // alone must split the ten vertices back into 5, 2 and 3.
        for (const auto& v : in.Vertices) {
            if (v.NewArc) sizes.push_back(0);
            ++sizes.back();
        }
        EXPECT_EQ(sizes, (std::vector<int>{5, 2, 3}));
        ASSERT_EQ(in.Labels.size(), 2u);
        EXPECT_EQ(in.Labels[0].Name, "17");
        EXPECT_NEAR(in.Labels[0].X, 150.75, 1e-9);
        EXPECT_NEAR(in.Labels[1].Y, -34.5, 1e-9);

        // A continue rather than a skip, so that without GDAL the second precision still goes
        // through our own reader.
        if (!testsupport::HaveTool("ogrinfo")) continue;
        WriteFile(TempPath("test.e00"), text);
        const std::string ogr = testsupport::ToolOutput("ogrinfo -ro -al '" + TempPath("test.e00") + "' 2>&1");
        std::string gdal;
        // The group captures what stands between the brackets, one match for each arc, and the
        // arcs are joined in file order with a semicolon after each.
        const std::regex line("LINESTRING \\(([^)]*)\\)");
        for (auto it = std::sregex_iterator(ogr.begin(), ogr.end(), line); it != std::sregex_iterator(); ++it)
            gdal += (*it)[1].str() + ";";
        std::string ours;
        // Rebuilds GDAL's spelling from our vertices: a comma between vertices, a semicolon before
        // every arc but the first. Ten significant digits hide the rounding of the decimal texts.
        for (const auto& v : in.Vertices) {
            char b[64];
            std::snprintf(b, sizeof b, "%s%.10g %.10g", v.NewArc ? (ours.empty() ? "" : ";") : ",", v.X, v.Y);
            ours += b;
        }
        // The loop above puts semicolons only between arcs, while the GDAL text also ends with
        // one, so the last is added here.
        EXPECT_EQ(ours + ";", gdal) << ogr;
        EXPECT_NE(ogr.find("POINT (150.75 -33.25)"), std::string::npos) << ogr;
        EXPECT_NE(ogr.find("POINT (151.125 -34.5)"), std::string::npos);
    }
}

TEST_F(E00ImportTest, BatchFillsConsecutiveSlotsAndStopsAfter75)
{
    const std::string text = MakeE00(kArcs, kLabels, false);
    for (const char* n : {"a.e00", "b.e00", "c.e00"}) WriteFile(TempPath(n), text);
    data::E00Batch batch;
    // Three files from slot 5 on should fill 5, 6 and 7, each slot number taking both a track and
    // a point set.
    batch.FirstSlot = 5;
    batch.ReadPoints = true;
    batch.TrackWidth = 3;
    data::ImportE00Files({TempPath("a.e00"), TempPath("b.e00"), TempPath("c.e00")}, batch);
    for (int slot : {5, 6, 7}) {
        EXPECT_EQ(data::TrackTable[std::size_t(slot)].PointCount, 10) << slot;
        EXPECT_EQ(data::TrackTable[std::size_t(slot)].TrackWidth, 3);
        EXPECT_EQ(data::PointSetTable[std::size_t(slot)].PointCount, 2) << slot;
        EXPECT_FALSE(data::TrackTable[std::size_t(slot)].TrackSaved) << slot;  // held in no track file
    }
    const data::TTrackPointRec* p = data::TrackTable[5].Head;
    int segments = 0;
    // NewSegment is summed as 0 or 1, so the total is the number of arcs, 3, joined into the one
    // track.
    for (; p; p = p->Next) segments += p->NewSegment;
    EXPECT_EQ(segments, 3);
    EXPECT_EQ(data::PointSetTable[5].Head->Name, "17");
    EXPECT_EQ(hooks.status[0], "Track Imported");

    // Only slots 74 and 75 remain for three files: a.e00 goes to 74, b.e00 to 75, and c.e00 must
    // be named in the message that it found no place.
    batch.FirstSlot = 74;
    data::ImportE00Files({TempPath("a.e00"), TempPath("b.e00"), TempPath("c.e00")}, batch);
    EXPECT_EQ(data::TrackTable[75].PointCount, 10);
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_NE(dialogs.asked.back().text.find("c.e00"), std::string::npos);

    // Without a map nothing is read; cancelling the options ends the batch.
    for (data::TTrackSlot& t : data::TrackTable) t.TrackSaved = true;
    data::ClearAllTracks(false);
    // Returning 0 stands for cancelling. Slot 1 was not used by the batches above, so its count of
    // 0 shows that a.e00 was not loaded.
    data::SetShowVectorOptionsHook([](data::VectorFileKind kind, const std::string&, data::VectorFileOptions&) {
        EXPECT_EQ(kind, data::VectorFileKind::E00File);
        return 0;
    });
    batch.FirstSlot = 1;
    data::ImportE00Files({TempPath("a.e00")}, batch);
    EXPECT_EQ(data::TrackTable[1].PointCount, 0);
}

}  // namespace
