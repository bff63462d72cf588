// POI sets: priority prefixes, refused names, the ".nic" bits against hand-packed bytes, the
// groups and sets listed from folders whose links lead back into them, and a set saved, read
// back through ogrinfo and ourselves, and renamed by a priority change.
#include "data/poi_sets.h"

#include "core/globals.h"
#include "data/object_stores.h"
#include "data/point_sets.h"
#include "geodesy/datums.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/tool_output.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(PoiSets, PriorityPrefixesAndNames)
{
    // Blanks are trimmed, a single digit gets a leading zero, an empty text counts as priority 1,
    // and more than ten characters are cut to ten. A space closes the prefix in each case, ready
    // for the set's name.
    for (auto [in, out] : {std::pair{"7", "07 "}, {"12", "12 "}, {"", "01 "}, {" 3 ", "03 "}, {"123456789012", "1234567890 "}})
        EXPECT_EQ(data::GetPriorityText(in), out) << in;
    // A byte above 127 and a backslash are allowed, and so is a single dot inside a name.
    for (const char* good : {"Fuel", "Caf\xE9 & Bar", "a.b", "a\\b"}) EXPECT_TRUE(data::IsSafePoiName(good)) << good;
    // Refused are blank names, a lone dot, a slash, a control character, and two dots in a row
    // even in the middle of a name.
    for (const char* bad : {"", "  ", "..", "a/b", "x..y", "tab\there", "."}) EXPECT_FALSE(data::IsSafePoiName(bad)) << bad;
}

// The groups of a POIs folder whose links lead back into it or to a group it holds, and a
// set whose name a folder bears: each group is offered once, and only files are sets.
TEST(PoiSets, EachGroupIsListedOnceAndOnlyFilesAreSets)
{
    // mkdtemp writes the folder's final name over the six X's, so it needs a buffer it may change,
    // not a literal.
    std::string pattern = ::testing::TempDir() + "poisXXXXXX";
    const fs::path base = mkdtemp(pattern.data());
    const fs::path pois = base / "POIs";
    // The last part is a folder, although its name has the form of a set file.
    fs::create_directories(pois / "Transport" / "Shell" / "07 Wash.shp");
    fs::create_directories(pois / "Food");
    // Link targets are relative to the folder holding the link: Again is POIs itself, Up is its
    // parent, and Travel is the sibling Transport under a second name. These three must not be
    // listed.
    fs::create_directory_symlink(".", pois / "Again");
    fs::create_directory_symlink("..", pois / "Up");
    fs::create_directory_symlink("Transport", pois / "Travel");
    // Shared leads out of POIs to a folder that does not lead back, so it counts as a group. Its
    // target is made on the next line, before anything is listed.
    fs::create_directory_symlink("../Elsewhere", pois / "Shared");
    fs::create_directories(base / "Elsewhere");
    std::ofstream(pois / "Transport" / "Shell" / "05 Fuel.shp") << "x";
    EXPECT_EQ(data::PoiSubfolders(pois.string()), (std::vector<std::string>{"Food", "Shared", "Transport"}));
    const std::vector<data::PoiSetEntry> sets = data::PoiSetsIn((pois / "Transport" / "Shell").string());
    ASSERT_EQ(sets.size(), 1u);
    // The priority prefix and the extension are taken off, so "05 Fuel.shp" is offered as "Fuel".
    EXPECT_EQ(sets[0].Name, "Fuel");
    fs::remove_all(base);
}

TEST(PoiSets, NicBitsRunUpEachColumnLeastSignificantFirst)
{
    data::PoiSymbol s;
    // A symbol has 13 by 13 pixels, one bit each: 169 bits need 21 full bytes and one bit of a
    // 22nd. A new symbol is all white, and white gives 0 bits.
    EXPECT_EQ(data::NicBytes(s), std::string(22, '\0'));
    // Pixels are stored row by row from the top, as row * 13 + column, while the bit number is
    // column * 13 + (12 - row).
    s.Pixels[12 * 13 + 0] = 0;      // x 0, bottom row: the very first bit
    s.Pixels[0 * 13 + 0] = 0;       // x 0, top row: bit 12
    s.Pixels[0 * 13 + 12] = 0x0000FF;  // x 12, top row: bit 168, the last byte's first bit
    std::string expected(22, '\0');
    // Bit 0 is the low bit of byte 0. Bit 12 is byte 1, bit 4, hence 0x10. Bit 168 is 21 * 8, the
    // low bit of byte 21; the red pixel sets it just as a black one would.
    expected[0] = 0x01, expected[1] = 0x10, expected[21] = 0x01;
    EXPECT_EQ(data::NicBytes(s), expected);
    EXPECT_EQ(data::PoiSymbolColour(s), 0u);  // the last non-white pixel row by row: (0, 12)
    std::fill(s.Pixels.begin(), s.Pixels.end(), 0);
    // With all 169 pixels black the last byte holds one pixel, and its seven spare bits stay 0.
    EXPECT_EQ(data::NicBytes(s), std::string(21, '\xFF') + '\x01');
}

// The tests build set 1 and save it below the fixture's temporary folder, which also serves as the
// program folder. WGS 84 as the source datum lets coordinates be compared without a shift.
class PoiSaveTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheProgramFiles().ProgramFolder = folder.string();
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        data::ClearPointSet(1, false);
    }
    void TearDown() override
    {
        data::ClearPointSet(1, false);
        ObjectStoreTest::TearDown();
    }
};

TEST_F(PoiSaveTest, SavedSetReloadsAndItsPriorityRenamesItsFiles)
{
    // AddPoint takes Aux3 before Aux2 and longitude before latitude, so "lpg" is Aux2, the field
    // checked after reloading.
    data::AddPoint(1, "Service station with a long name", "open 24h", 0, -777, "diesel", "lpg", 151.25, -33.5);
    data::AddPoint(1, "nowhere", "", 0, -777, "", "", 0, 0);  // not saved
    data::AddPoint(1, "Depot", "", 0, -777, "", "", 150.5, -34.25);
    // The content is no real bitmap, so the equality check below shows the file is copied byte for
    // byte.
    WriteFile(TempPath("fuel.bmp"), "BM-symbol-bytes");

    data::PoiSaveRequest r;
    r.Base = folder.string(), r.Group = "Transport", r.Owner = "Shell", r.Name = "Fuel", r.Priority = "5";
    r.SymbolBitmap = TempPath("fuel.bmp");
    // No file is made at this path; the ".nic" that is saved has the 22 bytes that NicBytes gives
    // for a symbol.
    r.SymbolNic = TempPath("fuel.nic");
    // The middle pixel is the only coloured one. Red is the low byte, so 0x40, 0x80 and 0xFF
    // become iconcolor=64,128,255.
    r.Symbol.Pixels[6 * 13 + 6] = 0x00FF8040;
    ASSERT_TRUE(data::SavePoiSet(r)) << (dialogs.asked.empty() ? "" : dialogs.asked.back().text);
    const fs::path owner = folder / "POIs" / "Transport" / "Shell";
    // Priority "5" becomes the prefix "05 ", and the seven files of a set share one stem, which is
    // what lets a priority change rename them together.
    for (const char* ext : {".shp", ".shx", ".dbf", ".bmp", ".nic", ".stb", ".txt"})
        EXPECT_TRUE(fs::exists(owner / (std::string("05 Fuel") + ext))) << ext;
    EXPECT_EQ(ReadFile((owner / "05 Fuel.bmp").string()), "BM-symbol-bytes");
    EXPECT_EQ(ReadFile((owner / "05 Fuel.nic").string()).size(), 22u);
    EXPECT_EQ(ReadFile((owner / "05 Fuel.stb").string()),
              "[main]\r\nicon=05 Fuel.bmp\r\nname=FUEL\r\nnexusicon=05 Fuel.nic\r\ndescription=05 Fuel.txt\r\n"
              "iconcolor=64,128,255\r\n");
    EXPECT_EQ(ReadFile((owner / "KivPOIs.stb").string()), "[main]\r\nname=Trovimapper\r\ndescription=KivPOIs.txt\r\n");
    // Saving changes the request: the symbol is now the bare name of the copy in the owner's
    // folder. The second save below relies on this.
    EXPECT_EQ(r.SymbolBitmap, "05 Fuel.bmp");

    if (testsupport::HaveTool("ogrinfo")) {
        // GDAL serves as an independent reader; where it is missing, the rest of the test still
        // runs.
        const std::string ogr = testsupport::ToolOutput("ogrinfo -ro -al '" + (owner / "05 Fuel.shp").string() + "'");
        EXPECT_NE(ogr.find("Feature Count: 2"), std::string::npos) << ogr;
        // Texts are stored in upper case. NAME keeps 17 characters, "SERVICE STATION W", and
        // LONGNAME keeps the whole name.
        EXPECT_NE(ogr.find("NAME (String) = SERVICE STATION W"), std::string::npos);
        EXPECT_NE(ogr.find("LONGNAME (String) = SERVICE STATION WITH A LONG NAME"), std::string::npos);
        // The box spans just the two saved points; the one at 0,0 would have stretched it to the
        // origin.
        EXPECT_NE(ogr.find("Extent: (150.500000, -34.250000) - (151.250000, -33.500000)"), std::string::npos);
    }

    const auto sets = data::PoiSetsIn(owner.string());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].Priority, 5);
    EXPECT_EQ(sets[0].Name, "Fuel");
    EXPECT_EQ(data::PoiSubfolders((folder / "POIs").string()), std::vector<std::string>{"Transport"});

    // The set is emptied first, so what is checked next can only come from the file.
    data::ClearPointSet(1, false);
    ASSERT_TRUE(data::OpenPoiShapefile((owner / "05 Fuel.shp").string()));
    ASSERT_EQ(data::PointSetTable[1].PointCount, 2);
    EXPECT_EQ(data::PointSetTable[1].Head->Name, "SERVICE STATION W");
    EXPECT_EQ(data::PointSetTable[1].Head->Aux2, "LPG");
    EXPECT_NEAR(data::PointSetTable[1].Tail->Lat, -34.25, 1e-12);

    // Saved again as loaded: the symbol names carry no folder, nothing is copied.
    ASSERT_TRUE(data::SavePoiSet(r));
    std::string bmp, nic;
    // The old priority and name identify the files and the new priority gives the new prefix. The
    // last two arguments receive the renamed symbol files, so the caller can go on with valid
    // names.
    ASSERT_TRUE(data::ChangePoiPriority(owner.string(), "Fuel", "5", "12", bmp, nic));
    EXPECT_FALSE(fs::exists(owner / "05 Fuel.shp"));
    for (const char* ext : {".shp", ".shx", ".dbf", ".bmp", ".nic", ".stb", ".txt"})
        EXPECT_TRUE(fs::exists(owner / (std::string("12 Fuel") + ext))) << ext;
    EXPECT_EQ(bmp, "12 Fuel.bmp");
    EXPECT_EQ(nic, "12 Fuel.nic");
}

TEST_F(PoiSaveTest, WritingTheShapefileShowsTheHourglassUntilItEnds)
{
    // Only the cursor call is recorded; the other hooks keep what the idle base class does.
    struct CursorRecorder final : data::IdleStoreStatusHooks {
        std::vector<bool> busy;
        void SetBusyCursor(bool on) override { busy.push_back(on); }
    } cursor;
    data::InstallStoreStatusHooks(&cursor);
    data::AddPoint(1, "Depot", "", 0, -777, "", "", 150.5, -34.25);
    EXPECT_TRUE(data::WritePoiShapefile(TempPath("01 Depot.shp")));
    EXPECT_FALSE(data::WritePoiShapefile(TempPath("missing/folder/01 Depot.shp")));
    // The hooks hold a pointer to a local object, so it must be taken out before the test returns.
    // For that reason the checks in between are EXPECT, which does not leave the function early.
    data::InstallStoreStatusHooks(nullptr);
    EXPECT_EQ(cursor.busy, (std::vector<bool>{true, false, true, false}));  // also when the write fails
}

TEST_F(PoiSaveTest, ReadingTheShapefileShowsTheHourglassUntilItEnds)
{
    data::AddPoint(1, "Depot", "", 0, -777, "", "", 150.5, -34.25);
    // The file is written before the recorder is installed, so the cursor calls of the write stay
    // out of the list.
    ASSERT_TRUE(data::WritePoiShapefile(TempPath("01 Depot.shp")));
    data::ClearPointSet(1, false);
    struct CursorRecorder final : data::IdleStoreStatusHooks {
        std::vector<bool> busy;
        void SetBusyCursor(bool on) override { busy.push_back(on); }
    } cursor;
    data::InstallStoreStatusHooks(&cursor);
    EXPECT_TRUE(data::OpenPoiShapefile(TempPath("01 Depot.shp")));
    EXPECT_FALSE(data::OpenPoiShapefile(TempPath("missing.shp")));
    data::InstallStoreStatusHooks(nullptr);
    EXPECT_EQ(cursor.busy, (std::vector<bool>{true, false, true, false}));  // also when the read fails
    // The set was emptied before the read, so the one point is from the file, and the failed read
    // after it left it in place.
    EXPECT_EQ(data::PointSetTable[1].PointCount, 1);
}

TEST_F(PoiSaveTest, NamesLeavingTheFolderAreRefusedBeforeAnythingIsMade)
{
    data::AddPoint(1, "A", "", 0, -777, "", "", 1, 1);
    for (const char* bad : {"../escape", "..", "a/b"}) {
        data::PoiSaveRequest r;
        // A symbol is named here, so the refusal must come from the bad owner and not from a
        // missing symbol.
        r.Base = folder.string(), r.Group = "G", r.Owner = bad, r.Name = "Set", r.SymbolBitmap = "x.bmp";
        EXPECT_FALSE(data::SavePoiSet(r)) << bad;
        // The owner is made good again, so this second call tests the bad set name alone.
        r.Owner = "O", r.Name = bad;
        EXPECT_FALSE(data::SavePoiSet(r)) << bad;
    }
    // Names are checked before folders are created, so a refused save leaves neither a POIs folder
    // nor anything beside the base folder.
    EXPECT_FALSE(fs::exists(folder / "POIs"));
    EXPECT_FALSE(fs::exists(folder.parent_path() / "escape"));
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_NE(dialogs.asked.back().text.find("cannot be used as a POI name"), std::string::npos);

    data::PoiSaveRequest r;
    // All names are good and only the bitmap is missing, which has its own message.
    r.Base = folder.string(), r.Group = "G", r.Owner = "O", r.Name = "Set";
    EXPECT_FALSE(data::SavePoiSet(r));
    EXPECT_EQ(dialogs.asked.back().text, "A Symbol has not been selected");
}

}  // namespace
