// Start-up hooks: empty hooks answer neutrally, installed ones get the arguments, and the
// call log keeps the order.
#include "core/startup_services.h"

#include <gtest/gtest.h>

namespace {

// Hooks live in the shared services object, so they are reset on both sides of each test: before,
// against leftovers of an earlier test, and after, because a hook may hold references to a test's
// locals.
struct ServicesFixture : ::testing::Test {
    void SetUp() override { app::ResetServices(); }
    void TearDown() override
    {
        app::StopRecordingCalls();
        app::ResetServices();
    }
};

}  // namespace

TEST_F(ServicesFixture, EmptyHooksAnswerNeutrallyAndAreRecorded)
{
    app::StartRecordingCalls();
    // The second argument is the answer of an empty hook. It stays out of the log, which shows
    // just the call's own arguments: TrackSaved(7).
    EXPECT_TRUE(ASK_SERVICE(TrackSaved, true, 7));
    EXPECT_EQ(ASK_SERVICE(TrackFileName, "", 1), "");
    EXPECT_EQ(ASK_SERVICE(FindDatumIndex, 118, std::string("NTF France")), 118);
    CALL_SERVICE(ReadTrackFile, 1, std::string("/d/a.plt"), true);
    CALL_SERVICE(MarkKeyCommandsAvailable, std::vector<int>{71, 72});
    // In the log a bool reads as 1, and a list has its items parted by blanks.
    EXPECT_EQ(app::RecordedCalls(),
              (std::vector<std::string>{"TrackSaved(7)", "TrackFileName(1)", "FindDatumIndex(NTF France)",
                                        "ReadTrackFile(1,/d/a.plt,1)", "MarkKeyCommandsAvailable(71 72)"}));
}

TEST_F(ServicesFixture, InstalledHooksRunWithTheirArguments)
{
    std::string opened;
    app::Services().OpenMap = [&](const std::string& file) {
        opened = file;
        return 3;
    };
    app::StartRecordingCalls();
    app::StopRecordingCalls();
    // The hook's 3 wins over the fallback 0.
    EXPECT_EQ(ASK_SERVICE(OpenMap, 0, std::string("x.map")), 3);
    EXPECT_EQ(opened, "x.map");
    // Not recording: the log stays as it was.
    EXPECT_TRUE(app::RecordedCalls().empty());
}
