// The help launcher and help windows against the program's own help pages.
#include "core/ui/help.h"

#include "core/settings_store.h"
#include "platform/ui/help_browser.h"
#include "tests/support/settings_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QRegularExpression>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace core;

// The pages checked are those of the source tree. TROVIM_SOURCE_DIR has to be a string literal,
// because it is joined to the path by literal concatenation.
const QString kHelpFolder = QStringLiteral(TROVIM_SOURCE_DIR "/resources/help/trovimapper");

// Puts the program folder over the real help pages, so that topics open as they do for a user,
// while the base fixture supplies a settings folder for each test to write in.
class HelpTest : public SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        core::Help().ViewerWaitMilliseconds = 2000;
        // The program folder holds the help folder; the settings stay in the test's folder.
        platform::SetExecutableFolder(TROVIM_SOURCE_DIR "/resources/help");
    }
    void TearDown() override
    {
        SettingsFolderTest::TearDown();
    }
    // Runs action on every modal window that opens while body runs, then closes it.
    int AnswerModals(const std::function<void()>& body, const std::function<void(QDialog*)>& action = {})
    {
        // The body blocks inside a modal dialog's own event loop, and the timer fires from that
        // loop, which is how a dialog gets closed while the call that opened it is still running.
        // The result counts the dialogs closed this way, and is 0 when the body opens none.
        int shown = 0;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++shown;
                // The action comes before done(), so that what it clicks is already in place when
                // the dialog ends and its caller looks at the result.
                if (action) action(dialog);
                dialog->done(QDialog::Accepted);
            }
        });
        timer.start();
        body();
        return shown;
    }
};

TEST_F(HelpTest, TopicOpensThePageOfTheHelpFolder)
{
    core::ShowHelpTopic("", "griddisplay.html", "", false);
    ASSERT_TRUE(platform::HelpWindowPane());
    EXPECT_EQ(QString::fromStdString(platform::HelpWindowPane()->PageFile()), kHelpFolder + "/griddisplay.html");
    core::ShowHelpTopic("h", "config.html", "#gps", true);
    // The anchor is passed with its "#", but the fragment of the page's address comes without it.
    EXPECT_EQ(platform::HelpWindowPane()->source().fragment(), "gps");
    // Two topics were shown, yet one window is closed: the second topic went into the window of
    // the first. The next call finds nothing left to close.
    EXPECT_EQ(core::CloseAllHtmlHelp(), 1);
    EXPECT_EQ(core::CloseAllHtmlHelp(), 0);
}

TEST_F(HelpTest, MissingHelpFolderWarnsOncePerRunUnlessSwitchedOff)
{
    // No help folder goes with this name, so both topics below lack their page and only the first
    // of them may warn.
    core::TheProgramFiles().HelpFileName = "nohelp.chm";
    const int shown = AnswerModals([] {
        core::ShowHelpTopic("h", "contents.html", "", true);
        core::ShowHelpTopic("", "faq.html", "", true);
    });
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(platform::HelpWindowPane());

    // Forgets that the warning was already given. Without this the 0 expected below would come
    // from the once-per-run rule and prove nothing about the setting.
    core::ResetHelpState();
    core::WriteIniString("Help", "Show HTML Message", "0");
    EXPECT_EQ(AnswerModals([] { core::ShowHelpTopic("h", "contents.html", "", true); }), 0);

    // Ticking and unticking the warning's box leaves the key at 1.
    core::ResetHelpState();
    // The key is still 0 from the step above, which would keep the warning, and so its box, from
    // opening.
    core::WriteIniString("Help", "Show HTML Message", "1");
    AnswerModals([] { core::ShowHelpTopic("h", "contents.html", "", true); },
                 [](QDialog* d) {
                     auto* box = d->findChild<QCheckBox*>();
                     box->click();
                     box->click();
                 });
    // The empty default tells a key that was kept at 1 from one that was removed.
    EXPECT_EQ(core::ReadIniString("Help", "Show HTML Message", ""), "1");
}

TEST_F(HelpTest, StartPagesFollowTheirHelpKeysAndTheBoxSwitchesThemOff)
{
    struct Case {
        const char* kind;
        const char* key;
    } cases[] = {{"start", "Show Start"}, {"getstart", "Getting Started"}};
    // For each kind the first call opens a dialog whose box is clicked once, which has to store 0
    // under that kind's own key; the second call then has to open nothing.
    for (const Case& c : cases) {
        const int shown = AnswerModals([&] { core::ShowHelpTopic(c.kind, "getstart.html", "", false); },
                                       [](QDialog* d) { d->findChild<QCheckBox*>()->click(); });
        EXPECT_EQ(shown, 1) << c.kind;
        EXPECT_EQ(core::ReadIniString("Help", c.key, ""), "0") << c.kind;
        EXPECT_EQ(AnswerModals([&] { core::ShowHelpTopic(c.kind, "getstart.html", "", false); }), 0) << c.kind;
    }
    // "startup" needs startup.html beside the program.
    platform::SetExecutableFolder(folder);
    // The test's folder holds no startup.html, so no dialog opens.
    EXPECT_EQ(AnswerModals([] { core::ShowHelpTopic("startup", "startup.html", "", false); }), 0);
}

TEST_F(HelpTest, EveryTopicHasAPageAndEveryLinkResolves)
{
    const char* topics[] = {
        "AreaCalc", "CFSfind", "ChangeMapImage", "Garmin_SymbolSet_Creator", "Maptech_Import", "QMBfind",
        "bsbmaps", "calibrating_wp", "conduse", "config", "contents", "creating_maps", "datumshift", "demodata",
        "display_datum", "drgmaps", "e00_file_import", "ecw_import", "editpos", "event_list", "event_properties",
        "faq", "findmap", "getstart", "griddisplay", "history", "importing_esri_shape_files", "index_map", "kivmc",
        "kivmc_configuration", "map_comment_list", "map_comment_properties", "map_feature_list",
        "map_feature_properties", "mftimport", "moving_map_control", "multitrack", "name_search", "navigation",
        "nearest_waypoint", "nmea_simulator", "point_list", "point_properties", "point_set_properties", "points",
        "printing_maps", "projectwp", "qvimport", "range_rings", "rik_map_import", "rik_map_support",
        "route_editor", "route_properties", "shape_file_options", "startup", "track_control", "track_filter",
        "track_list", "track_move_control", "track_point_properties", "track_profile", "track_properties",
        "track_replay", "track_time", "user_toolbar", "vazoradu", "waypoint_properties", "wpAttachments", "wpdist",
        "wplist"};
    const QDir dir(kHelpFolder);
    for (const char* topic : topics) EXPECT_TRUE(dir.exists(QString(topic) + ".html")) << topic;

    // Group 1 is the page and group 3 the anchor without its "#": href="config.html#gps" gives
    // "config.html" and "gps". Only double-quoted links are matched.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)(#([^\"]*))?\""));
    for (const QString& name : dir.entryList({QStringLiteral("*.html")})) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // A link such as href="#gps" has an empty page part and points into the page it stands
            // on.
            const QString target = m.captured(1).isEmpty() ? name : m.captured(1);
            // Each target is looked up as a file in the help folder, so a link to a web address
            // would fail here as well.
            EXPECT_TRUE(dir.exists(target)) << name.toStdString() << " -> " << target.toStdString();
            if (!m.captured(3).isEmpty()) {
                QFile linked(dir.filePath(target));
                ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
                // An anchor counts only when written as name="..." in exactly the link's spelling;
                // an id attribute does not satisfy this check.
                EXPECT_TRUE(linked.readAll().contains(("name=\"" + m.captured(3) + "\"").toUtf8()))
                    << name.toStdString() << " -> " << m.captured(0).toStdString();
            }
        }
    }
    // The anchors the configuration window asks for.
    QFile config(dir.filePath("config.html"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QByteArray text = config.readAll();
    EXPECT_TRUE(text.contains("name=\"communication\""));
    EXPECT_TRUE(text.contains("name=\"gps\""));
}

// The help is copied to sticks and shares whose names ignore case: there two pages whose
// names differ only by case would be one file.
TEST(HelpFolder, NoTwoNamesDifferOnlyByCase)
{
    std::map<std::string, std::string> seen;  // folder and lower-case name -> the name
    // The walk yields folders as well as files, so two folders whose names differ only by case are
    // caught too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TROVIM_SOURCE_DIR "/resources/help")) {
        const std::string name = entry.path().filename().string();
        const std::string key =
            entry.path().parent_path().string() + "/" + QString::fromStdString(name).toLower().toStdString();
        // emplace leaves an existing entry alone and returns it. With faq.html seen first,
        // FAQ.html in the same folder gets the same key, added is false, and the message can name
        // both.
        const auto [it, added] = seen.emplace(key, name);
        EXPECT_TRUE(added) << entry.path().parent_path().string() << ": " << it->second << " and " << name;
    }
}

TEST_F(HelpTest, CompanionViewerIsStartedWithKindTopicAndAnchor)
{
    // A stand-in viewer that writes its arguments, one per line, to viewer.log, in a program
    // folder named beyond ASCII.
    const std::string program = folder + "/prog \xC3\xA9 \xD0\xB4";
    std::filesystem::create_directories(program);
    const std::string viewer = program + "/kivhelp2";
    // The stream is a temporary, so the script is written and closed by the end of the statement,
    // before anything runs it. It appends to the log, which therefore gathers the arguments of all
    // the calls below, and the brackets make an empty argument visible.
    std::ofstream(viewer, std::ios::binary)
        << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done >> \"" + folder + "/viewer.log\"\n";
    // A newly written file is not executable, and the viewer could not be started without this.
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    platform::SetExecutableFolder(program);
    std::ofstream(program + "/startup.html", std::ios::binary) << "<p>news</p>";

    core::ShowHelpTopic("start", "conduse.html", "", false);        // waits for the viewer
    core::ShowHelpTopic("startup1", "startup.html", "#top", false);  // always, as "startup"
    core::ShowHelpTopic("hrik", "rik_map_support.html", "", false);  // nothing with the viewer
    // Each started viewer gets three arguments, an empty anchor included as "[]". The kind
    // startup1 arrives as startup, and the hrik call leaves no lines.
    EXPECT_EQ(ReadFile(folder + "/viewer.log"), "[start]\n[conduse.html]\n[]\n[startup]\n[startup.html]\n[#top]\n");
    // With a companion viewer present, the program's own help window stays closed.
    EXPECT_FALSE(platform::HelpWindowPane());
}

}  // namespace
