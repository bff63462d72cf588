// Track and point files in a folder whose path runs far past 128 characters, as map folders
// under a long home do: every save that takes the name the program kept from the load (the
// file panel's Track button, the save prompts, Clear All Tracks, the program interface)
// writes that very file, and no other file appears anywhere in the folder tree.
#include "core/command_registry.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_interface_client.h"

#include <QAbstractButton>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace long_data_paths {
namespace {

namespace fs = std::filesystem;

using testsupport::Lines;

const std::vector<std::string> kDone{"0"};

// One point on the demo map.
const char* const kPointFile =
    "Trovimapper Point File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
    "0,16777215,3,8,1,1,\r\n  45.4321520, -29.6641990,   0,A,,,,0.0\r\n";

struct LongDataPaths : testsupport::ProgramInterfaceClientTest {
    void SetUp() override
    {
        ProgramInterfaceClientTest::SetUp();
        // Folders of 60 letters each, the path over 300 characters: a cut at 128 ends inside
        // one of them, where a save under the cut name would leave a file of its own.
        deep = Path("Maps");
        for (char letter = 'a'; deep.size() < 300; ++letter) deep += "/" + std::string(60, letter);
        fs::create_directories(deep);
        one = deep + "/one.plt";
        two = deep + "/two.plt";
        points = deep + "/points.pnt";
        fs::copy_file(Path("demo/demo.plt"), one);
        fs::copy_file(Path("demo/demo.plt"), two);
        testsupport::WriteBytes(points, kPointFile);
    }

    // Every file and folder under the program folder, which holds the user's home too.
    std::set<std::string> Tree() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path().toStdString()))
            names.insert(entry.path().string());
        return names;
    }

    // The file is gone, so that only a save under its whole name brings it back.
    void ExpectWrittenAgain(const std::string& path, const std::function<void()>& save)
    {
        const std::set<std::string> before = Tree();
        const std::size_t lines = Lines(path).size();
        fs::remove(path);
        save();
        EXPECT_EQ(Lines(path).size(), lines) << testing::PrintToString(dialogs.Texts());
        EXPECT_EQ(Tree(), before);
    }

    std::string deep, one, two, points;
};

TEST_F(LongDataPaths, TracksAreSavedUnderTheirWholeNames)
{
    ASSERT_GT(one.size(), 300u);
    ASSERT_EQ(Command(120, "1\t" + one), kDone);
    ASSERT_EQ(Command(120, "2\t" + two), kDone);
    EXPECT_EQ(data::TrackTable[1].TrackFile, one);
    EXPECT_EQ(data::TrackTable[2].TrackFile, two);

    {
        SCOPED_TRACE("the Track button");
        ASSERT_EQ(Command(72, "1\t0"), kDone);
        ExpectWrittenAgain(one, [&] { form->Button("TrackFileButton")->click(); });
    }
    {
        SCOPED_TRACE("code 121 without a name: nothing to write");
        const std::set<std::string> before = Tree();
        EXPECT_EQ(Command(121, "1\t"), kDone);
        EXPECT_EQ(Tree(), before);
    }
    {
        SCOPED_TRACE("Clear All Tracks with both tracks changed, Yes to each question");
        ASSERT_EQ(Command(72, "1\t0"), kDone);
        ASSERT_EQ(Command(72, "2\t0"), kDone);
        const std::set<std::string> before = Tree();
        fs::remove(one);
        fs::remove(two);
        dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::Yes, platform::ModalResult::Yes};
        ASSERT_TRUE(core::RunCommand("ClearPlotTrail1Click"));
        EXPECT_EQ(dialogs.messageAnswers.size(), 0u) << testing::PrintToString(dialogs.Texts());
        EXPECT_EQ(data::TrackTable[1].PointCount + data::TrackTable[2].PointCount, 0);
        EXPECT_EQ(Lines(one).size(), Lines(Path("demo/demo.plt")).size());
        EXPECT_EQ(Lines(two).size(), Lines(Path("demo/demo.plt")).size());
        EXPECT_EQ(Tree(), before);
    }
    {
        SCOPED_TRACE("the save prompt before a changed track is replaced");
        ASSERT_EQ(Command(120, "1\t" + one), kDone);
        ASSERT_EQ(Command(72, "1\t0"), kDone);
        ExpectWrittenAgain(one, [&] {
            dialogs.messageAnswers = {platform::ModalResult::Yes};
            dialogs.AcceptFile(two);
            ASSERT_TRUE(core::RunCommand("LoadPlotFile1Click"));
            EXPECT_EQ(data::TrackTable[1].TrackFile, two);
        });
    }
}

TEST_F(LongDataPaths, APointSetsSavePromptOffersItsWholeName)
{
    ASSERT_EQ(Command(130, "1\t" + points), kDone);
    EXPECT_EQ(data::PointSetTable[1].SetFile, points);
    ASSERT_EQ(Command(73, "0"), kDone);
    ExpectWrittenAgain(points, [&] {
        // The user takes the name the dialog offers.
        dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::Yes};
        dialogs.AcceptFile(points);
        ASSERT_TRUE(core::RunCommand("ClearPointsfromMap1Click"));
        ASSERT_FALSE(dialogs.presetNames.empty()) << testing::PrintToString(dialogs.Texts());
        EXPECT_EQ(dialogs.presetNames.back(), points);
    });
}

}  // namespace
}  // namespace long_data_paths
