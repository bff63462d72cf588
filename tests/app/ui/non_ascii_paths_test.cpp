// File names with letters beyond ASCII, through the program: every program test already
// runs in a program folder so named (program_fixture.h); here the user's own map, waypoint
// and track files are named so too, and a map file names its image and attached files in
// the code page, as the maps of the Windows program do.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "platform/program_folder.h"
#include "platform/ui/qt_dialogs.h"
#include "tests/support/event_waits.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::Lines;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

std::size_t WaypointCount()
{
    std::size_t n = 0;
    for (int i = 1; i <= data::WaypointSlots; ++i) n += data::IsUsedSlot(data::WaypointTable[std::size_t(i)]);
    return n;
}

class NonAsciiPaths : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        folder = Path("Карты ø");
        std::filesystem::create_directories(folder);
        // The image and an attached file named in the code page inside the map file (é and ø
        // as single bytes), under their UTF-8 names on the disk.
        std::string map = ReadBytes(Path("demo/demo.map"));
        map.replace(map.find("\r\ndemo.png\r\n"), 12, "\r\ncaf\xE9 \xF8.png\r\n");
        map.replace(map.find("TF,demo.wpt"), 11, "TF,caf\xE9.wpt");
        mapFile = folder + "/Карта é.map";
        WriteBytes(mapFile, map);
        std::filesystem::copy_file(Path("demo/demo.png"), folder + "/café ø.png");
        std::filesystem::copy_file(Path("demo/demo.wpt"), folder + "/café.wpt");
        for (const char* name : {"demo.rte", "demo.plt"})
            std::filesystem::copy_file(Path(std::string("demo/") + name), folder + "/" + name);
    }

    void OpenFromFileMenu(const std::string& path)
    {
        dialogs.AcceptFile(path);
        ASSERT_TRUE(core::RunCommand("LoadMapClick"));
        ASSERT_TRUE(core::TheMapSession().MapLoaded) << testing::PrintToString(dialogs.Texts());
        ASSERT_EQ(core::TheMapSession().MapFileName, path) << testing::PrintToString(dialogs.Texts());
    }

    std::string folder, mapFile;
};

TEST_F(NonAsciiPaths, MapWaypointAndTrackFilesOpenSaveAndReopenUnderTheirNames)
{
    // The program keeps its settings in its folder, whose name is not plain ASCII either.
    EXPECT_EQ(core::SettingsFilePath().rfind(platform::ExecutableFolder() + "/", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(core::SettingsFilePath()));

    OpenFromFileMenu(mapFile);
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 1200);
    EXPECT_EQ(core::TheMapSession().MapImageHeight, 900);
    EXPECT_EQ(core::TheMapSession().MapImageFileName, folder + "/café ø.png");
    EXPECT_EQ(WaypointCount(), 5u) << "the attached waypoint file named in the code page";
    EXPECT_EQ(data::MapTrackTable[1].PointCount, 120);
    EXPECT_EQ(dialogs.asked.size(), 1u) << testing::PrintToString(dialogs.Texts());

    const std::string waypoints = folder + "/Точки é.wpt";
    dialogs.AcceptFile(waypoints);
    ASSERT_TRUE(core::RunCommand("SaveWayPoints1Click"));
    EXPECT_EQ(core::TheMapSession().WaypointFileName, waypoints);
    // A track read from one such name and saved under another.
    std::filesystem::copy_file(folder + "/demo.plt", folder + "/Трек ø.plt");
    dialogs.AcceptFile(folder + "/Трек ø.plt");
    ASSERT_TRUE(core::RunCommand("LoadPlotFile1Click"));
    ASSERT_EQ(data::TrackTable[1].PointCount, 120) << testing::PrintToString(dialogs.Texts());
    const std::string track = folder + "/Трек é.plt";
    dialogs.AcceptFile(track);
    ASSERT_TRUE(core::RunCommand("SavePlotFile1Click"));
    const std::string copy = folder + "/Копия é.map";
    dialogs.AcceptFile(copy);
    ASSERT_TRUE(core::RunCommand("SaveMap1Click"));
    EXPECT_EQ(dialogs.asked.size(), 5u) << testing::PrintToString(dialogs.Texts());

    // Each under its own name; the map names its attached file in the code page, where each
    // letter has its byte, and its image (in a Cyrillic folder) in UTF-8, so it is not lost.
    ASSERT_EQ(Lines(waypoints).size(), 4u + 5u);
    EXPECT_EQ(Lines(track).size(), Lines(folder + "/demo.plt").size());
    const std::vector<std::string> saved = Lines(copy);
    ASSERT_GT(saved.size(), 3u);
    EXPECT_EQ(saved[2], folder + "/café ø.png");
    EXPECT_NE(std::find(saved.begin(), saved.end(), "TF,caf\xE9.wpt"), saved.end());

    // Read back: the waypoints from their file, and the saved map with its image.
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    ASSERT_TRUE(core::RunCommand("ClearWaypoints1Click"));
    ASSERT_EQ(WaypointCount(), 0u) << testing::PrintToString(dialogs.Texts());
    dialogs.AcceptFile(waypoints);
    ASSERT_TRUE(core::RunCommand("LoadWayPoints1Click"));
    EXPECT_EQ(WaypointCount(), 5u) << testing::PrintToString(dialogs.Texts());
    OpenFromFileMenu(copy);
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 1200);

    // The recent-files list shows the map by its name and reopens it.
    OpenFromFileMenu(Path("demo/demo.map"));
    emit form->LoadMenu->aboutToShow();
    QAction* recent = form->Item("OpenRecentMaps1");
    ASSERT_TRUE(recent && recent->menu());
    QAction* shown = nullptr;
    for (QAction* a : recent->menu()->actions())
        if (a->text() == QString::fromUtf8(mapFile.c_str())) shown = a;
    ASSERT_NE(shown, nullptr) << "the recent list names the map as the file system does";
    shown->trigger();
    ASSERT_TRUE(core::TheMapSession().MapLoaded);
    EXPECT_EQ(core::TheMapSession().MapFileName, mapFile);
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 1200);
}

// An image whose code-page bytes also parse as UTF-8 ("CAFÉ–1" is C9 96 there): the map of
// the Windows program names it so and opens; saved, the map names it in UTF-8, and the saved
// map opens with its image again.
TEST_F(NonAsciiPaths, AnImageWhoseCodePageBytesParseAsUtf8IsFoundAfterSaving)
{
    std::string map = ReadBytes(Path("demo/demo.map"));
    map.replace(map.find("\r\ndemo.png\r\n"), 12,
                "\r\nCAF\xC9\x96"
                "1.png\r\n");
    const std::string windowsMap = folder + "/windows.map";
    WriteBytes(windowsMap, map);
    std::filesystem::copy_file(Path("demo/demo.png"), folder + "/CAFÉ–1.png");
    std::filesystem::copy_file(Path("demo/demo.wpt"), folder + "/demo.wpt");

    OpenFromFileMenu(windowsMap);
    EXPECT_EQ(core::TheMapSession().MapImageFileName, folder + "/CAFÉ–1.png");
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 1200);
    const std::string saved = folder + "/saved.map";
    dialogs.AcceptFile(saved);
    ASSERT_TRUE(core::RunCommand("SaveMap1Click"));
    ASSERT_GT(Lines(saved).size(), 3u);
    EXPECT_EQ(Lines(saved)[2], folder + "/CAFÉ–1.png");

    OpenFromFileMenu(Path("demo/demo.map"));
    const std::size_t asked = dialogs.asked.size();
    OpenFromFileMenu(saved);
    EXPECT_EQ(core::TheMapSession().MapImageFileName, folder + "/CAFÉ–1.png");
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 1200);
    EXPECT_EQ(dialogs.asked.size(), asked + 1) << "only the file dialog: " << testing::PrintToString(dialogs.Texts());
}

// With its folder on a network (the marker file), the program keeps its settings in the
// user's configuration folder, here named beyond ASCII too, and starts from it again.
TEST_F(NonAsciiPaths, SettingsMovedToTheUsersFolderAreKeptThere)
{
    OpenFromFileMenu(mapFile);
    const std::string config =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString();
    Restart([&] {
        WriteBytes(Path("OnNetwork.dat"), "");
        // The user there has turned the help's start pages off too: they would wait for a user.
        std::filesystem::create_directories(config);
        WriteBytes(config + "/trovim.ini", "[Help]\r\nShow Start=0\r\nGetting Started=0\r\n");
    });
    const std::string settings = core::SettingsFilePath();
    EXPECT_EQ(settings, config + "/trovim.ini");
    EXPECT_NE(settings.find("Карты"), std::string::npos) << settings;
    OpenFromFileMenu(mapFile);
    ASSERT_TRUE(form->close());  // as the user ends it: the recent list is kept
    Restart();
    EXPECT_EQ(core::SettingsFilePath(), settings);
    // The recent list read from there names the map as the file system does.
    emit form->LoadMenu->aboutToShow();
    QAction* recent = form->Item("OpenRecentMaps1");
    ASSERT_TRUE(recent && recent->menu());
    QStringList shown;
    for (QAction* a : recent->menu()->actions()) shown << a->text();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(mapFile.c_str()))) << shown.join('|').toStdString();
}

// The image converter is started from the program's folder with the map's image, both
// named beyond ASCII: a stand-in that writes down how it was called.
TEST_F(NonAsciiPaths, TheImageConverterStartsWithTheImagesPath)
{
    OpenFromFileMenu(mapFile);
    const std::string log = folder + "/img2kvf log.txt";
    WriteBytes(Path("img2kvf"), "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + log + "'\n");
    std::filesystem::permissions(Path("img2kvf"), std::filesystem::perms::owner_all);
    dialogs.asked.clear();
    ASSERT_TRUE(core::RunCommand("RunImg2Kvfprogram1Click"));
    EXPECT_TRUE(dialogs.Texts().empty()) << testing::PrintToString(dialogs.Texts());
    // The stand-in runs as a process of its own: its line is whole once its line end is there.
    testsupport::ProcessUntil([&] { return ReadBytes(log).find('\n') != std::string::npos; });
    EXPECT_EQ(ReadBytes(log), "[/fn=" + folder + "/café ø.png]\n");
}

// The program's message boxes as the user sees them: each box's text is read off the real
// box, which is then closed (a question so answers Cancel); file dialogs are answered by the
// script.
class RealMessageBoxes final : public platform::DialogService {
public:
    explicit RealMessageBoxes(platform::ScriptedDialogs& script) : script_(script) { platform::InstallDialogs(this); }
    ~RealMessageBoxes() override { platform::InstallDialogs(&script_); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

    platform::ModalResult MessageDlg(const std::string& text, platform::MsgDlgType type, unsigned buttons,
                                     const std::string& caption) override
    {
        ReadNextBox();
        return qt_.MessageDlg(text, type, buttons, caption);
    }
    void ShowMessage(const std::string& text) override
    {
        ReadNextBox();
        qt_.ShowMessage(text);
    }
    platform::FileDialogAnswer RunFileDialog(const platform::FileDialog& dialog) override
    {
        return script_.RunFileDialog(dialog);
    }
    bool SelectFolder(const std::string& title, std::string& folder) override
    {
        return script_.SelectFolder(title, folder);
    }
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override
    {
        return script_.InputQuery(caption, prompt, value);
    }

    std::vector<QString> shown;

private:
    void ReadNextBox()
    {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown.push_back(box->text());
            box->reject();
        });
    }

    platform::ScriptedDialogs& script_;
    platform::QtDialogs qt_;
};

// Message boxes name a file in its letters, also those the code page lacks: a save into a
// folder that is not there, and the question before the track log file is removed.
TEST_F(NonAsciiPaths, MessageBoxesNameFilesInTheirLetters)
{
    for (const std::string& home : {folder + "/hôme ø", folder + "/дом é"}) {
        SCOPED_TRACE(home);
        RealMessageBoxes boxes(dialogs);
        const std::string waypoints = home + "/missing/w.wpt";
        dialogs.AcceptFile(waypoints);
        ASSERT_TRUE(core::RunCommand("SaveWayPoints1Click"));

        const std::string trackLog = home + "/track log.plt";
        core::TheProgramFiles().AutoTrackLogFileName = trackLog;
        std::filesystem::create_directories(home);
        WriteBytes(trackLog, "kept");
        ASSERT_TRUE(core::RunCommand("ClearTrackLogFile1Click"));
        EXPECT_EQ(ReadBytes(trackLog), "kept");

        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_TRUE(boxes.shown[0].startsWith("Cannot create file " + QString::fromStdString(waypoints) + ": "))
            << boxes.shown[0].toStdString();
        EXPECT_TRUE(boxes.shown[1].endsWith("\r\n\r\n" + QString::fromStdString(trackLog)))
            << boxes.shown[1].toStdString();
    }
}

}  // namespace
