// A simulated MLR receiver for the receiver tests, written from the protocol: the
// repeating $GPWPL/$GPRTE text output of each data-output setting, and the binary fast
// dump (DEBUT frame, record frames, FIN frame) that starts once the host's line runs at
// 38,400 baud after a "$PMLR" request. It shares no code with the program.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The XOR of the body's bytes.
unsigned NmeaChecksum(std::string_view body);
// "$" + body + "*" + XOR checksum + CR LF.
std::string NmeaLine(std::string_view body);
// Record frames: 0x8B, 0, kind, 1, 0, count, the records, 4 trailer bytes.
std::string MlrFrame(char kind, const std::vector<std::string>& records);
std::string MlrDebutFrame();  // 13 bytes
std::string MlrFinFrame();    // 11 bytes
std::string MlrWaypointRecord(const std::string& name, std::uint32_t time, double lat, double lon,
                              std::uint32_t decimetres);
std::string MlrTrackRecord(std::uint32_t time, double lat, double lon, std::uint32_t decimetres, bool newSegment);

class MlrReceiver {
public:
    // Bytes from the host; the receiver answers nothing directly.
    std::string Feed(std::string_view bytes);
    // What the receiver sends unasked at the given line speed by the time nowMs: the
    // pending fast dump once the line runs at 38,400 baud, with its silences.
    std::string Idle(int baud, std::int64_t nowMs = 0);
    // One pass of the text output for the data-output setting ("wpts", "track", "other").
    std::string TextCycle(const std::string& output);
    int PassesSent() const { return passes_; }  // of the text output

    std::vector<std::string> waypointRecords, trackRecords;         // 22- and 18-byte records
    std::vector<std::string> textWaypoints, textRoutes, textTrack;  // sentence bodies
    std::vector<std::string> fromHost;                              // complete lines from the host
    int endBaud = 0;                                                // the line speed when "$PMLR,06,00,02A9" came
    int currentBaud = 0;

    // The dump's shape and faults.
    std::size_t recordsPerFrame = 255;
    int stopAfterFrames = -1;  // >= 0: the dump stops after this many record frames (no FIN)
    int cutFrame = -1;         // >= 0: this record frame (from 0) loses bytes on the line
    std::size_t cutAt = 0, cutBytes = 0;
    // The dump's pace: the line stays silent for ms before byte `at` of frame `frame`
    // (frames counted from the DEBUT frame, 0).
    struct Silence {
        std::size_t frame, at;
        int ms;
    };
    std::vector<Silence> silences;
    std::int64_t dumpStartedAt = -1;  // the time the dump began
    // Line noise in the text output: the sentence of that index in a pass (from 0) goes
    // out as these bytes, in the first damagedPasses passes (-1: in every pass).
    std::map<std::size_t, std::string> damagedText;
    int damagedPasses = -1;
    // The same by the sentence's body, wherever it stands in the pass.
    std::map<std::string, std::string> damagedBodies;
    // Noise of single passes: in pass p (from 0) the sentence of that index goes out as
    // noiseByPass[p] gives.
    std::vector<std::map<std::size_t, std::string>> noiseByPass;
    // A burst of noise that runs two sentences together: the line end after the sentence
    // of each index (after the last one, the next pass's first follows) and the "$" of
    // the sentence after it are lost, in the first runPasses passes (-1: every pass).
    // The first keeps only runCut bytes (0: all of it), and runJunk stands between.
    std::vector<std::size_t> runTogether;
    int runPasses = 1;
    std::size_t runCut = 0;
    std::string runJunk;
    // Sentences of other kinds (bodies) sent before the sentence of that index.
    std::map<std::size_t, std::string> otherBefore;
    // The output as the host finds it: the first pass begins at this sentence, cut into
    // by this many bytes (the line opened in the middle of a sentence).
    std::size_t startAt = 0, startCut = 0;
    bool withoutChecksums = false;  // every sentence goes out as "$" + body + CR LF
    std::string afterChecksum;      // between each checksum and its line end
    // Lines of the receiver's own, sent as they stand with a line end before the sentence
    // of that index, in every pass.
    std::map<std::size_t, std::string> ownLinesBefore;
    // The same in turn by pass: the text in pass p is texts[p % size], none when empty (a
    // line of some cycles only, or a datum line that changes its text).
    std::map<std::size_t, std::vector<std::string>> ownLinesByPass;
    // Sentences of other kinds that the receiver mixes in by its own clock, not by its list:
    // before every `every`-th record sentence it sends (counted over all passes, the first
    // pass's unsent ones too, from 1) the bodies that `bodies` gives for their n-th sending
    // (from 0), each a line of its own, checksummed as the records are. Their places drift
    // from pass to pass where `every` does not divide the pass, and their texts may change
    // every time (a time of day, a counter).
    struct Interleaved {
        std::size_t every = 1;
        std::function<std::vector<std::string>(int n)> bodies;
    };
    std::vector<Interleaved> interleaved;
    // Sentences (by index in a pass) that go out twice in a row.
    std::vector<std::size_t> sentTwice;
    // From this pass on (counted from 0) the receiver's waypoints and routes are these
    // (empty: as before).
    int changeAtPass = -1;
    // From the second pass on the waypoint list gains a waypoint at its end every pass
    // (N00001 at 45 degrees and a thousandth of a minute north, 122 degrees 15 minutes west;
    // N00002 two thousandths north ...), so that no pass is the one before it again.
    bool growsEveryPass = false;
    std::vector<std::string> changedWaypoints, changedRoutes;

private:
    std::string partial_;
    char pendingDump_ = 0;
    std::string dump_;                // the dump's bytes not yet sent
    std::vector<std::int64_t> due_;   // the time each of them goes out
    int passes_ = 0;
    std::size_t recordsSent_ = 0;       // record sentences over all passes, for `interleaved`
    std::vector<int> interleavedSent_;  // the sendings of each of `interleaved` so far
    bool dollarLost_ = false;  // the next sentence loses its "$"
};

}  // namespace sim
