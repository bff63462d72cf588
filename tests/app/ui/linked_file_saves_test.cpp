// Saves of files that have more than one name, as a client and the menu make them: a save
// through a symbolic link writes the file it leads to and keeps the link; a save of a file
// with several names that fails and leaves it damaged keeps the new text and leaves the
// track unsaved, so that the close asks.
#include "core/globals.h"
#include "data/map_file.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "platform/cp1252.h"
#include "platform/system_reason.h"
#include "tests/support/no_room_to_overwrite.h"
#include "tests/support/program_interface_client.h"

#include <QAction>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

using LinkedFileSaves = testsupport::ProgramInterfaceClientTest;
const std::vector<std::string> kDone{"0"}, kFailed{};

TEST_F(LinkedFileSaves, AMapAndATrackSavedThroughASymbolicLinkWriteWhereItLeads)
{
    const fs::path links = Path("links"), map = Path("demo/demo.map"), track = Path("demo/demo.plt");
    fs::create_directories(links);
    // The map's image and attached files are looked for beside the name it is opened by.
    for (const fs::directory_entry& file : fs::directory_iterator(Path("demo")))
        fs::create_symlink("../demo" / file.path().filename(),
                           links / (file.path().extension() == ".map" ? fs::path("l.map") : file.path().filename()));
    fs::create_symlink(track, links / "t.plt");
    const std::string oldMap = FileText(map);

    // The client opens the map through the link, changes it and saves it there.
    ASSERT_EQ(Command(101, (links / "l.map").string()), kDone);
    ++data::MapFile().MapOpenX;
    ASSERT_EQ(Command(102, (links / "l.map").string()), kDone);
    EXPECT_TRUE(dialogs.asked.empty()) << dialogs.Texts().back();
    EXPECT_TRUE(fs::is_symlink(links / "l.map"));
    EXPECT_EQ(FileText(map), data::FormatMapFile());
    EXPECT_NE(FileText(map), oldMap);

    // The menu's Save Map File, its box answered with the link.
    ++data::MapFile().MapOpenX;
    dialogs.AcceptFile((links / "l.map").string());
    form->Item("SaveMap1")->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Save Map File");
    EXPECT_TRUE(fs::is_symlink(links / "l.map"));
    EXPECT_EQ(FileText(map), data::FormatMapFile());

    // A track saved through a link that names its target whole: the target holds what a
    // save of the track to a file of its own holds.
    ASSERT_TRUE(data::ReadTrackFile(1, track.string(), false));
    data::TrackTable[1].TrackWidth += 1;
    ASSERT_EQ(Command(121, "1\t" + (links / "t.plt").string()), kDone);
    EXPECT_TRUE(fs::is_symlink(links / "t.plt"));
    ASSERT_TRUE(data::WriteTrackFile(1, Path("own.plt")));
    EXPECT_EQ(FileText(track), FileText(Path("own.plt")));
    // No temporary is left beside the links or their files.
    EXPECT_EQ(std::distance(fs::directory_iterator(links), fs::directory_iterator()),
              std::distance(fs::directory_iterator(Path("demo")), fs::directory_iterator()) + 1);
}

// A track file with two names on a full copy-on-write disk: the save fails part way and its
// old text cannot go back either. The box says the file may be damaged and where the whole
// new text is, the client hears of the failure, and the track counts as unsaved: the close
// asks, and a save with room writes the text that was kept.
TEST_F(LinkedFileSaves, ASaveThatLeavesATrackFileDamagedKeepsItsTextAndTheTrackUnsaved)
{
    core::TheSettings().AskBeforeQuitting = false;
    const fs::path track = Path("demo/demo.plt"), other = Path("demo/twin.plt");
    fs::create_hard_link(track, other);
    ASSERT_TRUE(data::ReadTrackFile(1, track.string(), false));
    ASSERT_TRUE(data::TrackTable[1].TrackSaved);
    data::TrackTable[1].TrackWidth += 1;  // the text saved differs from the file's, near its start
    const std::string old = FileText(track);
    ASSERT_GT(old.size(), 1000u);
    std::set<fs::path> before(fs::directory_iterator(Path("demo")), fs::directory_iterator());

    {
        testsupport::NoRoomToOverwrite noRoom(1000);
        EXPECT_EQ(Command(121, "1\t" + other.string()), kFailed);
    }
    std::set<fs::path> after(fs::directory_iterator(Path("demo")), fs::directory_iterator());
    for (const fs::path& file : before) after.erase(file);
    ASSERT_EQ(after.size(), 1u);
    const fs::path kept = *after.begin();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Cannot write file " + platform::PathInMessage(other.string()) + ": " +
                                         platform::SystemReason(ENOSPC) +
                                         "\r\nThe file may be damaged. Its whole new text is in " +
                                         platform::PathInMessage(kept.string()));
    EXPECT_NE(FileText(track), old);
    EXPECT_TRUE(fs::equivalent(track, other));
    EXPECT_FALSE(data::TrackTable[1].TrackSaved);

    dialogs.asked.clear();
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    EXPECT_FALSE(form->close());
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text.rfind("The Track Loaded into Track 1 has changes which have not been Saved", 0), 0u)
        << dialogs.asked[0].text;

    const std::string text = FileText(kept);
    ASSERT_EQ(Command(121, "1\t" + other.string()), kDone);
    EXPECT_EQ(FileText(track), text);
    EXPECT_TRUE(fs::equivalent(track, other));
    EXPECT_TRUE(data::TrackTable[1].TrackSaved);
}

}  // namespace
