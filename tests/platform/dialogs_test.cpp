// File dialog settings and the scripted dialog service.
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>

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
