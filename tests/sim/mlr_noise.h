// Seeded scenarios of the MLR receiver's text output on a noisy line, for a property test
// of the text downloads. The receiver sends its whole list over and over ("WPTS+ROUTES":
// every waypoint as a $GPWPL sentence, then every route as $GPRTE sentences) with no mark
// where a pass starts; the list may change between passes, may hold a run of records
// twice, and the receiver may mix in lines of its own in forms no reader knows, the same
// every pass, or put a blank after each checksum, and a receiver that checksums its
// records may leave the checksum off some other kinds. The line drops, adds and flips
// bytes, cuts lines and runs them together, cuts a route sentence inside its route number,
// mixes in sentences of other kinds, sends a sentence twice, and may garble one place of
// the cycle byte for byte the same in two passes or in every pass. A scenario keeps the
// list as it stood at every pass and which passes carried noise. Written from the
// protocol; it shares no code with the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace sim {

struct MlrNoiseWaypoint {
    std::string name;      // 1-6 characters of A-Z 0-9 blank hyphen, no blank at the end
    int lat = 0, lon = 0;  // thousandths of a minute, south and west below 0
    int symbol = 0;        // 0-19, sent as "0"-"9", "A"-"J"
    std::string comment;   // up to 22 characters, no blank at the end
    bool padded = false;   // the comment goes out filled with blanks to 22 characters

    // "GPWPL,ddmm.mmm,N,dddmm.mmm,E," + name in 6 characters + symbol + comment
    std::string Body() const;
    // The same waypoint, however its comment was padded.
    bool SameAs(const MlrNoiseWaypoint& other) const;
};

struct MlrNoiseRoute {
    int number = 1;                   // 1-99, sent in 2 digits
    std::vector<std::string> points;  // waypoint names, 1-6 characters

    // "GPRTE,<count>,<number>,C,<route>" + up to five names of 6 characters each
    std::vector<std::string> Bodies() const;
    bool operator==(const MlrNoiseRoute&) const = default;
};

// The receiver's list at one pass.
struct MlrNoiseList {
    std::vector<MlrNoiseWaypoint> waypoints;
    std::vector<MlrNoiseRoute> routes;

    std::vector<std::string> Bodies() const;  // in the order of a pass
    std::size_t Sentences(bool ofRoutes) const;  // of the routes, or of the waypoints
};

class MlrNoise {
public:
    enum class Noise {
        Off,        // no noise and no edits; other sentences still mixed in
        FirstPass,  // noise in the first pass only, the list never changes
        Any,        // noise in any pass, edits between passes
    };

    // Drawn: every shape of scenario the seed draws. Growing: a waypoint list of three that
    // gains a waypoint at the start of every pass after the first, so no pass comes round,
    // with noise in the first pass only. ChangedOnce: a list drawn as Drawn draws one whose
    // records change several at once (added, deleted, edited) at the start of the second
    // pass and stay so; the port opens at the start of a record of the download's kind, and
    // that line alone is damaged.
    enum class Shape { Drawn, Growing, ChangedOnce };
    explicit MlrNoise(std::uint32_t seed, Shape shape = Shape::Drawn);
    // The next pass as the host receives it; the first begins where the port opened.
    std::string NextCycle();
    // The seed, the scenario and every byte sent so far, as C++ string literals.
    std::string Describe() const;
    // Sentences of the download's kind that came whole, as sent, within the first `bytes`.
    int WholeOwnSentences(std::size_t bytes) const;
    // The most cycles that a line of the receiver's own takes to come round in its texts:
    // 1 when each comes the same every cycle, 0 with none.
    std::size_t OwnLineCycles() const;
    // The places of the cycle where lines of the receiver's own stand, and their texts.
    std::size_t OwnLinePlaces() const;
    std::size_t OwnLineTexts() const;

    const std::uint32_t seed;
    bool routes = false;    // the download: routes, else waypoints
    bool checksums = true;  // "$" + body + "*" + checksum + CR LF, else "$" + body + CR LF
    bool blankAfterChecksums = false;
    // Kinds besides the records that a receiver with checksums sends without one, always:
    // the standard leaves the checksum optional on most kinds.
    std::vector<std::string> uncheckedKinds;
    // Lines of the receiver's own that no reader knows, sent without a checksum at the same
    // place every pass, every second or third pass, or in texts that change in turn; one of
    // them may stand at two or three places.
    std::vector<std::string> ownOddLines;
    // The list holds a run of records twice; reading begins outside both copies (from
    // inside one no reader can tell where the cycle ends before it has read two).
    bool repeatedRun = false;
    Noise noise = Noise::Any;
    // Noise repeated byte for byte at one place of the cycle, in two passes in a row, in
    // every pass from the first it struck, or in two to four of the first five passes: a
    // record damaged alone, or a dropout into it from the line before it, a line of the
    // receiver's own or a sentence of a known kind sent the same every pass.
    enum class Repeat { None, Twice, EveryPass, Some };
    Repeat repeated = Repeat::None;
    // Ground truth, one entry per pass sent: the list, and whether noise touched the pass.
    std::vector<MlrNoiseList> lists;
    std::vector<bool> noisy;

private:
    struct Line {
        std::string text;  // as sent, with its line end
        std::string body;  // of a record sentence
        bool record = false;
    };
    struct Damage {
        std::size_t last;  // the lines from the first to this one went out as `bytes`
        std::string bytes;
    };

    int Int(int low, int high);
    bool Chance(double p);
    std::string Junk();
    void OwnLineBeforeTarget();
    void AddOwnLineShapes();
    std::string NewName(const MlrNoiseList& list);
    MlrNoiseWaypoint NewWaypoint(const MlrNoiseList& list);
    MlrNoiseRoute NewRoute(const MlrNoiseList& list);
    std::string Edit(MlrNoiseList& list);
    Line OtherSentence();
    std::string Sentence(const std::string& body) const;
    enum class Aim {
        Any,
        Damage,    // the first line's record does not come whole
        RunInto,   // the first line runs into the next: its line end lost, or bytes dropped across
        Across,    // bytes dropped from the first line into the next, or up to the next one's end
        IntoName,  // bytes dropped from the first line into the next one's identifier or up to its end
    };
    bool AddNoise(const std::vector<Line>& lines, std::size_t first, std::size_t usable, Aim aim, bool repeatedNoise,
                  std::map<std::size_t, Damage>& damage, std::string& what);
    bool Detectable(const std::vector<Line>& sent, const std::string& received, bool firstLost, bool repeatedNoise) const;
    bool Unchecked(const std::string& body) const;

    std::mt19937 rng_;
    MlrNoiseList start_;
    double otherChance_ = 0, noiseChance_ = 0;
    int noisyPasses_ = 0;               // Any: passes from the first that may carry noise
    int persistent_ = -1;               // >= 0: the record at this place is damaged in every pass
    // An own odd line before the record of this place, its text by cycle in turn (empty: not
    // sent that cycle).
    std::map<std::size_t, std::vector<std::string>> oddBefore_;
    std::vector<std::size_t> runPlaces_;  // the places of the records in both copies of the run
    std::vector<int> editPasses_;       // one edit of the list at the start of each of these passes
    bool growing_ = false;              // a waypoint added at the start of every pass after the first
    bool firstLineDamaged_ = false;     // the port opens at a record's line, the only one damaged
    std::size_t repeatTarget_ = 0;      // the record (place in a pass) the repeated noise strikes
    std::string repeatBefore_;          // a sentence sent the same before it every pass, or empty
    bool repeatFromBefore_ = false;     // the noise starts in the line before the record
    int repeatStart_ = 0;               // the first pass it may strike
    unsigned repeatPasses_ = 0;         // Some: the passes (bits 0-4) it strikes
    bool openAfterTarget_ = false;      // the line opens at the line after the record it strikes
    bool quietBefore_ = false;          // no other noise and no edit in the passes before it strikes
    int repeatFrom_ = -1;               // the first pass it struck
    Damage repeatDamage_{};
    std::vector<std::string> repeatTexts_;  // the lines it struck, as sent
    bool targetWhole_ = false;          // the last pass handed the record it strikes over whole
    std::vector<std::string> checkedKinds_;  // other kinds that went out whole with a checksum since the port opened
    std::vector<std::string> passes_;   // the bytes of each pass
    std::vector<std::string> notes_;    // what happened in each pass
    std::vector<std::size_t> wholeOwnEnds_;  // where each sentence of the download's kind sent whole ends
    std::size_t sent_ = 0;
    int clock_ = 0;                     // seconds of the other sentences' time of day
};

}  // namespace sim
