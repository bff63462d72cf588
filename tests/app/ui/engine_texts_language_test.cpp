// Texts that the engine makes and the windows only show, which no walk of the windows
// reaches, come out in the language (the made-up one of testsupport::PseudoLanguage): the
// overview image question of a RIK map being opened, the PCX5 track reader's "No track
// points found", the replay read-out's units, the leg labels' "Tr" / "Mg", the settings
// file that cannot be written and the file that cannot be copied.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "data/map_opening.h"
#include "data/track_store.h"
#include "mapmaking/ui/folder_edit.h"
#include "mapmaking/ui/map_set_import_window.h"
#include "mapview/distance_tool.h"
#include "navigation/moving_map_seams.h"
#include "navigation/program_interface_commands.h"
#include "navigation/ui/navigation_overlays.h"
#include "navigation/ui/track_replay_window.h"
#include "platform/cp1252.h"
#include "platform/profile_file.h"
#include "platform/ui/qt_text.h"
#include "tests/support/fake_rik_engine.h"
#include "tests/support/program_fixture.h"
#include "tests/support/pseudo_translation.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

// The text as the made-up language gives it, in the program's code page.
std::string Pseudo(const char* english) { return platform::FromQString(testsupport::PseudoTranslated(english)); }

// The sentence with its place filled, as the program fills it after translating.
std::string Pseudo(const char* english, const std::string& value)
{
    std::string text = Pseudo(english);
    text.replace(text.find("%1"), 2, value);
    return text;
}

class EngineTextsInTheLanguage : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        language.emplace();
    }
    void TearDown() override
    {
        language.reset();
        DemoMapTest::TearDown();
    }
    std::optional<testsupport::PseudoLanguage> language;
};

TEST_F(EngineTextsInTheLanguage, OverviewQuestionOfARikMapBeingOpened)
{
    testsupport::FakeRikEngine engine;
    const fs::path source = Path("cd"), maps = Path("maps");
    fs::create_directories(source);
    testsupport::WriteFakeRikFile((source / "area.rik").string(), 2.5, 50000, 6100000, 1300000, 6199999, 1399999);
    dialogs.messageAnswers.assign(2, platform::ModalResult::Ok);
    OnNext<mapmaking::TfmMapSetImport>([&](mapmaking::TfmMapSetImport& window) {
        window.QVpath->SetText(source.string());
        window.MapPath->SetText(maps.string());
        window.bImport->click();
        window.bClose->click();
    });
    form->Item("SwedenRIKMaps1")->trigger();
    const fs::path map = maps / "area (50000).map";
    ASSERT_TRUE(fs::exists(map));

    dialogs.asked.clear();
    dialogs.messageAnswers = {platform::ModalResult::No};  // not now
    ASSERT_EQ(data::OpenMap(map.string()), data::MapOpened);
    const std::string question = Pseudo("The Image for \"MapView\" needs to be created") + "\n\n" +
                                 Pseudo("This will take considerable time.") + "\n\n" +
                                 Pseudo("Do you want to create it now?");
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{question});
}

TEST_F(EngineTextsInTheLanguage, Pcx5TrackWithoutPoints)
{
    const std::string path = Path("empty.trk");
    std::ofstream(path, std::ios::binary) << "U  LAT LON DEG\r\n";
    dialogs.AcceptFile(path);
    ASSERT_TRUE(core::RunCommand("GetTrackfromGRMFile1Click"));
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back(), Pseudo("No track points found") + ": " + platform::PathInMessage(path));
}

// The replay window's distance read-out in each distance unit.
TEST_F(EngineTextsInTheLanguage, ReplayDistanceReadOut)
{
    data::ClearTrack(1, false);
    data::AddTrackPoint(1, 1, 45000.0, 0, -29.5, 45.3);
    data::AddTrackPoint(1, 0, 45000.1, 0, -29.5, 45.31);  // 1.11 km on
    data::TrackTable[1].PointCount = 2;
    ASSERT_TRUE(core::RunCommand("TrackReplayControl1Click"));
    auto* replay = dynamic_cast<navigation::TfmTrackReplay*>(core::FindForm("fmTrackReplay"));
    ASSERT_NE(replay, nullptr);
    const std::pair<const char*, const char*> units[] = {
        {"Kilometers", "Km"}, {"Miles", "Miles"}, {"Nautical Miles", "nm"}};
    for (const auto& [unit, shown] : units) {
        SCOPED_TRACE(unit);
        core::TheSettings().DistanceUnit = unit;
        replay->spTrackNo->setValue(2);
        replay->spTrackNo->setValue(1);  // from the head of the track
        replay->bStart->click();
        for (int i = 0; i < 2; ++i) replay->Timer1Timer();
        const std::string text = platform::FromQString(replay->cDistance->text());
        const std::string tail = " " + Pseudo(shown);
        EXPECT_TRUE(text.size() > tail.size() && text.ends_with(tail)) << text;
        if (replay->bStart->isChecked()) replay->bStart->click();
    }
    data::ClearTrack(1, false);
}

// The labels of a distance tool line and of a route leg on the map, with true bearings and
// with magnetic ones.
TEST_F(EngineTextsInTheLanguage, LegLabelsNameTheirBearing)
{
    for (const char* bearing : {"True", "Magnetic"}) {
        SCOPED_TRACE(bearing);
        core::TheSettings().BearingUnit = bearing == std::string("True") ? core::ResourceString("True") : bearing;
        const std::string unit = " " + Pseudo(bearing == std::string("True") ? "Tr" : "Mg") + " ";
        for (const std::string& label :
             {mapview::DistanceLabelText({45.3, -29.5}, {45.31, -29.5}), navigation::LegLabelText(45.3, -29.5, 45.31, -29.5)})
            EXPECT_TRUE(label.ends_with(unit)) << label;
    }
}

// A settings file that cannot be written, met by a command of the program interface (the
// tool bar hidden), and a file that cannot be copied.
TEST_F(EngineTextsInTheLanguage, FilesThatCannotBeWrittenOrCopied)
{
    navigation::ProgramInterface().SendApiReply = [](int, const std::string&) {};
    const QString settings = QString::fromStdString(core::SettingsFilePath());
    const QFile::Permissions permissions = QFile::permissions(settings);
    ASSERT_TRUE(QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    navigation::RunApiCommand(10, "");
    QFile::setPermissions(settings, permissions);
    navigation::ProgramInterface().SendApiReply = nullptr;
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back(),
              Pseudo("Unable to write to %1", platform::PathInMessage(core::SettingsFilePath())));

    const std::string missing = Path("missing.bmp");
    try {
        core::CopyFileLZ(missing, Path("copy.bmp"));
        ADD_FAILURE() << "a missing file was copied";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), Pseudo("Error while copying file %1", platform::PathInMessage(missing)));
    }
}

}  // namespace
