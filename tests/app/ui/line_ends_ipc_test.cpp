// Line ends in the texts trovim-ipc gives the running program. The one line end that ends a
// command's whole text, as a client that sends lines puts it after the last field, is no
// part of that field, on every form of the command: as bytes, converted, from standard input
// or as fields, and posted with the text on the clipboard. A line break anywhere else stays
// in its field: inside a file name it is part of the name.
#include "core/globals.h"
#include "data/track_store.h"
#include "gps/nmea_input.h"
#include "navigation/moving_map.h"
#include "tests/support/nmea_sentence.h"
#include "tests/support/program_interface_client.h"
#include "tests/support/trovim_ipc_run.h"

#include <QProcess>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// A namespace of its own: the unity batch joins this file with others that have helpers of
// these names.
namespace line_ends_ipc {
namespace {

namespace fs = std::filesystem;

std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

QByteArray Bytes(const std::string& text) { return QByteArray(text.data(), qsizetype(text.size())); }

// How a script hands trovim-ipc a command's text.
enum class Form { StdinBytes, Stdin, Fields, FieldsBytes, Posted };

const char* FormName(Form form)
{
    switch (form) {
        case Form::StdinBytes: return "--stdin --bytes";
        case Form::Stdin: return "--stdin";
        case Form::Fields: return "fields";
        case Form::FieldsBytes: return "--bytes fields";
        case Form::Posted: return "--clip-set, --post";
    }
    return "";
}

struct LineEndsIpc : testsupport::ProgramInterfaceClientTest {
    testsupport::IpcRun Ipc(const QStringList& args, const QByteArray& input = {})
    {
        QProcess p;
        return testsupport::RunTrovimIpc(p, QString::fromStdString(socket), args, input);
    }
    // Command code with the fields (UTF-8, the program folder's path beyond the code page
    // as a client sends it) and the end after the last one, in the form given.
    testsupport::IpcRun Send(Form form, int code, const std::vector<std::string>& fields, const std::string& end)
    {
        std::string text;
        for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? "\t" : "") + fields[i];
        text += end;
        const QString number = QString::number(code);
        QStringList args;
        switch (form) {
            case Form::StdinBytes:
                return Ipc({"--stdin", "--bytes", number}, Bytes(text));
            case Form::Stdin:
                return Ipc({"--stdin", number}, Bytes(text));
            case Form::Fields:
            case Form::FieldsBytes:
                if (form == Form::FieldsBytes) args << "--bytes";
                args << number;
                for (std::size_t i = 0; i < fields.size(); ++i)
                    args << QString::fromStdString(fields[i] + (i + 1 == fields.size() ? end : ""));
                return Ipc(args);
            case Form::Posted: {
                const testsupport::IpcRun set = Ipc({"--clip-set", QString::fromStdString(text)});
                if (set.exit != 0) return set;
                return Ipc({"--post", number});
            }
        }
        return {};
    }
};

// "s2.map" and "t1.plt" sent with a line end after them name those files: saved there,
// opened and loaded from there, and nothing else made in their folder.
TEST_F(LineEndsIpc, TheLineEndThatEndsACommandsTextIsNoPartOfItsLastField)
{
    fs::copy(Path("demo"), Path("copy"));  // with the image and the files the map attaches
    const std::string folder = Path("copy");
    const std::string map = folder + "/s2.map", track = folder + "/t1.plt", waypoints = folder + "/demo.wpt";
    const std::set<std::string> before = FilesIn(folder);
    std::set<std::string> after = before;
    after.insert({"s2.map", "t1.plt"});
    ASSERT_EQ(Ipc({"120", "1", QString::fromStdString(folder + "/demo.plt")}).exit, 0);  // a track to save
    const int points = data::TrackTable[1].PointCount;
    ASSERT_GT(points, 0);

    const struct {
        Form form;
        std::string end;
    } cases[] = {
        {Form::StdinBytes, "\r\n"},
        {Form::StdinBytes, "\n"},
        {Form::StdinBytes, "\r"},
        {Form::StdinBytes, std::string("\r\n\0", 3)},  // a C client's line, its terminator counted
        {Form::Stdin, "\r\n"},
        {Form::Stdin, "\n"},
        {Form::Fields, "\r"},  // a field read from a file of CR LF lines
        {Form::FieldsBytes, "\r\n"},
        {Form::Posted, "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(FormName(c.form)) + ", end " + testing::PrintToString(c.end));
        const bool posted = c.form == Form::Posted;
        const std::string answer = posted ? "" : "0\n";
        fs::remove(map);
        fs::remove(track);
        dialogs.asked.clear();

        testsupport::IpcRun run = Send(c.form, 102, {map}, c.end);
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.out, answer);
        if (!posted) {  // the registered message has no 121
            run = Send(c.form, 121, {"1", track}, c.end);
            EXPECT_EQ(run.exit, 0) << run.err;
            EXPECT_EQ(run.out, answer);
        } else {
            fs::copy_file(folder + "/demo.plt", track);
        }
        EXPECT_EQ(FilesIn(folder), after);

        run = Send(c.form, 101, {map}, c.end);
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(core::TheMapSession().MapFileName, map);
        run = Send(c.form, 110, {waypoints}, c.end);
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(core::TheMapSession().WaypointFileName, waypoints);
        run = Send(c.form, 120, {"1", track}, c.end);
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(data::TrackTable[1].PointCount, points);
        EXPECT_EQ(FilesIn(folder), after);
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
    }
}

// A line break inside a file name is part of the name: the command saves under it and opens
// from it, with or without a line end after it.
TEST_F(LineEndsIpc, ALineBreakInsideAFileNameIsPartOfTheName)
{
    fs::copy(Path("demo"), Path("copy"));
    const std::string folder = Path("copy");
    for (const std::string inside : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(inside));
        const std::string name = "s" + inside + "2.map", track = "t" + inside + "1.plt";
        std::set<std::string> after = FilesIn(folder);
        after.insert({name, track});
        dialogs.asked.clear();

        testsupport::IpcRun run = Send(Form::StdinBytes, 102, {folder + "/" + name}, "\r\n");
        EXPECT_EQ(run.exit, 0) << run.err;
        run = Send(Form::Fields, 121, {"1", folder + "/" + track}, "");
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(FilesIn(folder), after);

        run = Send(Form::Stdin, 101, {folder + "/" + name}, "\n");
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(core::TheMapSession().MapFileName, folder + "/" + name);
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
    }
}

// An NMEA sentence sent as a line, as a receiver writes it, reaches the fix: its checksum is
// read from the two digits before the line end, not from the line end.
TEST_F(LineEndsIpc, AnNmeaSentenceSentAsALineMovesTheFix)
{
    core::TheSettings().CheckNmeaChecksum = true;
    ASSERT_EQ(Ipc({"212"}).exit, 0);  // the moving map on sentences of the program interface
    ASSERT_TRUE(navigation::MovingMapStateOf().MovingMapOn);
    const struct {
        Form form;
        std::string end;
        double minutes;
    } cases[] = {
        {Form::StdinBytes, "\r\n", 20},
        {Form::Stdin, "\n", 21},
        {Form::StdinBytes, std::string("\r\n\0", 3), 22},
        {Form::Posted, "\r\n", 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormName(c.form));
        const std::string sentence = testsupport::NmeaSentence(
            "GPRMC,120000,A,45" + std::to_string(int(c.minutes)) + ".000,N,02930.000,W,000.0,000.0,150323,,");
        EXPECT_EQ(Send(c.form, 202, {sentence}, c.end).exit, 0);
        EXPECT_NEAR(gps::FixStateOf().Lat, 45 + c.minutes / 60, 1e-9);
        EXPECT_NEAR(gps::FixStateOf().Lon, -29.5, 1e-9);
    }
    navigation::StopMovingMap();
}

}  // namespace
}  // namespace line_ends_ipc
