// File dialog settings and the scripted dialog service.
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace platform;

TEST(FileDialog, InitialDirDropsOneTrailingSeparatorButKeepsDriveRoots)
{
    struct Case { const char* in; const char* stored; } cases[] = {
        {"C:\\Data\\", "C:\\Data"}, {"C:\\", "C:\\"}, {"/home/u/", "/home/u"}, {"/", "/"}, {"", ""},
    };
    for (const auto& c : cases) {
        FileDialog d;
        d.SetInitialDir(c.in);
        EXPECT_EQ(d.InitialDir(), c.stored) << c.in;
    }
}

TEST(FileDialog, CancelKeepsFilterIndexAndChosenFilesEmpty)
{
    ScriptedDialogs script;
    FileDialog d;
    d.FilterIndex = 2;
    d.FileName = "old.plt";
    script.CancelFile();
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.FilterIndex, 2);
    EXPECT_EQ(d.FileName, "old.plt");
    EXPECT_TRUE(d.ChosenFiles.empty());
}

TEST(FileDialog, MultiSelectionGivesAllNamesAndTheFirstAsFileName)
{
    ScriptedDialogs script;
    script.fileAnswers.push_back({true, {"/d/a.plt", "/d/b.plt", "/d/c.plt"}, 1});
    FileDialog d;
    d.Options |= ofAllowMultiSelect;
    d.Title = "Load Track File (Multi Select)";
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.ChosenFiles.size(), 3u);
    EXPECT_EQ(d.FileName, "/d/a.plt");
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].text, "Load Track File (Multi Select)");
}

TEST(Dialogs, WithoutAServiceQuestionsAreCancelled)
{
    EXPECT_EQ(MessageDlg("Save?", MsgDlgType::Confirmation, mbYesNoCancel), ModalResult::Cancel);
    EXPECT_EQ(MessageDlg("Save?", MsgDlgType::Confirmation, mbYesNo), ModalResult::No);
}

// A dialog starts in the folder of its preset file only where a dialog may start: not in
// a folder that is gone, nor in the settings folder; a cancelled dialog keeps the preset.
// The folder picker starts by the same rule and leaves the folder as it was on cancel.
TEST(FileDialog, StartsByTheRuleWhateverItsPresetFileNameHolds)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("dialogs_test_" + std::to_string(::getpid()));
    const std::string settings = (root / "settings").string(), home = (root / "home").string(),
                      own = (root / "own").string();
    for (const std::string& f : {settings, home, own}) fs::create_directories(f);
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    SetUserConfigFolder(settings);

    struct Case {
        std::string initialDir, fileName, start;
    } cases[] = {
        {own, "x.plt", own},
        {settings, "x.plt", home},
        {own, own + "/x.plt", own},
        {"", settings + "/x.plt", home},
        {own, settings + "/x.plt", own},
        {own, (root / "gone").string() + "/x.plt", own},
        {(root / "gone").string(), "", home},
    };
    for (const Case& c : cases) {
        ScriptedDialogs script;
        FileDialog d;
        d.SetInitialDir(c.initialDir);
        d.FileName = c.fileName;
        EXPECT_FALSE(d.Execute());
        EXPECT_EQ(script.startFolders, std::vector<std::string>{c.start}) << c.initialDir << " " << c.fileName;
        EXPECT_EQ(d.FileName, c.fileName);
    }

    ScriptedDialogs script;
    for (std::string folder : {settings, own, std::string()}) {
        const std::string before = folder;
        EXPECT_FALSE(SelectFolder("Folder", folder));
        EXPECT_EQ(folder, before);
    }
    script.folderAnswers.push_back(own);
    std::string folder = settings;
    EXPECT_TRUE(SelectFolder("Folder", folder));
    EXPECT_EQ(folder, own);
    EXPECT_EQ(script.startFolders, (std::vector<std::string>{home, own, home, home}));

    SetUserConfigFolder("");
    ::setenv("HOME", savedHome.c_str(), 1);
    fs::remove_all(root);
}

// While the program ends a message that only informs is given once, however often its
// failure comes back; a question is asked each time. Once nobody answers (the session ended
// by a signal) such a message goes to standard error instead of waiting for a click.
TEST(Dialogs, AtTheProgramsEndAMessageIsGivenOnceAndWithNobodyToAnswerGoesToStandardError)
{
    ScriptedDialogs script;
    const std::string settings = "Unable to write to /x/trovim.ini", vehicles = "Unable to write to /x/vehicles.dat";
    const auto fail = [&](const std::string& text) {
        ShowMessage(text);
        MessageDlg(text, MsgDlgType::Error, mbOK);
        MessageDlg("Quit anyway?", MsgDlgType::Confirmation, mbYesNo);
    };
    fail(settings);
    EXPECT_EQ(script.Texts(), (std::vector<std::string>{settings, settings, "Quit anyway?"}));

    script.asked.clear();
    BeginProgramEnd();
    fail(settings);
    fail(vehicles);
    fail(settings);
    EXPECT_EQ(script.Texts(), (std::vector<std::string>{settings, "Quit anyway?", vehicles, "Quit anyway?",
                                                        "Quit anyway?"}));

    script.asked.clear();
    SetNobodyAnswers(true);
    testing::internal::CaptureStderr();
    const std::string broken = "Unable to write to /x/caf\xe9.ini";  // the program's own code page
    fail(broken);
    fail(broken);
    fail(settings);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "trovim: Unable to write to /x/caf\xc3\xa9.ini\n");
    EXPECT_EQ(script.Texts(), (std::vector<std::string>(3, "Quit anyway?")));
}

// A message that only informs and is up already (its box waits for a click while its
// failure comes back, or another box is shown over it) is not shown again; a question is
// asked, and the message is shown again once its box is gone.
TEST(Dialogs, AMessageWhoseBoxIsUpIsNotShownAgain)
{
    ScriptedDialogs script;
    const std::string a = "Unable to write to /x/a.plt", b = "Unable to write to /x/b.plt";
    script.whileAsked.push_back([&] {
        MessageDlg(a, MsgDlgType::Error, mbOK);
        MessageDlg(b, MsgDlgType::Error, mbOK);
    });
    script.whileAsked.push_back([&] {
        ShowMessage(a);
        MessageDlg(b, MsgDlgType::Error, mbOK);
        MessageDlg("Go on?", MsgDlgType::Confirmation, mbYesNo);
    });
    MessageDlg(a, MsgDlgType::Error, mbOK);
    ShowMessage(a);
    EXPECT_EQ(script.Texts(), (std::vector<std::string>{a, b, "Go on?", a}));
}
