// Test support for the object stores.
#include "app/program_state.h"
#include "tests/support/object_store_fixture.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "tests/support/store_window_stand_ins.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

// Gives each object store test a known start and undoes it afterwards. SetUp installs the
// fixture's own clock and recorder, resets the program's state and makes a temporary folder;
// TearDown withdraws both pointers before those members are destroyed. The file helpers work in
// binary, so bytes are carried unchanged.
void InstallRecordingHooks(RecordingHooks* hooks)
{
    data::InstallStoreStatusHooks(hooks);
    data::InstallStoreMapHooks(hooks);
    data::InstallStoreListHooks(hooks);
    data::InstallStoreShellHooks(hooks);
}

void ObjectStoreTest::SetUp()
{
    platform::InstallClock(&clock);
    app::ResetAllState();
    // Set after the reset, so that these values are what the test starts with.
    core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
    core::TheSettings().ReservedWaypointRange = {0, 0};
    core::TheSettings().SymbolSetName = "garmin";
    InstallRecordingHooks(&hooks);
    JoinStoresWithoutWindows();
    // A short name: the files' own names have a length limit that the test's name must not eat
    // into, whatever TMPDIR is.
    std::string pattern = (std::filesystem::temp_directory_path() / "store-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so pattern names the folder only after
    // this call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for " + pattern);
    folder = pattern;
}

void ObjectStoreTest::TearDown()
{
    InstallRecordingHooks(nullptr);
    LeaveStoresWithoutWindows();
    platform::InstallClock(nullptr);
    std::filesystem::remove_all(folder);
}

std::string ObjectStoreTest::ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void ObjectStoreTest::WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ObjectStoreTest::Fixture(const std::string& name)
{
    return ReadFile(std::string(TROVIM_FIXTURES_DIR) + "/data/" + name);
}

}  // namespace testsupport
