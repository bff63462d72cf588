// Line ends in the texts trovim-ipc gives the running program. The one line end that ends a
// command's whole text, as a client that sends lines puts it after the last field, is no
// part of that field, on every form of the command: as bytes, converted, from standard input
// or as fields, and posted with the text on the clipboard. A line break anywhere else stays
// in its field: inside a file name it is part of the name.
#include "core/command_registry.h"
#include "core/globals.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "gps/nmea_input.h"
#include "navigation/moving_map.h"
#include "tests/support/nmea_sentence.h"
#include "tests/support/program_interface_client.h"
#include "tests/support/trovim_ipc_run.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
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

// A text that a line-based file keeps on one line: its line breaks are blanks there.
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}
// The same text as a field of a record, whose reader trims the blanks around it.
std::string OneLineField(const std::string& text)
{
    const std::string line = OneLine(text);
    const auto first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first, line.find_last_not_of(' ') - first + 1);
}

long Rounded(double degrees) { return std::lround(degrees * 1e5); }

// The texts of a map feature that the map file keeps, and its place.
using Feature = std::tuple<int, std::string, std::string, std::string, std::string, int, std::string, long, long>;
Feature FeatureOf(int slot, const data::MapFeatures& f)
{
    return {slot, f.Name, f.Comment, f.AttachedFile, f.SymbolFile, f.CreateWaypoint, f.WaypointName,
            Rounded(f.Lat), Rounded(f.Lon)};
}
std::vector<Feature> Features()
{
    std::vector<Feature> used;
    for (int n = 1; n <= data::MapFeatureSlots; ++n)
        if (data::IsUsedSlot(data::MapFeatureTable[std::size_t(n)]))
            used.push_back(FeatureOf(n, data::MapFeatureTable[std::size_t(n)]));
    return used;
}

// The texts of a waypoint that the waypoint file keeps, and its place, in the table's order.
using Waypoint = std::tuple<std::string, std::string, std::string, std::string, std::string, long, long>;
std::vector<Waypoint> Waypoints()
{
    std::vector<Waypoint> used;
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        const data::WayPoints& w = data::WaypointTable[std::size_t(n)];
        if (data::IsUsedSlot(w))
            used.emplace_back(w.Name, w.Description, w.AttachmentFile, w.ProximityFile, w.ProximitySymbolFile,
                              Rounded(w.Lat), Rounded(w.Lon));
    }
    return used;
}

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

// Fields holding line breaks, in the middle of a text and at the end of its last field, as
// 96 and 92 keep them and as the map file and the waypoint file give them back: each object
// is one record of its file, the comments with their line breaks, every other text on its
// one line.
TEST_F(LineEndsIpc, FieldsHoldingLineBreaksComeBackFromTheirFilesRecordByRecord)
{
    fs::copy(Path("demo"), Path("copy"));
    const std::string folder = Path("copy");
    const struct {
        std::string name, comment, attachment, symbol, flag, waypointName;  // fields 2, 5 to 9
        std::string end;  // of the last field given, after which the text ends
        int last;         // the last field sent
    } features[] = {
        {"M1\r\nMX", "", "", "", "", "", "", 4},
        {"M2\nMX", "c\r\nd", "", "", "", "", "\r\n", 5},
        {"M3\rMX", "", "a\r\nb.txt", "", "", "", "\n", 6},
        // The symbol as a line-based client's last field, then the flag and the waypoint name
        // after it, which a symbol keeping its line end would push to another line.
        {"M4", "comm", "", "flag.bmp", "", "", "\r\n", 7},
        {"M5", "", "att.txt\n", "flag.bmp", "TRUE", "W\r\nP", "\r\n", 9},
        {"M6", "", "", "", "TRUE", "W6\r\n", "\r\n", 9},
        {"M7", "one\rtwo\nthree\r\n", "", "", "", "", "\r", 5},
    };
    std::vector<Feature> kept = Features(), read = kept;
    for (std::size_t i = 0; i < std::size(features); ++i) {
        const auto& f = features[i];
        const std::string fields[] = {"create_mf", f.name, "45.2" + std::to_string(i), "-29.3", f.comment,
                                      f.attachment, f.symbol, f.flag, f.waypointName};
        std::string text;
        for (int n = 1; n <= f.last; ++n) text += (n > 1 ? "\t" : "") + fields[n - 1];
        const testsupport::IpcRun run = Send(Form::StdinBytes, 96, {text}, f.end);
        ASSERT_EQ(run.exit, 0) << run.err;
        const int slot = std::stoi(run.out);
        const bool flag = f.flag == "TRUE";
        const std::string waypointName = f.waypointName.empty() ? "MF 1" : f.waypointName;
        kept.emplace_back(slot, f.name, f.comment, f.attachment, f.symbol, flag, waypointName, Rounded(45.2 + i * 0.01),
                          Rounded(-29.3));
        // The attachment is a line of its own; the comment is written in its encoded form.
        read.emplace_back(slot, OneLineField(f.name), f.comment, OneLine(f.attachment), OneLineField(f.symbol), flag,
                          OneLineField(waypointName), Rounded(45.2 + i * 0.01), Rounded(-29.3));
    }
    EXPECT_EQ(Features(), kept);

    // Saved by 102, then read back by 101 after another map.
    const std::string map = folder + "/s.map";
    ASSERT_EQ(Send(Form::Fields, 102, {map}, "").exit, 0);
    ASSERT_EQ(Send(Form::Fields, 101, {folder + "/demo.map"}, "").exit, 0);
    ASSERT_EQ(Send(Form::Fields, 101, {map}, "").exit, 0);
    EXPECT_EQ(Features(), read);
    // Saved again as it was read, the file is the same.
    const std::string again = folder + "/again.map";
    ASSERT_EQ(Send(Form::Fields, 102, {again}, "").exit, 0);
    ASSERT_EQ(Send(Form::Fields, 101, {again}, "").exit, 0);
    EXPECT_EQ(Features(), read);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});

    // Waypoints through 92; the first as in the report, a name ending in a line break
    // inside the text.
    const struct {
        std::string name, description, attachment, proximityFile, proximitySymbol;  // fields 2, 14, 21 to 23
        std::string end;
    } waypoints[] = {
        {"WpC\r\n", "", "", "", "", ""},
        {"Wp\nD", "d\r\ne", "", "", "", "\r\n"},
        {"WpE", "", "a\rb.txt", "", "p.bmp", "\r\n"},
        {"WpF", "desc\n", "", "prox\r\n.wav", "", "\n"},
    };
    std::vector<Waypoint> keptWaypoints = Waypoints(), readWaypoints = keptWaypoints;
    for (std::size_t i = 0; i < std::size(waypoints); ++i) {
        const auto& w = waypoints[i];
        std::vector<std::string> fields(23);
        fields[0] = "create_wp";
        fields[1] = w.name;
        fields[3] = "45.3" + std::to_string(i);
        fields[4] = "-29.4";
        fields[13] = w.description;
        fields[20] = w.attachment;
        fields[21] = w.proximityFile;
        fields[22] = w.proximitySymbol;
        std::string text;
        for (std::size_t n = 0; n < fields.size(); ++n) text += (n ? "\t" : "") + fields[n];
        const testsupport::IpcRun run = Send(Form::StdinBytes, 92, {text}, w.end);
        ASSERT_EQ(run.exit, 0) << run.err;
        const long lat = Rounded(45.3 + i * 0.01), lon = Rounded(-29.4);
        keptWaypoints.emplace_back(w.name, w.description, w.attachment, w.proximityFile, w.proximitySymbol, lat, lon);
        readWaypoints.emplace_back(OneLineField(w.name), OneLineField(w.description), OneLineField(w.attachment),
                                   OneLineField(w.proximityFile), OneLineField(w.proximitySymbol), lat, lon);
    }
    EXPECT_EQ(Waypoints(), keptWaypoints);

    // Saved from the menu, then read back by 110.
    const std::string file = folder + "/w.wpt";
    dialogs.AcceptFile(file);
    ASSERT_TRUE(core::RunCommand("SaveWayPoints1Click"));
    ASSERT_EQ(core::TheMapSession().WaypointFileName, file);
    dialogs.asked.clear();  // the save dialog
    ASSERT_EQ(Send(Form::Fields, 110, {folder + "/demo.wpt"}, "").exit, 0);
    ASSERT_EQ(Send(Form::Fields, 110, {file}, "").exit, 0);
    EXPECT_EQ(Waypoints(), readWaypoints);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
}

// A text a client puts on the clipboard keeps its every byte but the zero a C client counts:
// a plot trail's last line end too, without which the GDM reading leaves its last point out.
TEST_F(LineEndsIpc, AClipboardTextKeepsItsFinalLineEnd)
{
    const std::string trail = "Plot Trail #\r\n1. Lat: N 45.1 Lon: W 29.9\r\n2. Lat: N 45.2 Lon: W 29.8\r\n"
                              "3. Lat: N 45.3 Lon: W 29.7\r\n";
    for (const std::string& text : {std::string("abc\r\n\r\n"), std::string("abc\n"), std::string("abc\r"), trail})
        for (const QStringList& set : {QStringList{"--bytes", "--clip-set"}, QStringList{"--clip-set"}}) {
            SCOPED_TRACE(testing::PrintToString(text) + " " + set.join(' ').toStdString());
            testsupport::IpcRun run = Ipc(set + QStringList{QString::fromStdString(text)});
            ASSERT_EQ(run.exit, 0) << run.err;
            run = Ipc({"--bytes", "--clip-get"});
            ASSERT_EQ(run.exit, 0) << run.err;
            EXPECT_EQ(run.out, text + "\n");  // the tool ends its output with a line
        }
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);  // track 1 may hold points
    ASSERT_TRUE(core::RunCommand("TrackfromGDMviaClipboard1Click"));
    ASSERT_EQ(data::TrackTable[1].PointCount, 3);
    EXPECT_EQ(form->StatusText(0), "Track Received (3) Points");

    // A C client's terminator alone is dropped.
    client->Send(kSetClipboard, 0, std::string("abc\r\n\0", 6));
    EXPECT_EQ(Ipc({"--bytes", "--clip-get"}).out, "abc\r\n\n");
}

// A file name on the clipboard with a line end after it, in UTF-8 as a client sends a letter
// the code page lacks or as one sends every letter: the line end is no part of the name, so
// the name is read as the file there, as it is without the line end, and the clipboard keeps
// the line end. The folder's name reads alike in both forms: it does not tell them apart.
TEST_F(LineEndsIpc, AFileNameOnTheClipboardIsReadWithoutTheLineEndThatEndsIt)
{
    QTemporaryDir plain{QDir::tempPath() + QStringLiteral("/trovim-line-ends-XXXXXX")};
    ASSERT_TRUE(plain.isValid());
    const std::string folder = plain.path().toStdString();
    const struct {
        std::string name, end;
        QStringList set;
    } cases[] = {
        {"\u0151.wpt", "\n", {"--clip-set"}},             // ő, which the code page lacks
        {"\u00E9.wpt", "\r\n", {"--bytes", "--clip-set"}},  // é, sent as its UTF-8 bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + testing::PrintToString(c.end));
        const std::string file = folder + "/" + c.name;
        fs::copy_file(Path("demo/demo.wpt"), file);
        testsupport::IpcRun run = Ipc(c.set + QStringList{QString::fromStdString(file + c.end)});
        ASSERT_EQ(run.exit, 0) << run.err;
        run = Ipc({"--post", "110"});
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(core::TheMapSession().WaypointFileName, file);
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
        run = Ipc({"--clip-get"});
        EXPECT_EQ(run.out, file + "\n");  // the tool prints the name without its line end
        run = Ipc({"--bytes", "--clip-get"});
        EXPECT_TRUE(run.out.ends_with(c.end + "\n")) << testing::PrintToString(run.out);
    }
}

}  // namespace
}  // namespace line_ends_ipc
