// Command 110 through trovim-ipc with a waypoint file that names an attached file by a text
// holding a NUL: the program says why, the command fails, and the waypoints, their file and
// their saved state stay as they were, so that the waypoint file button never writes a part
// of the file over it.
#include "core/globals.h"
#include "data/object_tables.h"
#include "tests/support/program_interface_client.h"
#include "tests/support/trovim_ipc_run.h"

#include <QProcess>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace waypoint_file_names_ipc {
namespace {

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using Waypoint = std::tuple<int, std::string, double, double, std::string>;

std::vector<Waypoint> Waypoints()
{
    std::vector<Waypoint> used;
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        const data::WayPoints& w = data::WaypointTable[std::size_t(n)];
        if (data::IsUsedSlot(w)) used.emplace_back(n, w.Name, w.Lat, w.Lon, w.AttachmentFile);
    }
    return used;
}

struct WaypointFileNamesIpc : testsupport::ProgramInterfaceClientTest {};

TEST_F(WaypointFileNamesIpc, ALoadNamingAnAttachmentByATextHoldingANulLeavesTheWaypointsAsTheyWere)
{
    // The demo map's waypoints, one of them changed and not saved.
    const std::string demo = core::TheMapSession().WaypointFileName;
    ASSERT_NE(demo.find("demo.wpt"), std::string::npos) << demo;
    const std::string demoBytes = FileBytes(demo);
    std::istringstream lines(demoBytes);
    std::string line, text;
    int waypointLines = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n >= 4 && !line.empty()) ++waypointLines;
        text += line + "\n";
    }
    ASSERT_GE(waypointLines, 3) << "a first, a middle and a last waypoint";

    for (const bool saved : {true, false}) {
        for (const int bad : {0, waypointLines / 2, waypointLines - 1}) {
            SCOPED_TRACE(std::string(saved ? "saved" : "changed") + ", waypoint line " + std::to_string(bad + 1));
            core::TheMapSession().WaypointsSaved = saved;
            // The NUL goes into the attached file field (22) of that line, which the demo leaves empty.
            std::istringstream in(text);
            std::string damaged;
            for (int n = 0; std::getline(in, line); ++n) {
                if (n == bad + 4) {
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    std::size_t at = 0;
                    for (int comma = 0; comma < 21; ++comma) at = line.find(',', at) + 1;
                    line.insert(at, std::string("pic\0.jpg", 8));
                    line += "\r";
                }
                damaged += line + "\n";
            }
            std::ofstream(Path("damaged.wpt"), std::ios::binary) << damaged;
            const std::vector<Waypoint> before = Waypoints();
            dialogs.asked.clear();

            QProcess p;
            const testsupport::IpcRun run = testsupport::RunTrovimIpc(
                p, QString::fromStdString(socket), {"110", QString::fromStdString(Path("damaged.wpt"))});
            EXPECT_EQ(run.exit, 3) << run.err;
            EXPECT_EQ(run.out, "");
            ASSERT_EQ(dialogs.Texts().size(), 1u);
            EXPECT_NE(dialogs.Texts()[0].find("holds a NUL character"), std::string::npos) << dialogs.Texts()[0];
            EXPECT_EQ(Waypoints(), before);
            EXPECT_EQ(core::TheMapSession().WaypointFileName, demo);
            EXPECT_EQ(core::TheMapSession().WaypointsSaved, saved);
        }
    }
    EXPECT_EQ(FileBytes(demo), demoBytes);

    // Without the NUL the same file loads whole and becomes the waypoint file.
    std::ofstream(Path("whole.wpt"), std::ios::binary) << text;
    QProcess p;
    const testsupport::IpcRun run =
        testsupport::RunTrovimIpc(p, QString::fromStdString(socket), {"110", QString::fromStdString(Path("whole.wpt"))});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "0\n");
    EXPECT_EQ(int(Waypoints().size()), waypointLines);
    EXPECT_EQ(core::TheMapSession().WaypointFileName, Path("whole.wpt"));
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
}

}  // namespace
}  // namespace waypoint_file_names_ipc
