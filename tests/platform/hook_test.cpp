#include "platform/hook.h"

#include "tests/support/unjoined_seams.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

bool Listed(const std::string& name, bool filled)
{
    const std::vector<platform::SeamState> seams = platform::LiveSeams();
    return std::any_of(seams.begin(), seams.end(),
                       [&](const platform::SeamState& s) { return s.name == name && s.filled == filled; });
}

struct Owner {
    platform::Hook<int(int)> Twice{"Owner.Twice"};
};

// Lives as long as the program (the failure check takes no locals), so under a name of its
// own that the listing tests do not look for.
struct LastingOwner {
    platform::Hook<int(int)> Once{"LastingOwner.Once"};
};

class Host {
public:
    virtual ~Host() = default;
    virtual int Answer() = 0;
};
class IdleHost final : public Host {
public:
    int Answer() override { return 0; }
};

TEST(Hook, AFilledSlotAnswersAndIsListedUnderItsName)
{
    Owner owner;
    EXPECT_TRUE(Listed("Owner.Twice", false));
    owner.Twice = [](int n) { return 2 * n; };
    EXPECT_EQ(owner.Twice(21), 42);
    EXPECT_TRUE(Listed("Owner.Twice", true));
    // A copy is listed under the same name, and gone with its owner.
    {
        Owner copy = owner;
        copy.Twice = nullptr;
        EXPECT_TRUE(Listed("Owner.Twice", false));
    }
    EXPECT_FALSE(Listed("Owner.Twice", false));
}

TEST(Hook, AnEmptySlotStopsWithItsNameOrIsLoggedAndAnswersNothing)
{
    const bool logged = platform::UnjoinedCallsLogged();
    const platform::UnjoinedCallReport report = platform::SetUnjoinedCallReport(nullptr);
    Owner owner;
    platform::SetUnjoinedCallsLogged(false);
    EXPECT_DEATH(owner.Twice(1), "Owner.Twice");
    platform::SetUnjoinedCallsLogged(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(owner.Twice(1), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Owner.Twice"), std::string::npos);
    platform::SetUnjoinedCallsLogged(logged);
    platform::SetUnjoinedCallReport(report);
}

// The test programs' own setting: the call fails the running test, by the seam's name.
TEST(Hook, AnEmptySlotFailsTheTestThatCallsIt)
{
    static LastingOwner owner;
    const bool logged = platform::UnjoinedCallsLogged();
    const platform::UnjoinedCallReport report = platform::SetUnjoinedCallReport(nullptr);
    testsupport::FailTestsOnUnjoinedSeams();
    testing::internal::CaptureStderr();
    EXPECT_NONFATAL_FAILURE(owner.Once(1), "call of the unjoined seam LastingOwner.Once");
    testing::internal::GetCapturedStderr();
    platform::SetUnjoinedCallsLogged(logged);
    platform::SetUnjoinedCallReport(report);
}

TEST(Hook, AHostWatchIsFilledOnlyByAHostOtherThanTheIdleOne)
{
    IdleHost idle, real;
    Host* installed = &idle;
    const platform::HostWatch watch{"InstallTestHost", installed, &idle};
    EXPECT_TRUE(Listed("InstallTestHost", false));
    installed = &real;
    EXPECT_TRUE(Listed("InstallTestHost", true));
    installed = nullptr;
    EXPECT_TRUE(Listed("InstallTestHost", false));
}

// What shut-down and the reset before each test do: every seam as it was made, a host slot
// on its idle stand-in or on nothing, also one that threads read.
TEST(Hook, EmptyingTheSeamsLeavesNoFillerAndNoHost)
{
    Owner owner, copy;
    owner.Twice = [](int n) { return 2 * n; };
    copy.Twice = [](int n) { return n; };
    IdleHost idle, real;
    Host* withIdle = &real;
    Host* withoutIdle = &real;
    std::atomic<Host*> shared{&real};
    const platform::HostWatch watchWithIdle{"InstallTestHost", withIdle, &idle};
    const platform::HostWatch watchWithoutIdle{"InstallOtherTestHost", withoutIdle};
    const platform::HostWatch watchShared{"InstallSharedTestHost", shared, &idle};

    platform::EmptyAllSeams();
    EXPECT_FALSE(owner.Twice.Filled());
    EXPECT_FALSE(copy.Twice.Filled());
    EXPECT_EQ(withIdle, &idle);
    EXPECT_EQ(withoutIdle, nullptr);
    EXPECT_EQ(shared.load(), &idle);
    for (const platform::SeamState& seam : platform::LiveSeams()) EXPECT_FALSE(seam.filled) << seam.name;
}

}  // namespace
