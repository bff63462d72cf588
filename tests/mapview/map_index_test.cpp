// The map search index on a tree of small map files written here: the index files byte
// for byte as written by hand from their format, the folder checksum from stat, rescans
// on a fake clock, and the searches' choices and lists.
#include "mapview/map_index.h"
#include "core/unknown_values.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "app/program_state.h"
#include "core/globals.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "geodesy/datums.h"
#include "platform/cp1252.h"
#include "platform/folder_walk.h"
#include "tests/support/looping_folder_tree.h"
#include "tests/support/map_trees_apart.h"
#include "tests/support/names_beyond_ascii.h"
#include "tests/support/request_during_walk.h"
#include "tests/support/tool_output.h"

namespace mapview {
namespace {

namespace fs = std::filesystem;

// A map file with the header lines, datum and scale-factor lines and the given tail lines.
std::string MapText(const std::string& name, const std::string& datum, const std::string& line6,
                    const std::string& tail)
{
    return "Trovimapper Map Data File Version 2.0\r\n" + name + "\r\n/nowhere/" + name +
           ".jpg\r\n1 ,Map Code,\r\n" + datum + ",WGS 84,0.0000,0.0000,WGS 84\r\n" + line6 +
           "\r\nReserved 2\r\n" + tail;
}

// A lat/lon rectangle as MMPLL lines.
std::string Box(double lon0, double lat0, double lon1, double lat1)
{
    std::ostringstream s;
    s << "MMPNUM,4\r\nMMPLL,1," << lon0 << "," << lat1 << "\r\nMMPLL,2," << lon1 << "," << lat1 << "\r\nMMPLL,3,"
      << lon1 << "," << lat0 << "\r\nMMPLL,4," << lon0 << "," << lat0 << "\r\n";
    return s.str();
}

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The checksum from its definition: size, packed local DOS date-time and name bytes.
std::int32_t ExpectedChecksum(const fs::path& folder, std::initializer_list<const char*> names)
{
    std::uint32_t sum = 0;
    for (const char* name : names) {
        struct stat st {};
        EXPECT_EQ(::stat((folder / name).c_str(), &st), 0);
        std::tm t{};
        localtime_r(&st.st_mtime, &t);
        const std::uint32_t date = ((t.tm_year - 80) << 9) + ((t.tm_mon + 1) << 5) + t.tm_mday;
        const std::uint32_t time = (t.tm_hour << 11) + (t.tm_min << 5) + t.tm_sec / 2;
        sum += std::uint32_t(st.st_size) + (date << 16) + time;
        for (const char* c = name; *c; ++c) sum += static_cast<unsigned char>(*c);
    }
    return std::int32_t(sum);
}

class MapIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        root = fs::temp_directory_path() / ("trovim_map_index_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        program = (root / "prog").string();
        maps = root / "Maps";
        fs::create_directories(program);
        fs::create_directories(maps / "Maps");
        platform::InstallClock(&clock);
        clock.ticks = 1000;
    }
    void TearDown() override
    {
        platform::InstallClock(nullptr);
        fs::remove_all(root);
    }
    void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void Update(IndexRequest request = IndexRequest::Program)
    {
        UpdateMapSearchIndex(program, maps.string(), true, request);
    }
    std::string IndexFile(const std::string& name) { return program + "/System Files/" + name; }

    // Writes the maps, the n-th covering 51-52N and n to n + 0.5 degrees east, and scans top.
    void IndexTree(const std::string& top, const std::vector<std::string>& files)
    {
        for (std::size_t n = 0; n < files.size(); ++n) {
            const double lon = static_cast<double>(n);
            Write(files[n], MapText("M" + std::to_string(n), "WGS 84", "Reserved 1",
                                    Box(lon, 51, lon + 0.5, 52) + "MM1B,10\r\n"));
        }
        MarkMapIndexOutOfDate();
        ASSERT_EQ(UpdateMapSearchIndex(program, top, true, IndexRequest::User), IndexUpdate::Ready);
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
    }

    // Each map of IndexTree at its own place: the best map there and the list there name it
    // alone at its exact path, searched from the tree's top and from the map's own folder
    // alone, and the outlines of the tree hold each map once.
    void ExpectEachMapFoundOnce(const std::string& top, const std::vector<std::string>& files)
    {
        for (std::size_t n = 0; n < files.size(); ++n) {
            SCOPED_TRACE(testing::PrintToString(files[n]));
            MapSearchQuery q;
            q.folder = top;
            q.movingMapOnly = true;
            q.datum = geodesy::Wgs84DatumIndex;
            q.lat = 51.5;
            q.lon = static_cast<double>(n) + 0.25;
            MapIndex().BestMapFile.clear();
            ASSERT_TRUE(SearchMapIndex(program, q));
            EXPECT_EQ(MapIndex().BestMapFile, files[n]);
            q.mode = MapSearchMode::ListMaps;
            const std::optional<std::vector<std::string>> listed = SearchMapIndex(program, q);
            ASSERT_TRUE(listed);
            ASSERT_EQ(listed->size(), 1u);
            const std::string entry = listed->front();
            EXPECT_EQ(top + "/" + (entry.starts_with("../") ? entry.substr(3) : entry), files[n]) << entry;
            q.folder = fs::path(files[n]).parent_path().string();
            q.subFolders = false;
            EXPECT_EQ(SearchMapIndex(program, q), std::vector<std::string>{fs::path(files[n]).filename().string()});
        }
        std::vector<MapPolygonRecord> outlines;
        MapSearchQuery q;
        q.mode = MapSearchMode::CollectOutlines;
        q.folder = top;
        q.datum = geodesy::Wgs84DatumIndex;
        q.viewLat = {49, 49, 53, 53};
        q.viewLon = {-1, static_cast<double>(files.size()) + 1, static_cast<double>(files.size()) + 1, -1};
        q.outlines = &outlines;
        ASSERT_TRUE(SearchMapIndex(program, q));
        std::vector<std::string> outlined, expected = files;
        for (const MapPolygonRecord& outline : outlines)
            outlined.push_back(outline.Name.substr(outline.Name.find('\x01') + 1));
        std::sort(outlined.begin(), outlined.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(outlined, expected);
    }

    fs::path root, maps;
    std::string program;
    platform::FakeClock clock;
    platform::ScriptedDialogs dialogs;
};

TEST_F(MapIndexTest, IndexFilesHoldTheMapRecordsByteForByte)
{
    Write(maps / "a.map", MapText("Alpha", "WGS 84", "Reserved 1", "MM0,Yes\r\n" + Box(-1, 50, 1, 52) + "MM1B,5.5\r\n"));
    // MM1C only, scale factor 2 (line 6), an MM0 of No.
    Write(maps / "b.MAP", MapText("Beta", "WGS 84", "MSF,2.0", "MM0,No\r\nMM1C,1,52,2,52,1,50,2,50\r\nMM1B,3\r\n"));
    Write(maps / "notes.txt", "not a map");
    Write(maps / ".hidden.map", MapText("Hidden", "WGS 84", "Reserved 1", ""));
    Write(maps / "foreign.map", "Some other file\r\n");
    Write(maps / "Maps" / "c.map", MapText("Gamma", "WGS 84", "Reserved 1", Box(0, 51, 0.5, 51.5) + "MM1B,1\r\n"));
    fs::create_directories(maps / "Empty");
    Update();

    const std::string inner = (maps / "Maps").string(), outer = maps.string();
    EXPECT_EQ(Slurp(IndexFile("MapFolderIndex.fdx1")),
              outer + "," + IndexFile("Maps_1.ndx1") + "\r\n" + inner + "," + IndexFile("Maps.ndx1") + "\r\n");
    const auto record = [](const std::string& path, const std::string& body) {
        return "*MAP*\r\n" + path + "\r\n" + body + "*CHECK*\r\n*END*\r\n\r\n";
    };
    EXPECT_EQ(Slurp(IndexFile("Maps.ndx1")),
              "Trovimapper Map Search File\r\n" + inner + "\r\n" +
                  std::to_string(ExpectedChecksum(maps / "Maps", {"c.map"})) + "\r\n" +
                  record(inner + "/c.map", "*NAME*\r\nGamma\r\n*IMAGE*\r\n/nowhere/Gamma.jpg\r\n*MMPNUM*\r\n4\r\n"
                                           "1\r\n  0.000000\r\n 51.500000\r\n2\r\n  0.500000\r\n 51.500000\r\n"
                                           "3\r\n  0.500000\r\n 51.000000\r\n4\r\n  0.000000\r\n 51.000000\r\n"
                                           "*MM1B*\r\n            1.000000\r\n") +
                  "END END END\r\n");
    EXPECT_EQ(Slurp(IndexFile("Maps_1.ndx1")),
              "Trovimapper Map Search File\r\n" + outer + "\r\n" +
                  std::to_string(ExpectedChecksum(maps, {"a.map", "b.MAP", "foreign.map"})) + "\r\n" +
                  record(outer + "/a.map", "*NAME*\r\nAlpha\r\n*IMAGE*\r\n/nowhere/Alpha.jpg\r\n*MM0*\r\nYes\r\n"
                                           "*MMPNUM*\r\n4\r\n"
                                           "1\r\n -1.000000\r\n 52.000000\r\n2\r\n  1.000000\r\n 52.000000\r\n"
                                           "3\r\n  1.000000\r\n 50.000000\r\n4\r\n -1.000000\r\n 50.000000\r\n"
                                           "*MM1B*\r\n            5.500000\r\n") +
                  record(outer + "/b.MAP", "*NAME*\r\nBeta\r\n*IMAGE*\r\n/nowhere/Beta.jpg\r\n*MM0*\r\nNo\r\n"
                                           "*MMPNUM*\r\n4\r\n"
                                           "1\r\n  1.000000\r\n 52.000000\r\n2\r\n  2.000000\r\n 52.000000\r\n"
                                           "3\r\n  2.000000\r\n 50.000000\r\n4\r\n  1.000000\r\n 50.000000\r\n"
                                           "*MM1B*\r\n            6.000000\r\n") +
                  "END END END\r\n");
}

TEST_F(MapIndexTest, RescansRewriteOnlyChangedFoldersAfterThePause)
{
    Write(maps / "a.map", MapText("Alpha", "WGS 84", "Reserved 1", Box(-1, 50, 1, 52) + "MM1B,5\r\n"));
    Write(maps / "Maps" / "c.map", MapText("Gamma", "WGS 84", "Reserved 1", Box(0, 51, 0.5, 51.5) + "MM1B,1\r\n"));
    Update();
    const fs::path outerIndex = IndexFile("Maps_1.ndx1"), innerIndex = IndexFile("Maps.ndx1");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(outerIndex, old);
    fs::last_write_time(innerIndex, old);

    fs::last_write_time(maps / "Maps" / "c.map", fs::last_write_time(maps / "Maps" / "c.map") + std::chrono::seconds(10));
    clock.ticks += 59000;
    Update();  // within the pause: nothing
    EXPECT_EQ(fs::last_write_time(innerIndex), old);
    clock.ticks += 2000;
    Update();
    EXPECT_NE(fs::last_write_time(innerIndex), old);
    EXPECT_EQ(fs::last_write_time(outerIndex), old);

    // A renamed map and a written map file: the pause no longer holds.
    fs::last_write_time(innerIndex, old);
    fs::rename(maps / "a.map", maps / "a2.map");
    MarkMapIndexOutOfDate();
    Update();
    EXPECT_NE(Slurp(outerIndex).find("/a2.map"), std::string::npos);
    EXPECT_EQ(fs::last_write_time(innerIndex), old);

    // The inner folder loses its maps: its index goes, its line is freed, then pruned.
    fs::remove(maps / "Maps" / "c.map");
    clock.ticks += 61000;
    Update();
    EXPECT_FALSE(fs::exists(innerIndex));
    EXPECT_EQ(Slurp(IndexFile("MapFolderIndex.fdx1")), "*\r\n" + maps.string() + "," + outerIndex.string() + "\r\n");
    fs::remove_all(maps);
    PruneMapFolderIndex(program);
    EXPECT_EQ(Slurp(IndexFile("MapFolderIndex.fdx1")), "");
    EXPECT_FALSE(fs::exists(outerIndex));
}

// A folder index from elsewhere (another program folder, a hand edit) that names files
// outside our "System Files": neither a scan (which writes the index of a folder with maps
// and deletes that of a folder without) nor the start-up pruning (which deletes the index
// of a folder that is gone) writes or deletes a file such a line names. The line is
// dropped, and the sound lines beside it are still used.
TEST_F(MapIndexTest, FilesThatAForeignFolderIndexNamesAreNeverWrittenOrDeleted)
{
    Write(maps / "a.map", MapText("Alpha", "WGS 84", "Reserved 1", Box(-1, 50, 1, 52) + "MM1B,5\r\n"));
    fs::create_directories(maps / "Empty");
    const std::string system = program + "/System Files";
    fs::create_directories(root / "linked");
    fs::create_directories(system);
    fs::create_directory_symlink(root / "linked", system + "/d");
    std::string up;
    for (int i = 0; i < 40; ++i) up += "/..";
    struct Case {
        const char* what;
        std::string named;   // the index file the line names
        fs::path reached;    // the file the system would act on
    } cases[] = {
        {"absolute path", (root / "precious.ndx1").string(), root / "precious.ndx1"},
        {"..", system + "/../escape.ndx1", program + "/escape.ndx1"},
        {"NUL", (root / "map.bmp").string() + '\0' + up + system + "/z.ndx1", root / "map.bmp"},
        {"NUL before our folder", (root / "map2.bmp").string() + std::string(1, '\0') + "," + system + "/z.ndx1",
         root / "map2.bmp"},
        {"symlinked folder and ..", system + "/d/../x.ndx1", root / "x.ndx1"},
        {"symlinked folder", system + "/d/y.ndx1", root / "linked" / "y.ndx1"},
        {"not an index file", system + "/settings.ini", system + "/settings.ini"},
    };
    for (const Case& c : cases)
        for (const fs::path& folder : {maps, maps / "Empty", root / "Gone"}) {
            SCOPED_TRACE(std::string(c.what) + " for " + folder.string());
            // Sound lines beside it, in their sorted order: a folder index of ours from an earlier run.
            const std::string sound = (root / "Gone2").string() + "," + IndexFile("Old.ndx1") + "\r\n" +
                                      maps.string() + "," + IndexFile("Kept.ndx1") + "\r\n";
            const std::string foreign = folder.string() + "," + c.named + "\r\n" + sound;
            const auto untouched = [&] {
                EXPECT_EQ(Slurp(c.reached), "keep me") << c.reached;
                EXPECT_EQ(Slurp(IndexFile("z.ndx1")), "keep me");
                EXPECT_TRUE(fs::is_symlink(system + "/d"));
            };
            const auto reset = [&] {
                Write(c.reached, "keep me");
                Write(IndexFile("z.ndx1"), "keep me");
                Write(IndexFile("Old.ndx1"), "old index");
                Write(IndexFile("MapFolderIndex.fdx1"), foreign);
            };

            reset();
            MarkMapIndexOutOfDate();
            Update();
            untouched();
            // The sound line of the maps folder is used: its index file is written, no new one.
            EXPECT_NE(Slurp(IndexFile("Kept.ndx1")).find("/a.map"), std::string::npos);
            EXPECT_FALSE(fs::exists(IndexFile("Maps.ndx1")));
            EXPECT_EQ(Slurp(IndexFile("MapFolderIndex.fdx1")), "*\r\n" + sound);

            reset();
            PruneMapFolderIndex(program);
            untouched();
            // The index file of the folder that is gone is deleted with its line.
            EXPECT_FALSE(fs::exists(IndexFile("Old.ndx1")));
            EXPECT_EQ(Slurp(IndexFile("MapFolderIndex.fdx1")), maps.string() + "," + IndexFile("Kept.ndx1") + "\r\n");
            fs::remove(IndexFile("Kept.ndx1"));
        }
}

// An index file of ours whose name holds a link: a scan's write replaces the link, and
// neither the scan nor the pruning deletes the link or what it leads to.
TEST_F(MapIndexTest, AnIndexFileThatIsALinkIsNeverFollowed)
{
    Write(maps / "a.map", MapText("Alpha", "WGS 84", "Reserved 1", Box(-1, 50, 1, 52) + "MM1B,5\r\n"));
    fs::create_directories(maps / "Empty");
    const std::pair<fs::path, const char*> lines[] = {{maps, "a.ndx1"}, {maps / "Empty", "b.ndx1"}, {root / "Gone", "c.ndx1"}};
    fs::create_directories(program + "/System Files");
    std::string index;
    for (const auto& [folder, name] : lines) {
        Write(root / name, "keep me");
        fs::create_symlink(root / name, IndexFile(name));
        index += folder.string() + "," + IndexFile(name) + "\r\n";
    }
    Write(IndexFile("MapFolderIndex.fdx1"), index);
    Update();
    PruneMapFolderIndex(program);
    for (const auto& [folder, name] : lines) EXPECT_EQ(Slurp(root / name), "keep me") << name;
    EXPECT_FALSE(fs::is_symlink(IndexFile("a.ndx1")));
    EXPECT_NE(Slurp(IndexFile("a.ndx1")).find("/a.map"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(IndexFile("b.ndx1")));
    EXPECT_TRUE(fs::is_symlink(IndexFile("c.ndx1")));
    EXPECT_EQ(Slurp(IndexFile("MapFolderIndex.fdx1")), maps.string() + "," + IndexFile("a.ndx1") + "\r\n");
}

// Folder names that the index line or the index file's name treats specially: a comma (in
// the program folder too), a control character and a line break. A rescan finds the lines
// it wrote and leaves no second index file behind; the maps are found. (The line of the folder
// whose name holds a line break is escaped, which sorts it first.)
TEST_F(MapIndexTest, FolderNamesWithSpecialCharactersKeepTheirIndexFile)
{
    program = (root / "my,prog").string();
    const std::string box = Box(-1, 50, 1, 52) + "MM1B,5\r\n";
    Write(maps / "a,b" / "x.map", MapText("X", "WGS 84", "Reserved 1", box));
    Write(maps / "c\x01" "d" / "y.map", MapText("Y", "WGS 84", "Reserved 1", box));
    Write(maps / "e\nf" / "z.map", MapText("Z", "WGS 84", "Reserved 1", box));
    for (int scan = 0; scan < 2; ++scan) {
        MarkMapIndexOutOfDate();
        Update();
    }
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(program + "/System Files")) files.insert(entry.path().filename());
    EXPECT_EQ(files, (std::set<std::string>{"MapFolderIndex.fdx1", "a,b.ndx1", "c d.ndx1", "e f.ndx1"}));
    MapSearchQuery query;
    query.mode = MapSearchMode::ListMaps;
    query.folder = maps.string();
    query.datum = geodesy::Wgs84DatumIndex;
    query.lat = 51;
    EXPECT_EQ(SearchMapIndex(program, query),
              (std::vector<std::string>{"../e\nf/z.map", "../a,b/x.map", "../c\x01" "d/y.map"}));
}

// Index file names that every file system takes, wherever the settings lie: the letters FAT
// refuses become blanks, a name in the code page is read in it, folders whose names differ in
// case only get files whose names differ by more (the settings may lie on FAT), and a long
// last name in a program folder near the path limit is cut so that the index file and the
// temporary it is written through fit the limit. Every map is found.
TEST_F(MapIndexTest, IndexFileNamesAreOnesEveryFileSystemTakes)
{
    // 3,900 bytes, as the settings of a user whose home folder is that deep.
    while (program.size() + 201 < 3900) program += "/" + std::string(200, 'p');
    program += "/" + std::string(3900 - program.size() - 1, 'p');
    fs::create_directories(program);
    const std::string longName(NAME_MAX, 'm');
    const std::string box = Box(-1, 50, 1, 52) + "MM1B,5\r\n";
    for (const char* folder : {"a:b<c>\"d|e?f*g", "Ni\xF1o", "Twin", "TWIN", longName.c_str()})
        Write(maps / folder / "x.map", MapText("X", "WGS 84", "Reserved 1", box));
    MarkMapIndexOutOfDate();
    ASSERT_EQ(UpdateMapSearchIndex(program, maps.string(), true, IndexRequest::Program), IndexUpdate::Ready);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
    std::set<std::string> files;
    std::string cut;
    for (const auto& entry : fs::directory_iterator(program + "/System Files")) {
        const std::string name = entry.path().filename();
        if (name.starts_with("mm"))
            cut = name;
        else
            files.insert(name);
    }
    EXPECT_EQ(files, (std::set<std::string>{"MapFolderIndex.fdx1", "a b c  d e f g.ndx1", "Ni\xC3\xB1o.ndx1",
                                            "TWIN.ndx1", "Twin_1.ndx1"}));
    EXPECT_EQ(cut, longName.substr(0, cut.size() - 5) + ".ndx1");
    EXPECT_LE((program + "/System Files/." + cut + ".XXXXXX").size(), std::size_t(PATH_MAX - 1));
    MapSearchQuery query;
    query.mode = MapSearchMode::ListMaps;
    query.folder = maps.string();
    query.datum = geodesy::Wgs84DatumIndex;
    query.lat = 51;
    const std::optional<std::vector<std::string>> listed = SearchMapIndex(program, query);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size(), 5u);
}

// A "System Files" that cannot hold files (here a file of that name) leaves the maps
// unindexed: the scan goes on, and the search says there is no index.
TEST_F(MapIndexTest, AnIndexThatCannotBeWrittenLeavesTheScanRunning)
{
    Write(maps / "a.map", MapText("Alpha", "WGS 84", "Reserved 1", Box(-1, 50, 1, 52) + "MM1B,5\r\n"));
    Write(program + "/System Files", "not a folder");
    EXPECT_NO_THROW(Update());
    // The program's own scans tell the user once, not at every scan of a folder that stays
    // unwritable; each time the user asks for the index, he is told again.
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0].rfind("The Map Search Index could not be saved\n\n", 0), 0u) << dialogs.Texts()[0];
    EXPECT_EQ(UpdateMapSearchIndex(program, maps.string(), true, IndexRequest::Program), IndexUpdate::Unsaved);
    EXPECT_EQ(dialogs.Texts().size(), 1u);
    for (std::size_t asked = 1; asked <= 2; ++asked) {
        Update(IndexRequest::User);
        ASSERT_EQ(dialogs.Texts().size(), 1 + asked);
        EXPECT_EQ(dialogs.Texts().back(), dialogs.Texts()[0]);
    }
    EXPECT_NO_THROW(PruneMapFolderIndex(program));
    MapSearchQuery query;
    query.folder = maps.string();
    query.lat = 51;
    query.datum = geodesy::Wgs84DatumIndex;
    EXPECT_EQ(SearchMapIndex(program, query), std::nullopt);  // no index: nothing searched
    EXPECT_EQ(MapIndex().BestMapFile, "");
    // Once "System Files" can hold files, the next request indexes the maps; when it cannot
    // again, the program's own requests are told again, once.
    const std::size_t told = dialogs.Texts().size();
    fs::remove(program + "/System Files");
    EXPECT_EQ(UpdateMapSearchIndex(program, maps.string(), true, IndexRequest::Program), IndexUpdate::Ready);
    ASSERT_TRUE(SearchMapIndex(program, query));
    EXPECT_EQ(MapIndex().BestMapFile, (maps / "a.map").string());
    fs::remove_all(program + "/System Files");
    Write(program + "/System Files", "not a folder");
    for (int asked = 0; asked < 2; ++asked)
        EXPECT_EQ(UpdateMapSearchIndex(program, maps.string(), true, IndexRequest::Program), IndexUpdate::Unsaved);
    EXPECT_EQ(dialogs.Texts().size(), told + 1);
}

// A folder's own index file that cannot be written (a folder stands in its place) while the
// folder index is: no search of a tree that holds the folder may follow, also within the
// minute's pause, when no scan runs; the user who asks again is told again of what the last
// scan could not write, the program's own requests are not. A tree without the folder, also
// one never scanned before within the pause, is scanned and searched.
TEST_F(MapIndexTest, AUserAskingWithinThePauseIsToldOfTheLastScansFailure)
{
    Write(maps / "a.map", MapText("Alpha", "WGS 84", "Reserved 1", Box(-1, 50, 1, 52) + "MM1B,5\r\n"));
    Write(maps / "Maps" / "b.map", MapText("Beta", "WGS 84", "Reserved 1", Box(-1, 50, 1, 52) + "MM1B,4\r\n"));
    Update();
    ASSERT_TRUE(dialogs.Texts().empty());
    int replaced = 0;
    for (const auto& entry : fs::directory_iterator(program + "/System Files"))
        if (entry.path().extension() == ".ndx1" &&
            Slurp(entry.path()).find("\r\n" + maps.string() + "\r\n") != std::string::npos) {
            fs::remove(entry.path());
            fs::create_directory(entry.path());
            ++replaced;
        }
    ASSERT_EQ(replaced, 1);
    MarkMapIndexOutOfDate();
    const auto update = [this](const fs::path& top, bool subFolders, IndexRequest request) {
        return UpdateMapSearchIndex(program, top.string(), subFolders, request);
    };
    EXPECT_EQ(update(maps, true, IndexRequest::User), IndexUpdate::Unsaved);
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0].rfind("The Map Search Index could not be saved\n\n", 0), 0u) << dialogs.Texts()[0];
    clock.ticks += 1000;  // within the pause: no scan
    EXPECT_EQ(update(maps, true, IndexRequest::User), IndexUpdate::Unsaved);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>(2, dialogs.Texts()[0]));
    EXPECT_EQ(update(maps, true, IndexRequest::Program), IndexUpdate::Unsaved);
    EXPECT_EQ(update(maps.string() + "/", false, IndexRequest::Program), IndexUpdate::Unsaved);
    EXPECT_EQ(dialogs.Texts().size(), 2u);
    // The sub-folder alone, and another tree that no scan of the pause has read.
    Write(root / "Other" / "c.map", MapText("Gamma", "WGS 84", "Reserved 1", Box(-1, 50, 1, 52) + "MM1B,3\r\n"));
    for (const fs::path& top : {maps / "Maps", root / "Other"}) {
        ASSERT_EQ(update(top, true, IndexRequest::Program), IndexUpdate::Ready) << top;
        MapSearchQuery query;
        query.folder = top.string();
        query.movingMapOnly = true;
        query.lat = 51;
        query.datum = geodesy::Wgs84DatumIndex;
        ASSERT_TRUE(SearchMapIndex(program, query));
        EXPECT_EQ(fs::path(MapIndex().BestMapFile).parent_path(), top);
    }
    EXPECT_EQ(dialogs.Texts().size(), 2u);
}

// A folder index that exists but cannot be read (a link to a file whose reads fail, even
// for the superuser) is not written again from one scan's folders: the user is told, once,
// and the index stays as it is.
TEST_F(MapIndexTest, AFolderIndexThatCannotBeReadIsNotReplaced)
{
    // The message names the index in letters, in a program folder named beyond ASCII.
    program = (root / "h\xC3\xB4me \xC3\xB8").string();
    Write(maps / "a.map", MapText("Alpha", "WGS 84", "Reserved 1", Box(-1, 50, 1, 52) + "MM1B,5\r\n"));
    fs::create_directories(program + "/System Files");
    const std::string index = IndexFile("MapFolderIndex.fdx1");
    fs::create_symlink("/proc/self/mem", index);
    Update();
    clock.ticks += 120000;
    Update();
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The Map Search Index could not be saved\n\nCannot open file " +
                                                        platform::PathInMessage(root.string()) +
                                                        "/h\xF4me \xF8/System Files/MapFolderIndex.fdx1"});
    EXPECT_TRUE(fs::is_symlink(index));
    EXPECT_EQ(std::distance(fs::directory_iterator(program + "/System Files"), fs::directory_iterator()), 1);
}

// Index files are written through temporaries that a killed scan leaves behind: the next
// scan removes those older than the program, once for all index files, and leaves other
// files and a younger one (a scan still running in another instance) alone.
TEST_F(MapIndexTest, AScanRemovesTheTemporariesOfKilledIndexWrites)
{
    Write(maps / "a.map", MapText("Alpha", "WGS 84", "Reserved 1", Box(-1, 50, 1, 52) + "MM1B,5\r\n"));
    const fs::path system = program + "/System Files";
    const std::string stale[] = {".Maps.ndx1.AbC123", ".Other_2.ndx1.x9Y8z7"};
    const std::string kept[] = {".Maps.ndx1.Young1", ".notes.txt.AbC123", ".Maps.ndx1.AbC12", "Maps.ndx1.AbC123"};
    for (const std::string& name : stale) Write(system / name, "x");
    for (const std::string& name : kept) Write(system / name, "x");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string& name : stale) fs::last_write_time(system / name, old);
    for (const std::string& name : kept)
        if (name != ".Maps.ndx1.Young1") fs::last_write_time(system / name, old);
    Update();
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(system / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(system / name)) << name;
    EXPECT_TRUE(fs::exists(IndexFile("Maps.ndx1")));
}

// The outline of a map on another datum is indexed in WGS 84, as PROJ's cs2cs converts it
// with the datum's three shifts.
TEST_F(MapIndexTest, OutlinesOfOtherDatumsAreIndexedInWgs84)
{
    if (!testsupport::HaveTool("cs2cs")) GTEST_SKIP() << "cs2cs";
    Write(maps / "ed50.map", MapText("ED50", "European 1950", "Reserved 1", Box(-3.75, 40.25, -3.5, 40.5) + "MM1B,4\r\n"));
    Update();
    std::istringstream index(Slurp(IndexFile("Maps.ndx1")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(index, line);) lines.push_back(line.substr(0, line.size() - 1));
    const geodesy::TDatumRec& ed50 = geodesy::DatumTable[geodesy::FindDatumIndex("European 1950")];
    const std::string towgs84 = std::to_string(ed50.DX) + "," + std::to_string(ed50.DY) + "," + std::to_string(ed50.DZ);
    const double corners[4][2] = {{-3.75, 40.5}, {-3.5, 40.5}, {-3.5, 40.25}, {-3.75, 40.25}};
    const auto first = std::find(lines.begin(), lines.end(), "*MMPNUM*") - lines.begin();
    ASSERT_LE(static_cast<std::size_t>(first + 14), lines.size());
    for (int k = 0; k < 4; ++k) {
        std::istringstream reference(testsupport::ToolOutput(
            "echo '" + std::to_string(corners[k][0]) + " " + std::to_string(corners[k][1]) +
            "' | cs2cs -f %.8f +proj=longlat +ellps=intl +towgs84=" + towgs84 + " +to +proj=longlat +datum=WGS84"));
        double lon = 0, lat = 0;
        reference >> lon >> lat;
        const std::size_t at = static_cast<std::size_t>(first + 2 + 3 * k);
        EXPECT_EQ(lines[at], std::to_string(k + 1));
        EXPECT_NEAR(std::stod(lines[at + 1]), lon, 2e-6) << k;
        EXPECT_NEAR(std::stod(lines[at + 2]), lat, 2e-5) << k;  // the shift's height change is left out
    }
}

// A map on the user datum is indexed with its file's shift (3.6" north, 7.2" west: WGS 84 is
// 0.001 degree north and 0.002 degree west of it), whatever map is loaded meanwhile.
TEST_F(MapIndexTest, OutlinesOnTheUserDatumTakeTheirFilesShift)
{
    std::string text = MapText("Chart", "Auto Shift .....", "Reserved 1", Box(-1, 50, 1, 52) + "MM1B,4\r\n");
    text.replace(text.find(",WGS 84,0.0000,0.0000,"), 22, ",Chart,3.6000,-7.2000,");
    Write(maps / "chart.map", text);
    core::TheMapSession().AutoShiftLatSeconds = 36;  // the loaded map's, another chart's
    core::TheMapSession().AutoShiftLonSeconds = 36;
    Update();
    const std::string index = Slurp(IndexFile("Maps.ndx1"));
    EXPECT_NE(index.find("*MMPNUM*\r\n4\r\n"
                         "1\r\n -1.002000\r\n 52.001000\r\n2\r\n  0.998000\r\n 52.001000\r\n"
                         "3\r\n  0.998000\r\n 50.001000\r\n4\r\n -1.002000\r\n 50.001000\r\n"),
              std::string::npos)
        << index;

    // Collected for a map on the user datum: with the chart's own shift (an index map of the
    // same series) the outline is the chart's own border again; without one, the loaded
    // map's shift (36", 0.01 degree) places it.
    struct Case {
        std::optional<std::pair<double, double>> ownShift;
        double north, west;
    };
    for (const Case& c : {Case{std::pair{3.6, -7.2}, 52, -1}, Case{std::nullopt, 52.001 - 0.01, -1.002 - 0.01}}) {
        std::vector<MapPolygonRecord> outlines;
        MapSearchQuery q;
        q.mode = MapSearchMode::CollectOutlines;
        q.folder = maps.string();
        q.datum = 0;
        q.ownShiftSeconds = c.ownShift;
        q.viewLat = {49, 49, 53, 53};
        q.viewLon = {-2, 2, 2, -2};
        q.outlines = &outlines;
        SearchMapIndex(program, q);
        ASSERT_EQ(outlines.size(), 1u);
        EXPECT_NEAR(outlines[0].Lat[0], c.north, 1e-6);
        EXPECT_NEAR(outlines[0].Lon[0], c.west, 1e-6);
    }
}

// The index names a map's image by the map file's own line 3: an image named beyond ASCII,
// in the text the map writer writes or in the code page of the Windows program, is found
// through the index, and a map whose image is gone is passed over.
TEST_F(MapIndexTest, ImagesNamedBeyondAsciiAreFoundThroughTheIndex)
{
    std::vector<std::string> lines, images;
    for (const std::string& name : testsupport::NamesBeyondAscii(20)) {
        const std::string image = (maps / (name + ".png")).string();
        lines.push_back(platform::PathToFileText(image));
        images.push_back(image);
        if (std::string codePage, refused; platform::Utf8ToCp1252Exact(image, codePage, refused)) {
            lines.push_back(codePage);
            images.push_back(image);
        }
    }
    for (const std::string& raw : testsupport::NamesNotUtf8()) {
        lines.push_back((maps / (raw + ".png")).string());
        images.push_back(lines.back());
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Write(images[i], "image");
        const double lon = static_cast<double>(i);
        Write(maps / ("m" + std::to_string(i) + ".map"),
              "Trovimapper Map Data File Version 2.2\r\nM\r\n" + lines[i] +
                  "\r\n1 ,Map Code,\r\nWGS 84,,0.0000,0.0000,WGS 84\r\nReserved 1\r\nReserved 2\r\n" +
                  Box(lon, 51, lon + 0.5, 52) + "MM1B,10.0\r\n");
    }
    Update();
    core::TheSettings().IgnoreMapWithError = true;
    const auto best = [&](std::size_t i) {
        MapSearchQuery q;
        q.folder = maps.string();
        q.subFolders = false;
        q.movingMapOnly = true;
        q.datum = 118;
        q.lat = 51.5;
        q.lon = static_cast<double>(i) + 0.25;
        MapIndex().BestMapFile.clear();
        SearchMapIndex(program, q);
        return MapIndex().BestMapScale == NoBestMapScale ? "" : fs::path(MapIndex().BestMapFile).filename().string();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(best(i), "m" + std::to_string(i) + ".map") << images[i];
    for (const std::string& image : images) fs::remove(image);
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(best(i), "") << images[i];
}

// A map tree whose links lead back into it: the scan ends, each folder has one line of the
// folder index and one index file, each map one record, and the search lists each map once.
TEST_F(MapIndexTest, ATreeWhoseLinksLeadBackIntoItIsIndexedOnce)
{
    const testsupport::LoopingFolderTree tree =
        testsupport::MakeLoopingFolderTree(root, ".map", [this](const fs::path& path) {
            Write(path, MapText(path.stem().string(), "WGS 84", "Reserved 1", Box(0, 51, 1, 52) + "MM1B,10\r\n"));
        });
    ASSERT_EQ(UpdateMapSearchIndex(program, tree.root.string(), true, IndexRequest::User), IndexUpdate::Ready);
    EXPECT_TRUE(dialogs.Texts().empty()) << testing::PrintToString(dialogs.Texts());

    const std::string top = tree.root.string();
    std::vector<std::string> folders, records;
    std::istringstream index(Slurp(IndexFile("MapFolderIndex.fdx1")));
    for (std::string line; std::getline(index, line);) {
        line.pop_back();  // the CR
        const std::size_t comma = line.rfind("," + program + "/System Files/");
        ASSERT_NE(comma, std::string::npos) << line;
        folders.push_back(line.substr(0, comma));
        std::istringstream file(Slurp(line.substr(comma + 1)));
        for (std::string record; std::getline(file, record);)
            if (record == "*MAP*\r" && std::getline(file, record)) records.push_back(record.substr(0, record.size() - 1));
    }
    EXPECT_EQ(folders, (std::vector<std::string>{top, top + "/north", top + "/shared", top + "/south"}));
    std::vector<std::string> expected;
    for (const fs::path& file : tree.files) expected.push_back(file.string());
    std::sort(records.begin(), records.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(records, expected);
    std::size_t indexFiles = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(program + "/System Files"))
        indexFiles += entry.path().extension() == ".ndx1";
    EXPECT_EQ(indexFiles, 4u);

    MapSearchQuery q;
    q.mode = MapSearchMode::ListMaps;
    q.folder = top;
    q.datum = 118;
    q.lat = 51.5;
    q.lon = 0.5;
    EXPECT_EQ(SearchMapIndex(program, q), (std::vector<std::string>{"root.map", "../north/north.map",
                                                                     "../shared/shared.map", "../south/south.map"}));
}

// Trees whose names this system tells apart where Windows would not, or that the index's
// lines and file names treat specially: every map is found once, at its exact path.
TEST_F(MapIndexTest, EachMapIsFoundOnceAtItsExactPath)
{
    std::vector<testsupport::MapTree> trees = testsupport::MapTreesWithNamesApart();
    trees.push_back({"maps whose names differ in case", "twins3", {"x.map", "X.map", "x.MAP"}, {}});
    trees.push_back({"a backslash in a sub-folder, beside the folders it would name",
                     "back3",
                     {"dir\\x/a.map", "dir/x/b.map", "dir/c.map"},
                     {}});
    trees.push_back({"line breaks and the escape mark in names",
                     "breaks2",
                     {"cr\rname.map", "f\nold/m.map", "c\rr\n/m.map", "%/p.map", "100%/q%0A.map", "%0A/r.map"},
                     {}});
    trees.push_back({"folder names of 255 bytes alike in their first 250",
                     "long2",
                     {std::string(255, 'n') + "/a.map", std::string(250, 'n') + "twins/b.map"},
                     {}});
    for (const testsupport::MapTree& tree : trees) {
        SCOPED_TRACE(tree.what);
        const std::string top = (root / tree.top).string();
        std::vector<std::string> files;
        for (const std::string& map : tree.maps) files.push_back(top + "/" + map);
        for (const std::string& folder : tree.emptyFolders) fs::create_directories(top + "/" + folder);
        IndexTree(top, files);
        ExpectEachMapFoundOnce(top, files);
    }
    // The index files of the long names fit the file system with the temporaries they are
    // written through.
    for (const fs::directory_entry& entry : fs::directory_iterator(program + "/System Files"))
        EXPECT_LE(entry.path().filename().string().size(), 247u) << entry.path();
}

// Trees of random names, with case twins, "\", blanks, commas, line breaks, the escape mark
// and letters beyond ASCII: every map is found once at its exact path, and a rescan finds
// every index current (none is written again).
TEST_F(MapIndexTest, MapsOfRandomNamesAreFoundOnceAtTheirExactPaths)
{
    const std::vector<std::string> letters{"a", "A",  "b", "B",        " ",        "\\", "%", ",", "\n",
                                           "\r", ":", "?", "\xC3\xA9", "\xC3\x89", "\xE9"};
    const auto identities = [this] {
        std::map<std::string, std::uintmax_t> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(program + "/System Files")) {
            struct stat st {};
            EXPECT_EQ(::stat(entry.path().c_str(), &st), 0);
            files[entry.path().filename().string()] = st.st_ino;
        }
        return files;
    };
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&random](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        const auto name = [&] {
            std::string text;
            for (std::size_t k = 0, n = 1 + pick(4); k < n; ++k) text += letters[pick(letters.size())];
            return text;
        };
        const std::string top = (root / ("tree" + std::to_string(seed))).string();
        std::vector<std::string> folders{top}, files;
        for (int i = 0; i < 24; ++i) {
            std::string folder = folders[pick(folders.size())];
            if (pick(2) == 0) {
                folder += "/" + name();
                folders.push_back(folder);
            }
            const std::string file = folder + "/" + name() + (pick(2) ? ".map" : ".MAP");
            if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
        }
        IndexTree(top, files);
        ExpectEachMapFoundOnce(top, files);
        const auto before = identities();
        // Each index file's name is one that FAT takes too.
        for (const auto& [file, inode] : before) {
            EXPECT_TRUE(platform::IsUtf8(file)) << file;
            const auto refused = [](char c) {
                return static_cast<unsigned char>(c) < 0x20 ||
                       std::string_view("\"*:<>?|\\/").find(c) != std::string_view::npos;
            };
            EXPECT_TRUE(std::none_of(file.begin(), file.end(), refused)) << file;
        }
        MarkMapIndexOutOfDate();
        ASSERT_EQ(UpdateMapSearchIndex(program, top, true, IndexRequest::User), IndexUpdate::Ready);
        EXPECT_EQ(identities(), before);
    }
}

// An index written before paths holding a line feed were escaped has such a map's path cut
// over two lines: the next scan rebuilds it though its folder is unchanged, and the map is
// found at its path.
TEST_F(MapIndexTest, AnIndexHoldingAPathCutOverTwoLinesIsRebuilt)
{
    const std::string file = maps.string() + "/nl\nname.map";
    IndexTree(maps.string(), {file});
    const std::string escaped = Slurp(IndexFile("Maps.ndx1"));
    std::string cut = escaped;
    const std::string escapedPath = "%" + maps.string() + "/nl%0Aname.map";
    ASSERT_NE(cut.find(escapedPath), std::string::npos);
    cut.replace(cut.find(escapedPath), escapedPath.size(), file);
    Write(IndexFile("Maps.ndx1"), cut);
    MarkMapIndexOutOfDate();
    Update();
    EXPECT_EQ(Slurp(IndexFile("Maps.ndx1")), escaped);
    ExpectEachMapFoundOnce(maps.string(), {file});
}

// A folder of the tree that is now reached only through a link is walked where the link
// leads: the line of the path it had is freed with its index file, and its map is found
// once, by the path that reaches it now.
TEST_F(MapIndexTest, AFolderNowReachedThroughALinkKeepsNoLineOfItsOldPath)
{
    Write(maps / "Sheets" / "x.map", MapText("X", "WGS 84", "Reserved 1", Box(0, 51, 1, 52) + "MM1B,10\r\n"));
    Update();
    ASSERT_TRUE(fs::exists(IndexFile("Sheets.ndx1")));
    fs::create_directories(root / "elsewhere");
    fs::rename(maps / "Sheets", root / "elsewhere" / "Sheets");
    fs::create_directory_symlink(root / "elsewhere" / "Sheets", maps / "Linked");
    MarkMapIndexOutOfDate();
    Update();
    EXPECT_FALSE(fs::exists(IndexFile("Sheets.ndx1")));
    EXPECT_EQ(Slurp(IndexFile("MapFolderIndex.fdx1")).find("/Sheets,"), std::string::npos);
    MapSearchQuery q;
    q.mode = MapSearchMode::ListMaps;
    q.folder = maps.string();
    q.datum = geodesy::Wgs84DatumIndex;
    q.lat = 51.5;
    q.lon = 0.5;
    EXPECT_EQ(SearchMapIndex(program, q), std::vector<std::string>{"../Linked/x.map"});
}

// What a request sees while the index is in use.
struct IndexInUse {
    IndexUpdate update = IndexUpdate::Ready;
    bool searched = true;
};

// A request that arrives while a scan lets events run, or while a search lists its maps, gets
// no answer from the index being replaced or read: no scan and no search are made, and the
// index says nothing (the caller tells whom it serves). Afterwards the index answers.
TEST_F(MapIndexTest, ARequestWhileTheIndexIsInUseGetsNoAnswer)
{
    Write(maps / "a.map", MapText("A", "WGS 84", "Reserved 1", Box(0, 51, 1, 52) + "MM1B,10\r\n"));
    Update();
    Write(maps / "Maps" / "b.map", MapText("B", "WGS 84", "Reserved 1", Box(0, 51, 1, 52) + "MM1B,5\r\n"));
    MapSearchQuery best;
    best.folder = maps.string();
    best.datum = geodesy::Wgs84DatumIndex;
    best.lat = 51.5;
    best.lon = 0.5;
    const auto request = [&](IndexInUse& seen) {
        return [&seen, &best, this] {
            seen.update = UpdateMapSearchIndex(program, maps.string(), true, IndexRequest::Program);
            seen.searched = SearchMapIndex(program, best).has_value();
        };
    };

    IndexInUse duringScan;
    testsupport::RequestDuringWalk walk(request(duringScan));
    platform::InstallWalkProgress(&walk);
    MarkMapIndexOutOfDate();
    const IndexUpdate scanned = UpdateMapSearchIndex(program, maps.string(), true, IndexRequest::User);
    platform::InstallWalkProgress(nullptr);
    EXPECT_EQ(scanned, IndexUpdate::Ready);
    EXPECT_EQ(duringScan.update, IndexUpdate::Busy);
    EXPECT_FALSE(duringScan.searched);

    IndexInUse duringSearch;
    MapSearchQuery list = best;
    list.mode = MapSearchMode::ListMaps;
    const std::function<void()> nested = request(duringSearch);
    list.onListed = [&nested](const std::string&, int) { nested(); };
    MarkMapIndexOutOfDate();
    EXPECT_EQ(SearchMapIndex(program, list), (std::vector<std::string>{"a.map", "../Maps/b.map"}));
    EXPECT_EQ(duringSearch.update, IndexUpdate::Busy);
    EXPECT_FALSE(duringSearch.searched);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});

    EXPECT_FALSE(MapIndexInUse());
    ASSERT_TRUE(SearchMapIndex(program, best));
    EXPECT_EQ(MapIndex().BestMapFile, (maps / "Maps" / "b.map").string());
}

// The session's end or the user's Cancel while the folders are read.
class StoppedWalk final : public platform::WalkProgress {
public:
    void Begin() override {}
    bool Step(const std::string&) override { return false; }
    void End() override {}
};

// A scan stopped while the folders are read would take the folders it did not reach for
// folders without maps: it writes nothing, says so, and the next request scans again.
TEST_F(MapIndexTest, AScanStoppedWhileTheFoldersAreReadLeavesTheIndexAsItWas)
{
    Write(maps / "a.map", MapText("A", "WGS 84", "Reserved 1", Box(0, 51, 1, 52)));
    Write(maps / "Maps" / "b.map", MapText("B", "WGS 84", "Reserved 1", Box(0, 51, 1, 52)));
    Update();
    const auto indexFiles = [this] {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(program + "/System Files"))
            files[entry.path().filename().string()] = Slurp(entry.path());
        return files;
    };
    const std::map<std::string, std::string> before = indexFiles();
    Write(maps / "c.map", MapText("C", "WGS 84", "Reserved 1", Box(0, 51, 1, 52)));
    MarkMapIndexOutOfDate();
    StoppedWalk stopped;
    platform::InstallWalkProgress(&stopped);
    const IndexUpdate updated = UpdateMapSearchIndex(program, maps.string(), true, IndexRequest::Program);
    platform::InstallWalkProgress(nullptr);
    EXPECT_EQ(updated, IndexUpdate::Stopped);
    EXPECT_EQ(indexFiles(), before);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The map search was stopped while the map folders were "
                                                        "read: the Map Search Index was not brought up to date and "
                                                        "no map was searched for."});
    EXPECT_FALSE(MapIndex().LastIndexUpdateTime);

    ASSERT_EQ(UpdateMapSearchIndex(program, maps.string(), true, IndexRequest::Program), IndexUpdate::Ready);
    EXPECT_NE(Slurp(IndexFile("Maps_1.ndx1")).find(maps.string() + "/c.map"), std::string::npos);
}

// Three overlapping maps at (51.2N, 0.2E) and one beside them.
class MapSearchTest : public MapIndexTest {
protected:
    void SetUp() override
    {
        MapIndexTest::SetUp();
        Write(maps / "a.map", MapText("A", "WGS 84", "Reserved 1", Box(-1, 50, 1, 52) + "MM1B,10.0\r\n"));
        Write(maps / "b.map", MapText("B", "WGS 84", "Reserved 1", Box(0, 51, 1, 52) + "MM1B,10.1\r\n"));
        Write(maps / "c.map", MapText("C", "WGS 84", "Reserved 1", "MM0,No\r\n" + Box(0, 51, 1, 52) + "MM1B,2\r\n"));
        Write(maps / "Maps" / "d.map", MapText("D", "WGS 84", "Reserved 1", Box(0, 51, 1, 52) + "MM1B,10.0\r\n"));
        Write(maps / "Maps" / "e.map", MapText("E", "WGS 84", "Reserved 1", Box(5, 51, 6, 52) + "MM1B,1\r\n"));
        Write(root / "Maps2" / "f.map", MapText("F", "WGS 84", "Reserved 1", Box(0, 51, 1, 52) + "MM1B,0.5\r\n"));
        Update();
        UpdateMapSearchIndex(program, (root / "Maps2").string(), true, IndexRequest::Program);  // within the pause
        MarkMapIndexOutOfDate();
        UpdateMapSearchIndex(program, (root / "Maps2").string(), true, IndexRequest::Program);
    }
    std::string Best(const std::string& loaded, double largest, bool sub = true, const std::string& folder = "")
    {
        MapSearchQuery q;
        q.folder = folder.empty() ? maps.string() : folder;
        q.subFolders = sub;
        q.movingMapOnly = true;
        q.loadedMap = loaded;
        q.datum = 118;
        q.largestScale = largest;
        q.lat = 51.2;
        q.lon = 0.2;
        MapIndex().BestMapFile.clear();
        SearchMapIndex(program, q);
        return MapIndex().BestMapScale == NoBestMapScale ? "" : fs::path(MapIndex().BestMapFile).filename().string();
    }
};

TEST_F(MapSearchTest, BestMapIsTheMostDetailedUsableOne)
{
    const std::string a = (maps / "a.map").string();
    struct Case {
        std::string loaded;
        double largest;
        bool sub;
        std::string expected;
    } cases[] = {
        {"", core::Unknown, true, "a.map"},     // equal 10.0 with Maps/d.map: the outer folder sorts first
        {a, core::Unknown, true, "d.map"},      // the loaded map is never chosen
        {"", 9.0, true, ""},                 // every map is larger than the limit
        {"", core::Unknown, false, "a.map"},    // c.map is MM0 No; Maps2 never belongs to Maps
        {a, core::Unknown, false, "b.map"},
    };
    for (const Case& c : cases) EXPECT_EQ(Best(c.loaded, c.largest, c.sub), c.expected) << c.loaded << c.largest;
    EXPECT_EQ(Best("", core::Unknown, true, maps.string() + "/"), "a.map");  // a trailing '/' is the same folder
}

TEST_F(MapSearchTest, ListsEveryMapAtThePositionWithSubFolderEntries)
{
    MapSearchQuery q;
    q.mode = MapSearchMode::ListMaps;
    q.folder = maps.string();
    q.datum = 118;
    q.lat = 51.2;
    q.lon = 0.2;
    std::vector<int> counts;
    q.onListed = [&counts](const std::string&, int n) { counts.push_back(n); };
    EXPECT_EQ(SearchMapIndex(program, q), (std::vector<std::string>{"a.map", "b.map", "c.map", "../Maps/d.map"}));
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1}));

    MapIndex().StopRequested = true;
    EXPECT_EQ(SearchMapIndex(program, q), std::vector<std::string>{});
}

TEST_F(MapSearchTest, DamagedRecordsNeverMatch)
{
    // Point numbers outside 1..100 and a huge point count in the index files.
    const auto damage = [this](const std::string& file, std::initializer_list<std::pair<const char*, const char*>> edits) {
        std::string text = Slurp(IndexFile(file));
        for (const auto& [from, to] : edits) text.replace(text.find(from), std::string(from).size(), to);
        std::ofstream(IndexFile(file), std::ios::binary) << text;
    };
    damage("Maps_1.ndx1", {{"*MMPNUM*\r\n4\r\n1\r\n", "*MMPNUM*\r\n4\r\n0\r\n"},
                           {"*MMPNUM*\r\n4\r\n1\r\n", "*MMPNUM*\r\n4\r\n101\r\n"}});
    damage("Maps.ndx1", {{"*MMPNUM*\r\n4\r\n", "*MMPNUM*\r\n2000000000\r\n"}});
    MapSearchQuery q;
    q.mode = MapSearchMode::ListMaps;
    q.folder = maps.string();
    q.datum = 118;
    q.lat = 51.2;
    q.lon = 0.2;
    EXPECT_EQ(SearchMapIndex(program, q), std::vector<std::string>{"c.map"});
}

// Index files are written without a sync: one that a crash left short of its end line
// answers nothing, and the next scan rebuilds it as it was (also when only the line end
// after its end line is missing).
TEST_F(MapSearchTest, AnIndexFileCutShortIsRebuilt)
{
    const std::string whole = Slurp(IndexFile("Maps_1.ndx1"));
    const std::vector<std::string> all{"a.map", "b.map", "c.map"};
    MapSearchQuery q;
    q.mode = MapSearchMode::ListMaps;
    q.folder = maps.string();
    q.subFolders = false;
    q.datum = 118;
    q.lat = 51.2;
    q.lon = 0.2;
    const std::pair<std::size_t, bool> cuts[] = {
        {whole.size() - 2, true}, {whole.size() - 4, false}, {whole.size() / 2, false}, {0, false}};
    for (auto [size, answers] : cuts) {
        SCOPED_TRACE(size);
        fs::resize_file(IndexFile("Maps_1.ndx1"), size);
        EXPECT_EQ(SearchMapIndex(program, q), answers ? all : std::vector<std::string>{});
        MarkMapIndexOutOfDate();
        Update();
        EXPECT_EQ(Slurp(IndexFile("Maps_1.ndx1")), whole);
        EXPECT_EQ(SearchMapIndex(program, q), all);
    }
}

// A map deleted within the minute's pause after the scan that indexed it is not the answer:
// the next best one that is there is.
TEST_F(MapSearchTest, ABestMapGoneSinceTheLastScanIsNotTheAnswer)
{
    fs::remove(maps / "a.map");
    clock.ticks += 1000;
    Update();
    EXPECT_EQ(Best("", core::Unknown), "d.map");
}

TEST_F(MapSearchTest, WithoutAFolderIndexTheUserIsTold)
{
    fs::remove(IndexFile("MapFolderIndex.fdx1"));
    EXPECT_EQ(Best("", core::Unknown), "");
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"No Map Search Index Files"});
}

}  // namespace
}  // namespace mapview
