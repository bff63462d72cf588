/*
 * Each reset registered here at static initialization appends its own name to one shared list, so
 * a single comparison checks both the order and the number of runs.
 */
#include "platform/state_reset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& Ran()
{
    static std::vector<std::string> ran;
    return ran;
}

// Registered out of order, as the linker may leave them.
const platform::StateReset late{"b/owner", [] { Ran().push_back("b/owner"); }};
// By name alone z/stores and y/settings would come after both owners, so only their stages can put
// them first.
const platform::StateReset stores{"z/stores", [] { Ran().push_back("z/stores"); }, platform::ResetStage::Stores};
const platform::StateReset early{"a/owner", [] { Ran().push_back("a/owner"); }};
const platform::StateReset settings{"y/settings", [] { Ran().push_back("y/settings"); },
                                    platform::ResetStage::Settings};

TEST(StateReset, EveryRegisteredResetRunsOnceSettingsThenStoresThenOwnersByName)
{
    Ran().clear();
    platform::ResetRegisteredState();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"y/settings", "z/stores", "a/owner", "b/owner"}));
}

}  // namespace
