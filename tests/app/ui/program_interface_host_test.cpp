// The program interface commands reaching the main window: tool bar and show-tracks
// switches, and vehicle tracking with its window docked in the right-hand panel and the
// "MultiTrack" menu.
#include "app/ui/install_map_window.h"
#include "app/ui/form_catalogue.h"
#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "core/settings_store.h"
#include "navigation/moving_map_seams.h"
#include "navigation/program_interface_commands.h"
#include "navigation/ui/vehicle_window.h"
#include "navigation/vehicle_tracking.h"
#include "platform/profile_file.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTreeWidget>

namespace {

class ProgramInterfaceHost : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        navigation::ProgramInterface().SendApiReply = [this](int code, const std::string& text) {
            replies.push_back(std::to_string(code) + " " + text);
        };
    }
    void TearDown() override
    {
        navigation::ProgramInterface().SendApiReply = nullptr;
        ProgramTest::TearDown();
    }
    void Run(int code, const std::string& text = {}) { navigation::RunApiCommand(code, text); }

    std::vector<std::string> replies;
};

TEST_F(ProgramInterfaceHost, SwitchesReachTheMainWindow)
{
    // The show-tracks state reaches the menu item and both buttons, Track Control's too.
    form->Button("bShowTrackControl")->click();
    QWidget* trackControl = core::FindForm("fmTrackControl");
    ASSERT_TRUE(trackControl && trackControl->isVisible());
    auto* trackControlButton = trackControl->findChild<QAbstractButton*>("bTcShowTrack");
    ASSERT_NE(trackControlButton, nullptr);
    for (bool shown : {false, true, false}) {
        SCOPED_TRACE(shown);
        Run(shown ? 6001 : 6002);
        EXPECT_EQ(form->Item("MenuShowTrack")->isChecked(), shown);
        EXPECT_EQ(form->Button("bShowTrack")->isChecked(), shown);
        EXPECT_EQ(trackControlButton->isChecked(), shown);
    }
    replies.clear();
    Run(6002);
    Run(6001);
    Run(10);
    EXPECT_FALSE(core::TheSettings().ToolbarVisible);
    Run(11);
    EXPECT_TRUE(core::TheSettings().ToolbarVisible);
    EXPECT_EQ(replies, (std::vector<std::string>{"6002 0", "6001 0", "10 0", "11 0"}));
}

TEST_F(ProgramInterfaceHost, VehicleTrackingDocksItsWindowAndEndsByCommand)
{
    navigation::MultiTrackStateOf().LogVehiclesToFile = false;
    core::RunCommand("Start1Click");
    ASSERT_TRUE(navigation::MultiTrackStateOf().MultiTrackRunning);
    auto* window = dynamic_cast<navigation::TfmMultiTrack*>(core::FindForm("fmMultiTrack"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->parentWidget(), form->RightPanel);
    Run(503, "V1\tfirst\t\t50\t10");
    EXPECT_EQ(window->VehicleList->topLevelItemCount(), 1);

    Run(502);  // ends tracking and closes the window
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(navigation::MultiTrackStateOf().MultiTrackRunning);
    EXPECT_EQ(core::FindForm("fmMultiTrack"), nullptr);
    EXPECT_EQ(replies, (std::vector<std::string>{"503 0", "502 0"}));
}

// The window's Start/Stop button stops and starts tracking, its glyph following its caption.
TEST_F(ProgramInterfaceHost, VehicleWindowStartStopButtonShowsItsGlyph)
{
    navigation::MultiTrackStateOf().LogVehiclesToFile = false;
    core::RunCommand("Start1Click");
    auto* window = dynamic_cast<navigation::TfmMultiTrack*>(core::FindForm("fmMultiTrack"));
    ASSERT_TRUE(window);
    const auto glyph = [&](QStyle::StandardPixmap kind) {
        return window->style()->standardIcon(kind).pixmap(16).toImage();
    };
    const auto shown = [&] { return window->bStartStop->icon().pixmap(16).toImage(); };
    EXPECT_EQ(window->bStartStop->text(), "Stop");
    EXPECT_EQ(shown(), glyph(QStyle::SP_MediaStop));
    window->bStartStop->click();
    EXPECT_FALSE(navigation::MultiTrackStateOf().MultiTrackRunning);
    EXPECT_EQ(window->bStartStop->text(), "Start");
    EXPECT_EQ(shown(), glyph(QStyle::SP_MediaPlay));
    window->bStartStop->click();
    EXPECT_TRUE(navigation::MultiTrackStateOf().MultiTrackRunning);
    EXPECT_EQ(window->bStartStop->text(), "Stop");
    EXPECT_EQ(shown(), glyph(QStyle::SP_MediaStop));
    navigation::EndMultiTrack();
}

// A deleted active vehicle leaves no vehicle followed: the next new vehicle takes its slot
// as a new one, not followed in its place but offered in the active-vehicle list.
TEST_F(ProgramInterfaceHost, DeletedVehicleFreesItsSlotForANewVehicle)
{
    navigation::MultiTrackStateOf().LogVehiclesToFile = false;
    core::RunCommand("Start1Click");
    auto* window = dynamic_cast<navigation::TfmMultiTrack*>(core::FindForm("fmMultiTrack"));
    ASSERT_TRUE(window);
    Run(503, "V1\tfirst\t\t50\t10");
    ASSERT_EQ(navigation::MultiTrackStateOf().ActiveVehicle, 1);

    window->VehicleList->topLevelItem(0)->setSelected(true);
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    window->bDelete->click();
    EXPECT_EQ(window->VehicleList->topLevelItem(0)->text(0), "Deleted");
    EXPECT_EQ(navigation::MultiTrackStateOf().ActiveVehicle, -1);

    Run(503, "V2\tsecond\t\t51\t11");
    EXPECT_EQ(navigation::FindVehicleById("V2"), 1);
    EXPECT_EQ(navigation::MultiTrackStateOf().ActiveVehicle, -1);
    EXPECT_EQ(window->ActiveVehicleId->currentText(), "V1");
    EXPECT_GE(window->ActiveVehicleId->findText("V2"), 0);
    navigation::EndMultiTrack();
}

// A command that fails (here: the settings file cannot be written) shows why and sends no
// reply, on both channels, and the program goes on taking commands.
TEST_F(ProgramInterfaceHost, AFailedCommandShowsWhyAndTheProgramGoesOn)
{
    const QString settings = QString::fromStdString(core::SettingsFilePath());
    // The permissions come back however the block ends.
    struct Writable {
        explicit Writable(const QString& name) : file(name), permissions(QFile::permissions(name)) {}
        ~Writable() { QFile::setPermissions(file, permissions); }
        QString file;
        QFile::Permissions permissions;
    };
    {
        const Writable restored(settings);
        ASSERT_TRUE(QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        ASSERT_TRUE(platform::IsReadOnlyFile(core::SettingsFilePath()));
        Run(10);
        EXPECT_NO_THROW(navigation::RunApiPostedMessage(11));
    }
    const std::string why = "Unable to write to " + core::SettingsFilePath();
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{why, why}));
    EXPECT_TRUE(replies.empty());

    Run(11);
    EXPECT_EQ(replies, std::vector<std::string>{"11 0"});
    EXPECT_TRUE(core::TheSettings().ToolbarVisible);
}

}  // namespace
