// Paths shown in lists, combo boxes and line edits come back byte for byte, a name that is no
// UTF-8 (Qt's strings turn its bytes into U+FFFD) as well as one that is; a text typed over
// the shown one is taken as typed.
#include "platform/ui/path_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kPaths[] = {
    "/maps/plain.map",
    "/maps/caf\xC3\xA9.map",             // UTF-8
    "/maps/caf\xE9.map",                 // the code page's é, copied from a Windows disk
    "/m\xE9/\xFF\xFE\x80/\xC3.map",      // stray lead and continuation bytes in folder and name
    "/maps/caf\xEF\xBF\xBD.map",         // the replacement character itself, spelt in UTF-8
};

TEST(PathControls, ShownPathsComeBackByteForByte)
{
    QListWidget list;
    QComboBox box;
    QLineEdit edit;
    for (const std::string& path : kPaths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(platform::ItemPath(*platform::AddPathItem(list, path)), path);
        platform::AddPathItem(box, path);
        box.setCurrentIndex(box.count() - 1);
        EXPECT_EQ(platform::CurrentPath(box), path);
        platform::ShowPath(edit, path);
        EXPECT_EQ(platform::ShownPath(edit), path);
    }
    // Two names that show alike stay apart when the list sorts its items by their text.
    list.setSortingEnabled(true);
    std::vector<std::string> back, expected(std::begin(kPaths), std::end(kPaths));
    for (int row = 0; row < list.count(); ++row) back.push_back(platform::ItemPath(*list.item(row)));
    std::sort(back.begin(), back.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(back, expected);
}

TEST(PathControls, ATextTypedOverTheShownPathIsTakenAsTyped)
{
    QLineEdit edit;
    platform::ShowPath(edit, "/maps/caf\xE9.map");
    edit.setText(QString::fromUtf8("/maps/caf\xC3\xA9-2.map"));
    EXPECT_EQ(platform::ShownPath(edit), "/maps/caf\xC3\xA9-2.map");
    QLineEdit never;
    never.setText("/typed.map");
    EXPECT_EQ(platform::ShownPath(never), "/typed.map");

    QComboBox box;
    box.setEditable(true);
    platform::AddPathItem(box, "/dev/ttyS\xE9");
    box.setCurrentIndex(0);
    EXPECT_EQ(platform::CurrentPath(box), "/dev/ttyS\xE9");
    box.setEditText("/dev/ttyUSB0");
    EXPECT_EQ(platform::CurrentPath(box), "/dev/ttyUSB0");
}

}  // namespace
