// A folder import the user cancels while it reads the folders says so with the counts of
// what it did, and leaves only whole maps of the part it walked.
#include "app/program_state.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "mapmaking/chart_import.h"
#include "mapmaking/image_import.h"
#include "mapmaking/map_folder_import.h"
#include "mapmaking/map_set_import.h"
#include "platform/folder_walk.h"
#include "platform/scripted_dialogs.h"
#include "tests/mapmaking/map_set_member.h"
#include "tests/support/map_open_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mapmaking {
namespace {

namespace fs = std::filesystem;

// The user presses Cancel once the walk has reached a folder whose path ends in stopAt, or
// (stopAt empty) in the walk that begins after walks first walks.
class CancellingProgress final : public platform::WalkProgress {
public:
    CancellingProgress(std::string stopAt, int walks) : stopAt_(std::move(stopAt)), walks_(walks)
    {
        platform::InstallWalkProgress(this);
    }
    ~CancellingProgress() override { platform::InstallWalkProgress(nullptr); }
    CancellingProgress(const CancellingProgress&) = delete;
    CancellingProgress& operator=(const CancellingProgress&) = delete;
    void Begin() override { ++begun_; }
    bool Step(const std::string& folder) override
    {
        if (stopAt_.empty() ? begun_ > walks_ : folder.ends_with(stopAt_)) cancelled_ = true;
        return !cancelled_;
    }
    void End() override {}

private:
    std::string stopAt_;
    int walks_, begun_ = 0;
    bool cancelled_ = false;
};

class FolderImportCancel : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::FileDialogs();
        core::TheProgramFiles().ProgramFolder = dir.Path();
    }

    testing_support::TempFolder dir;
    testing_support::MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
};

constexpr const char* Cancelled = "\r\n\r\nThe import was cancelled before it was done.";

// Folders "a" and "b" each hold one file to import; the user cancels on reaching "b".
TEST_F(FolderImportCancel, TheClosingMessageSaysSoAndCountsWhatWasDone)
{
    struct Case {
        const char* import;
        const char* file;
        std::string text;
        std::function<void(const std::string& source, const std::string& maps)> run;
        const char* count;
    };
    const std::string cal = "fname = 1 = x.jpg\r\nproj_mode = 1 = 2x2\r\nc1_lat = 1 = 48\r\nc2_lat = 1 = 47\r\n"
                            "c1_lon = 1 = 10\r\nc2_lon = 1 = 11\r\nc1_x = 1 = 0\r\nc1_y = 1 = 0\r\nc2_x = 1 = 100\r\n"
                            "c2_y = 1 = 0\r\nc3_x = 1 = 0\r\nc3_y = 1 = 100\r\nc4_x = 1 = 100\r\nc4_y = 1 = 100\r\n";
    const std::vector<Case> cases = {
        {"map folder", "sheet.map", "Trovimapper Map Data File Version 2.2\r\nThe Map\r\n\r\n",
         [](const std::string& src, const std::string& maps) { ImportKivMaps(src, maps); },
         "1 maps were imported successfully"},
        {"map set", "sheet.cal", cal,
         [](const std::string& src, const std::string& maps) {
             RunMapSetImport(testsupport::MapSetMember("fmQVimport"), src, maps);
         },
         "1 Maps were Imported successfully"},
        {"image folder", "sheet.jpg", "x",
         [](const std::string& src, const std::string& maps) { ImportImageFolder(src, maps, false); },
         "1 Maps were Imported successfully"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.import);
        const std::string src = dir.File(std::string(c.import) + "/src"), maps = dir.File(std::string(c.import) + "/maps");
        for (const char* folder : {"a", "b"}) {
            fs::create_directories(src + "/" + folder);
            dir.Write(std::string(c.import) + "/src/" + folder + "/" + c.file, c.text);
            // The image's world file and metadata: placed without a question.
            dir.Write(std::string(c.import) + "/src/" + folder + "/sheet.jgw", "2\n0\n0\n-2\n500000\n-1000000\n");
            dir.Write(std::string(c.import) + "/src/" + folder + "/sheet.met",
                      "LONGITUDE_OF_CENTRAL_MERIDIAN = 147\nHORIZONTAL_DATUM_NAME = WGS84\n");
        }
        dialogs.asked.clear();
        {
            const CancellingProgress cancel("/b", 0);
            c.run(src, maps);
        }
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{std::string(c.count) + Cancelled});
        EXPECT_TRUE(fs::exists(maps + "/a/sheet.map"));
        EXPECT_FALSE(fs::exists(maps + "/b"));
    }

    // The chart folder import reads one folder: cancelled there, it imports none of it.
    dialogs.asked.clear();
    fs::create_directories(dir.File("charts"));
    dir.Write("charts/one.kap", "not read");
    {
        const CancellingProgress cancel("/charts", 0);
        ImportChartFolder(dir.File("charts"), dir.File("chart maps"), 0);
    }
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{std::string("0 Charts were Imported successfully") + Cancelled});
}

// Cancelled while it searches the volume for the images that are not beside their maps,
// the map folder import leaves those maps uncopied and says so.
TEST_F(FolderImportCancel, TheMapFolderImportCancelledInItsImageSearchCopiesOnlyTheMapsItCouldPlace)
{
    fs::create_directories(dir.File("disc/maps/a"));
    fs::create_directories(dir.File("disc/images"));
    dir.Write("disc/maps/a/one.map", "Trovimapper Map Data File Version 2.2\r\nOne\r\none.jpg\r\n");
    dir.Write("disc/maps/a/one.jpg", "image");
    dir.Write("disc/maps/a/two.map", "Trovimapper Map Data File Version 2.2\r\nTwo\r\ntwo.jpg\r\n");
    dir.Write("disc/images/two.jpg", "image");
    const CancellingProgress cancel("", 1);
    const MapFolderCopy copy = CopyMapFolder(dir.File("disc/maps"), dir.File("copy"), dir.File("disc"));
    EXPECT_EQ(copy.count, 1);
    EXPECT_TRUE(copy.walk.stopped);
    EXPECT_TRUE(fs::exists(dir.File("copy/a/one.map")));
    EXPECT_FALSE(fs::exists(dir.File("copy/a/two.map")));
}

}  // namespace
}  // namespace mapmaking
