// Key commands: table lookups, dispatch through recorded handlers, function keys, the
// receiver get/send order, and the user tool bar's settings and layout.
#include "app/program_state.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/key_commands.h"
#include "core/menu_tables.h"
#include "core/string_helpers.h"
#include "core/toolbar_lists.h"
#include "platform/profile_file.h"
#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct KeyCommandFixture : ::testing::Test {
    std::vector<std::string> ran;
    void SetUp() override
    {
        app::ResetAllState();
        core::InitKeyCommandTable();
        core::ClearCommands();
    }
    void TearDown() override { core::ClearCommands(); }
    void Record(const std::string& handler)
    {
        core::RegisterCommand(handler, [this, handler] { ran.push_back(handler); });
    }
};

platform::ProfileDocument Toolbar(std::initializer_list<std::pair<const char*, const char*>> keys)
{
    platform::ProfileDocument ini;
    for (auto [k, v] : keys) ini.WriteString("Toolbar", k, v);
    return ini;
}

}  // namespace

TEST_F(KeyCommandFixture, LookupsByCodeAndName)
{
    EXPECT_EQ(core::FindKeyCommand(37), 10);
    EXPECT_EQ(core::FindKeyCommand(39), 68);
    EXPECT_EQ(core::FindKeyCommand(80), -1);
    EXPECT_EQ(core::KeyCommandNameByCode(999), "Unassigned");
    EXPECT_EQ(core::KeyCommandNameByCode(0), " Unassigned");
    EXPECT_EQ(core::KeyCommandCodeByName("Other - Zoom 75%"), 65);
    EXPECT_EQ(core::KeyCommandCodeByName("no such command"), 0);
    EXPECT_EQ(core::KeyCommandHint("Mov Map - Waypoint - Man Overboard"), "Waypoint - Man Overboard");
    // Codes are unique and cover 0..79.
    std::set<int> codes;
    for (int i = 1; i <= core::KeyCommandCount; ++i) codes.insert(core::KeyCommandTable[i].Code);
    EXPECT_EQ(codes.size(), 80u);
    EXPECT_EQ(*codes.rbegin(), 79);
    // The four 3D commands wait for the viewer.
    for (int code : {70, 71, 72, 77}) EXPECT_EQ(core::KeyCommandTable[core::FindKeyCommand(code)].Available, 0);
    core::MarkKeyCommandsAvailable({71});
    EXPECT_EQ(core::KeyCommandTable[core::FindKeyCommand(71)].Available, 1);
}

TEST_F(KeyCommandFixture, DispatchRunsTheHandlerOrSaysItIsMissing)
{
    for (const char* h : {"MovingMapControl1Click", "Zoom75", "KeyReceiver57", "KeyToggleLogTrackToMemoryMap1"}) Record(h);
    core::ExecuteKeyCommand(1);
    core::ExecuteKeyCommand(65);
    core::ExecuteKeyCommand(57);
    core::ExecuteKeyCommand(79);
    core::ExecuteKeyCommand(0);    // separator: nothing
    core::ExecuteKeyCommand(500);  // unknown: nothing
    EXPECT_EQ(ran, (std::vector<std::string>{"MovingMapControl1Click", "Zoom75", "KeyReceiver57",
                                             "KeyToggleLogTrackToMemoryMap1"}));
    platform::ScriptedDialogs dialogs;
    core::ExecuteKeyCommand(12);  // datum list: no window yet
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "\"Datum List\" is not available in this version.");
}

TEST_F(KeyCommandFixture, FunctionKeysF2ToF12Only)
{
    Record("ManOverboardClick");
    Record("MarkerWpClick");
    core::TheSettings().FunctionKeyCommands[12] = 10;
    core::TheSettings().FunctionKeyCommands[2] = 9;
    core::HandleFunctionKey(0x70);  // F1
    core::HandleFunctionKey(0x7C);  // F13
    EXPECT_TRUE(ran.empty());
    core::HandleFunctionKey(0x7B);
    core::HandleFunctionKey(0x71);
    EXPECT_EQ(ran, (std::vector<std::string>{"ManOverboardClick", "MarkerWpClick"}));
}

TEST_F(KeyCommandFixture, ReceiverCommandsFollowTheVisibleMenus)
{
    auto visible = [](std::set<std::string> menus) {
        return [menus](const std::string& m) { return menus.count(m) > 0; };
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(core::ReceiverCommandHandlers(53, visible({"Garmin1"}), ""), V{"GetWaypointsfromGPS1Click"});
    EXPECT_EQ(core::ReceiverCommandHandlers(56, visible({"Garmin1"}), ""), V{});
    EXPECT_EQ(core::ReceiverCommandHandlers(58, visible({"LowranceWS1"}), "Lowrance usr file"),
              V{"LowranceSaveUSRFile1Click"});
    EXPECT_EQ(core::ReceiverCommandHandlers(55, visible({"LowranceWS1"}), "iFinder WS1"), V{});
    EXPECT_EQ(core::ReceiverCommandHandlers(54, visible({"Lowrance", "BruntonSilva1"}), ""),
              (V{"GetRoutesfromGPS1Click", "silvaGetRoutesfromGPS4Click"}));
}

TEST_F(KeyCommandFixture, UserToolbarSettings)
{
    // Nothing stored: the customise button alone.
    core::UserToolbarSettings s = core::ReadUserToolbarSettings(platform::ProfileDocument());
    EXPECT_EQ(s.Entries, std::vector<int>{40});
    EXPECT_EQ(s.Position, "Top");
    // Codes 37, 0, 61: point control, separator, 100 % zoom; an unknown code ends the bar.
    s = core::ReadUserToolbarSettings(
        Toolbar({{"Position", "Sideways"}, {"1", "37"}, {"2", "0"}, {"3", "61"}, {"4", "555"}, {"5", "1"}}));
    EXPECT_EQ(s.Entries, (std::vector<int>{10, 1, 61}));
    EXPECT_EQ(s.Position, "Top");
    s = core::ReadUserToolbarSettings(Toolbar({{"1", "1"}, {"2", "2"}, {"4", "3"}}));
    EXPECT_EQ(s.Entries.size(), 2u);
}

// The place is kept as its keyword; a text of the language is read too: the language's text
// of the keyword, and the list's own text for Left, trimmed and perhaps cut, which the
// window kept before. A keyword is read as itself whatever the language calls another place.
TEST_F(KeyCommandFixture, UserToolbarPlaceReadInEitherForm)
{
    core::SetResourceStringHook([](const std::string& english) {
        if (english == "Left ") return std::string("Gauche (liste)   ");
        if (english == "Left") return std::string("Gauche");
        if (english == "Top") return std::string("Right");
        return english;
    });
    const std::pair<const char*, const char*> cases[] = {
        {"Left", "Left"},     {"Gauche", "Left"},   {"Gauche (liste)", "Left"}, {"Right", "Right"},
        {"Bottom", "Bottom"}, {"Top", "Top"},       {"Sideways", "Top"},        {"Gauche (li", "Left"},
        {"Gauche (", "Left"}, {"Gauche (l", "Top"},  // cut to a setting's length or not
    };
    for (const auto& [stored, place] : cases)
        EXPECT_EQ(core::ReadUserToolbarSettings(Toolbar({{"Position", stored}})).Position, place) << stored;
    core::SetResourceStringHook(nullptr);
}

TEST_F(KeyCommandFixture, UserToolbarLayoutWrapsInFlowMode)
{
    core::UserToolbarSettings s;
    s.Entries = {2, 1, 3, 4, 5, 6, 7, 8};
    // Limit 80: buttons at x 2, (separator at 27), 31, 55; after a button the row wraps
    // when x + 24 > 80.
    core::UserToolbarLayout l = core::LayoutUserToolbar(s, 80);
    ASSERT_EQ(l.Controls.size(), 8u);
    EXPECT_EQ(l.Controls[0].Left, 2);
    EXPECT_EQ(l.Controls[1].Left, 27);  // separator: x + 1
    EXPECT_EQ(l.Controls[2].Left, 31);
    EXPECT_EQ(l.Controls[3].Left, 55);
    EXPECT_EQ(l.Controls[4].Left, 2);  // second row
    EXPECT_EQ(l.Controls[4].Top, 28);
    EXPECT_EQ(l.Controls[6].Top, 28);
    EXPECT_EQ(l.Controls[7].Top, 54);  // a third row keeps its 26-pixel step
    EXPECT_EQ(l.Height, 51);  // while the bar stays two rows high
    EXPECT_TRUE(l.LineShown);
    s.Flow = false;
    l = core::LayoutUserToolbar(s, 80);
    EXPECT_EQ(l.Height, 25);
    EXPECT_EQ(l.Controls[7].Left, 2 + 24 + 5 + 5 * 24);
    s.Position = "Left";
    s.Flow = true;
    l = core::LayoutUserToolbar(s, 50);
    EXPECT_EQ(l.Controls[1].Top, 25);  // separator: y + 1
    EXPECT_EQ(l.Width, 54);
}

TEST_F(KeyCommandFixture, CustomiseListsAddRemoveAndWrite)
{
    core::ToolbarLists lists;
    lists.Read(Toolbar({{"1", "0"}, {"2", "0"}, {"3", "61"}}));
    EXPECT_EQ(lists.Current, (std::vector<int>{1, 1, 61}));
    EXPECT_EQ(lists.Available.front(), 1);  // " Separator" sorts first
    const std::size_t available = lists.Available.size();
    // Removing a separator gives nothing back; removing a command returns it in order.
    lists.CurrentIndex = 0;
    lists.Remove();
    EXPECT_EQ(lists.Available.size(), available);
    lists.CurrentIndex = 1;
    lists.Remove();
    EXPECT_EQ(lists.Available.size(), available + 1);
    EXPECT_EQ(lists.Available[lists.AvailableIndex], 61);
    EXPECT_TRUE(std::is_sorted(lists.Available.begin() + 1, lists.Available.end(), [](int a, int b) {
        return core::UpperCaseText(core::ToolbarLists::DisplayText(a)) <
               core::UpperCaseText(core::ToolbarLists::DisplayText(b));
    }));
    // The separator can be added any number of times.
    lists.AvailableIndex = 0;
    lists.CurrentIndex = -1;
    lists.Add();
    lists.AvailableIndex = 0;
    lists.Add();
    EXPECT_EQ(lists.Current, (std::vector<int>{1, 1, 1}));
    platform::ProfileDocument ini = Toolbar({{"9", "5"}});
    lists.Write(ini);
    EXPECT_EQ(ini.ReadInteger("Toolbar", "3", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Toolbar", "9", -1), -1);  // the section is written afresh
}

TEST_F(KeyCommandFixture, CustomiseListsShowTheBarAsBuiltAndWritingThemBackKeepsIt)
{
    // An unknown code ends the bar; the window must not show (and then write) more.
    const platform::ProfileDocument stored =
        Toolbar({{"Position", "Left"}, {"Flat Buttons", "0"}, {"1", "61"}, {"2", "99999"}, {"3", "0"}});
    core::ToolbarLists lists;
    lists.Read(stored);
    const core::UserToolbarSettings bar = core::ReadUserToolbarSettings(stored);
    EXPECT_EQ(lists.Current, bar.Entries);
    EXPECT_EQ(lists.Current, std::vector<int>{61});
    platform::ProfileDocument written;
    lists.Write(written);
    const core::UserToolbarSettings again = core::ReadUserToolbarSettings(written);
    EXPECT_EQ(again.Entries, bar.Entries);
    EXPECT_EQ(again.Position, "Left");
    EXPECT_FALSE(again.Flat);
    EXPECT_TRUE(again.Flow);
}
