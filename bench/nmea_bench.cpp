// NMEA line decoding against gpsd's decoder on the same RMC+GGA log (whole process in
// both cases), and line assembly throughput in bytes per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/globals.h"
#include "gps/line_assembler.h"
#include "gps/nmea_host.h"
#include "gps/nmea_input.h"
#include "gps/position_source.h"
#include "tests/support/nmea_host_stub.h"

namespace {

std::string Sentence(const std::string& body)
{
    unsigned x = 0;
    for (unsigned char c : body) x ^= c;
    char sum[4];
    std::snprintf(sum, sizeof sum, "%02X", x);
    return "$" + body + "*" + sum + "\r\n";
}

// 2,000,000 sentences: one GGA and one RMC per second of a moving receiver, written
// before any timing starts and removed when the benchmark ends.
class BenchLog {
public:
    BenchLog() : path_("/tmp/trovim_nmea_bench_" + std::to_string(getpid()) + ".nmea")
    {
        std::ofstream out(path_, std::ios::binary);
        char body[160];
        for (int i = 0; i < 1000000; ++i) {
            const int s = i % 86400;
            const double lat = 48.0 + (i % 6000) * 1e-4, lon = 11.0 + (i % 9000) * 1e-4;
            const int ld = static_cast<int>(lat), od = static_cast<int>(lon);
            std::snprintf(body, sizeof body, "GPGGA,%02d%02d%02d,%02d%07.4f,N,%03d%07.4f,E,1,08,0.9,545.4,M,46.9,M,,",
                          s / 3600, s / 60 % 60, s % 60, ld, (lat - ld) * 60, od, (lon - od) * 60);
            out << Sentence(body);
            std::snprintf(body, sizeof body, "GPRMC,%02d%02d%02d,A,%02d%07.4f,N,%03d%07.4f,E,%.1f,%.1f,010124,003.1,W",
                          s / 3600, s / 60 % 60, s % 60, ld, (lat - ld) * 60, od, (lon - od) * 60, (i % 300) * 0.1,
                          (i % 3600) * 0.1);
            out << Sentence(body);
        }
    }
    ~BenchLog() { std::remove(path_.c_str()); }
    BenchLog(const BenchLog&) = delete;
    BenchLog& operator=(const BenchLog&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

struct CountingHost : testsupport::NmeaHostStub {
    bool MovingMapOn() override { return true; }
};

// Reads the log and decodes every line, as received lines are decoded; fixes counts
// the positions handed on, so that a decoder that drops them cannot look fast.
double DecodeLogSeconds(const std::string& log, long& fixes)
{
    CountingHost host;
    gps::InstallNmeaInputHost(&host);
    gps::ResetNmeaInput();
    long positions = 0;
    gps::PositionSubscription counting(gps::ReceiverPositions(), [&positions](const gps::Fix& fix) {
        if (fix.Has(gps::Fix::Position)) ++positions;
    });
    const auto start = std::chrono::steady_clock::now();
    std::ifstream in(log, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) gps::ProcessNmeaLine(line);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gps::InstallNmeaInputHost(nullptr);
    fixes = positions;
    return seconds;
}

// The whole gpsdecode process, start-up included, as a user would run it on the log.
double GpsdecodeSeconds(const std::string& log)
{
    const auto start = std::chrono::steady_clock::now();
    const int rc = std::system(("gpsdecode -j < '" + log + "' > /dev/null 2>&1").c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return rc == 0 ? seconds : -1.0;
}

void BM_NmeaDecodeVsGpsdecode(benchmark::State& state)
{
    const BenchLog log;
    double ours = 0, reference = 0;
    long fixes = 0;
    for (auto _ : state) {
        ours = DecodeLogSeconds(log.Path(), fixes);
        reference = GpsdecodeSeconds(log.Path());
        state.SetIterationTime(ours);
    }
    // One fix per RMC, and one for the GGA ahead of the first RMC.
    if (fixes != 1000000 + 1) state.SkipWithError("the log did not decode into one fix per RMC");
    state.counters["sentences"] = 2000000;
    state.counters["gpsdecode_s"] = reference;
    if (reference > 0) state.counters["ratio_nmea_decode"] = ours / reference;
}
BENCHMARK(BM_NmeaDecodeVsGpsdecode)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LineAssembly(benchmark::State& state)
{
    std::string stream;
    for (int i = 0; i < 2000; ++i)
        stream += Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    gps::LineAssembler assembler;
    long lines = 0;
    const auto framing = state.range(0) ? gps::LineFraming::Garmin : gps::LineFraming::Nmea;
    for (auto _ : state) {
        assembler.AddBytes(reinterpret_cast<const unsigned char*>(stream.data()), stream.size(), framing,
                           [&](std::string l) { lines += static_cast<long>(l.size()); });
    }
    benchmark::DoNotOptimize(lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_LineAssembly)->Arg(0)->Arg(1);

}  // namespace
