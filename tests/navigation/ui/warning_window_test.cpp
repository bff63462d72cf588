// The alarm window with a recording sound sink, its two-second ticks driven by hand:
// how often the sound plays and when the window closes, silence, the beep for a missing
// sound, Quiet, colours by kind and the reuse of an open window.
#include "navigation/ui/warning_window.h"

#include "app/program_state.h"
#include "core/globals.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingSink final : public navigation::AlarmSoundSink {
public:
    std::vector<std::string> played;
    int beeps = 0;
    bool playable = true;
    bool Play(const std::string& path) override
    {
        played.push_back(path);
        return playable;
    }
    void Beep() override { ++beeps; }
};

class WarningWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = "/opt/trovim";
        navigation::TfmWarning::InstallSoundSink(&sink);
        window = new navigation::TfmWarning;
    }
    void TearDown() override
    {
        delete window.data();
        navigation::TfmWarning::InstallSoundSink(nullptr);
    }
    // Two-second ticks until the window closes; the number of ticks it took.
    int TicksUntilClosed()
    {
        int ticks = 0;
        while (window && window->isVisible() && ticks < 100) {
            ++ticks;
            window->Timer1Timer();
        }
        return ticks;
    }

    RecordingSink sink;
    QPointer<navigation::TfmWarning> window;
};

TEST_F(WarningWindow, DurationDecidesPlaysAndClosing)
{
    const struct {
        int duration;
        bool quietAtOnce;
        std::size_t plays;
        int ticks;
    } cases[] = {
        {20, false, 12, 11},  // at 0 s and at each 2-s tick; closes at the 22-s tick
        {0, false, 0, 1},     // silent; closes at the first tick
        {20, true, 1, 11},    // Quiet stops the sound, not the window
    };
    for (const auto& c : cases) {
        core::TheSettings().AlarmDuration = c.duration;
        sink.played.clear();
        if (!window) window = new navigation::TfmWarning;
        window->ShowWarning("routewp", 4, "Starting next Leg ");
        EXPECT_TRUE(window->Timer1->isActive());
        EXPECT_EQ(window->Timer1->interval(), 2000);
        if (c.quietAtOnce) window->bQuietClick();
        EXPECT_EQ(TicksUntilClosed(), c.ticks) << c.duration;
        EXPECT_EQ(sink.played.size(), c.plays) << c.duration;
    }
}

TEST_F(WarningWindow, KindsChooseColoursAndSoundsAndAWindowIsReused)
{
    core::TheSettings().AlarmDuration = 4;
    window->ShowWarning("az", 0, "Entering Alarm Zone");
    EXPECT_EQ(sink.played.back(), "/opt/trovim/entering_alarm_zone.wav");
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(window->Message1->text(), "Entering Alarm Zone");
    window->Timer1Timer();
    // A second alarm in the same window: new colours and sound, the count starts again.
    window->ShowWarning("routeend", 7, "End of Route");
    EXPECT_EQ(sink.played.back(), "/opt/trovim/route_end.wav");
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0xF4, 0xAE, 0x32));
    EXPECT_EQ(window->WaypointNumber(), 7);
    EXPECT_EQ(TicksUntilClosed(), 3);
}

TEST_F(WarningWindow, AMissingSoundBeepsAndTheAlarmStillRuns)
{
    core::TheSettings().AlarmDuration = 2;
    sink.playable = false;
    window->ShowWarning("something", 1, "Alarm");
    EXPECT_EQ(sink.played.back(), "/opt/trovim/default.wav");
    EXPECT_EQ(sink.beeps, 1);
    EXPECT_EQ(TicksUntilClosed(), 2);
    EXPECT_EQ(sink.beeps, 3);  // one more beep per tick
}

}  // namespace
