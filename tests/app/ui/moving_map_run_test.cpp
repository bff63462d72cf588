// The built program on the demo map with a receiver on a pseudo-terminal: an NMEA log
// (RMC and GGA once a second along a path over the map) streamed into the running
// program moves the position; the track log file holds every position of the log, as
// gpsd's decoder reads the same log, and the map has followed.
#include "tests/support/gps_pty.h"
#include "tests/support/program_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef TROVIM_PROGRAM

namespace {

std::string Sentence(const std::string& body)
{
    unsigned x = 0;
    for (unsigned char c : body) x ^= c;
    char sum[4];
    std::snprintf(sum, sizeof sum, "%02X", x);
    return "$" + body + "*" + sum + "\r\n";
}

// ddmm.mmmm,H of a coordinate.
std::string NmeaAngle(double value, int degreeDigits, char positive, char negative)
{
    const double a = std::fabs(value);
    const int degrees = static_cast<int>(a);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f,%c", degreeDigits, degrees, (a - degrees) * 60.0,
                  value >= 0 ? positive : negative);
    return text;
}

// The demo track's points: a path over the demo map.
std::vector<std::pair<double, double>> DemoPath()
{
    std::ifstream in(TROVIM_SOURCE_DIR "/resources/demo/demo.plt");
    std::string line;
    std::vector<std::pair<double, double>> path;
    for (int n = 0; std::getline(in, line); ++n) {
        if (n < 6) continue;
        double lat = 0, lon = 0;
        if (std::sscanf(line.c_str(), "%lf,%lf", &lat, &lon) == 2) path.emplace_back(lat, lon);
    }
    return path;
}

// True once the process holds the device open (the moving map has opened its port).
bool HoldsDevice(qint64 pid, const std::string& device)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::NoDotAndDotDot | QDir::System | QDir::Files))
        if (fd.symLinkTarget().toStdString() == device) return true;
    return false;
}

std::vector<std::string> Lines(const QString& path)
{
    std::vector<std::string> lines;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& l : file.readAll().split('\n'))
            if (!l.trimmed().isEmpty()) lines.push_back(l.trimmed().toStdString());
    return lines;
}

TEST(MovingMapRun, ReceiverLogIsLoggedAndFollowedOnTheDemoMap)
{
    if (std::system("command -v gpsdecode >/dev/null 2>&1") != 0) GTEST_SKIP() << "gpsdecode not installed";
    QTemporaryDir programDir, outside;
    ASSERT_TRUE(programDir.isValid() && outside.isValid());
    const QString program = programDir.filePath("trovim");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TROVIM_PROGRAM), program));
    testsupport::GpsPty pty;

    // The log: 40 fixes, one a second, RMC and GGA.
    const auto path = DemoPath();
    ASSERT_GE(path.size(), 40u);
    const QString logPath = outside.filePath("drive.nmea");
    std::string nmea;
    for (int i = 0; i < 40; ++i) {
        const auto [lat, lon] = path[static_cast<std::size_t>(i)];
        char time[16];
        std::snprintf(time, sizeof time, "10%02d%02d", i / 60, i % 60);
        const std::string la = NmeaAngle(lat, 2, 'N', 'S'), lo = NmeaAngle(lon, 3, 'E', 'W');
        nmea += Sentence("GPRMC," + std::string(time) + ",A," + la + "," + lo + ",12.0,45.0,150324,,");
        nmea += Sentence("GPGGA," + std::string(time) + "," + la + "," + lo + ",1,08,0.9,12.0,M,0.0,M,,");
    }
    {
        std::ofstream out(logPath.toStdString(), std::ios::binary);
        out << nmea;
    }

    const QString trackLog = outside.filePath("mmTrack.plt");
    QFile ini(programDir.filePath("trovim.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    QTextStream(&ini) << "[System]\r\nLast Map File=\r\n"
                      << "[GPS]\r\nGPS Make=NMEA only\r\nGPS NMEA Output Datum=WGS 84\r\n"
                      << "[GPS Communication]\r\nCom Port=3\r\nSerial Driver=1\r\nNMEA Baud Rate=4800\r\n"
                      << "[Serial Ports]\r\nCOM3=" << QString::fromStdString(pty.DevicePath()) << "\r\n"
                      << "[Navigation]\r\nAuto Log Track to File=1\r\nAuto Log Track to Map=1\r\n"
                      << "Auto Track Log File Name=" << trackLog << "\r\nTrack Log Distance=0\r\nNMEA Update Rate=1\r\n"
                      // The start pages of the help are modal windows that nobody would close.
                      << "[Help]\r\nShow Start=0\r\nGetting Started=0\r\n";
    ini.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", outside.filePath("config"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(outside.path());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {QStringLiteral(TROVIM_SOURCE_DIR "/resources/demo/demo.map"), "/MMSTART"});
    ASSERT_TRUE(process.waitForStarted(10000));
    QDeadlineTimer deadline(60000);
    while (process.state() == QProcess::Running && !testsupport::StartedUp(process.processId()) &&
           !deadline.hasExpired())
        QThread::msleep(50);
    ASSERT_EQ(process.state(), QProcess::Running);
    while (!HoldsDevice(process.processId(), pty.DevicePath()) && !deadline.hasExpired()) QThread::msleep(20);
    ASSERT_TRUE(HoldsDevice(process.processId(), pty.DevicePath())) << "the moving map did not open the port";
    // The port's set-up (it purges what came before) is over once the main thread that opened
    // it waits for events again.
    while (!testsupport::WaitsForEvents(process.processId()) && !deadline.hasExpired()) QThread::msleep(2);

    // Each second's pair goes out once the previous fix is through: faster than real time,
    // yet never into a fix still being processed (the program drops those, as it should).
    std::istringstream lines(nmea);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t before = Lines(trackLog).size();
        pty.Send(line + "\n");
        if (line.find("GPRMC") == std::string::npos) continue;
        QDeadlineTimer logged(30000);
        while (Lines(trackLog).size() == before && !logged.hasExpired()) QThread::msleep(5);
        // The rest of the fix (scrolling and painting) is done once the program waits for
        // events again.
        while (!testsupport::WaitsForEvents(process.processId()) && !logged.hasExpired()) QThread::msleep(2);
    }
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(60000));

    // gpsd's reading of the same log.
    std::vector<std::pair<double, double>> reference;
    FILE* p = popen(("gpsdecode -j < '" + logPath.toStdString() + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[2048];
    std::string lastTime;
    while (fgets(buf, sizeof buf, p)) {
        const std::string l = buf;
        const auto lat = l.find("\"lat\":"), lon = l.find("\"lon\":"), t = l.find("\"time\":\"");
        if (l.find("\"class\":\"TPV\"") == std::string::npos || lat == std::string::npos) continue;
        const std::string time = l.substr(t + 8, 19);
        if (time == lastTime) continue;  // one report per second
        lastTime = time;
        reference.emplace_back(std::atof(l.c_str() + lat + 6), std::atof(l.c_str() + lon + 6));
    }
    pclose(p);

    const std::vector<std::string> log = Lines(trackLog);
    ASSERT_EQ(log.size(), 6u + 40u);
    EXPECT_EQ(log[0], "Trovimapper Track Point File Version 2.0");
    std::vector<std::pair<double, double>> logged_;
    for (std::size_t i = 6; i < log.size(); ++i) {
        double lat = 0, lon = 0;
        int segment = -1;
        ASSERT_EQ(std::sscanf(log[i].c_str(), "%lf,%lf,%d", &lat, &lon, &segment), 3) << log[i];
        logged_.emplace_back(lat, lon);
        EXPECT_EQ(segment, i == 6 ? 1 : 0);  // the first point starts a segment
    }
    // gpsd reports from the second second on; the rest must agree to 1e-6 degree.
    ASSERT_GE(reference.size(), 38u);
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const auto& r = reference[reference.size() - 1 - i];
        const auto& l = logged_[logged_.size() - 1 - i];
        EXPECT_NEAR(l.first, r.first, 1e-6) << i;
        EXPECT_NEAR(l.second, r.second, 1e-6) << i;
    }
    // And the path itself, to the log's 0.0001 minute and the file's 6 decimals.
    for (std::size_t i = 0; i < 40; ++i) {
        EXPECT_NEAR(logged_[i].first, path[i].first, 1.5e-6);
        EXPECT_NEAR(logged_[i].second, path[i].second, 1.5e-6);
    }

    // The map followed: the session end records a scroll position away from the corner.
    const QString settings = programDir.filePath("trovim.ini");
    QFile written(settings);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(written.readAll());
    EXPECT_FALSE(text.contains("Last Map X=0\r") && text.contains("Last Map Y=0\r")) << text.toStdString();
}

}  // namespace

#endif  // TROVIM_PROGRAM
