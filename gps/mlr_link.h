// The MLR link: the text method ($GPWPL and $GPRTE sentences that the receiver repeats,
// with an identifier field carrying symbol and comment), the binary fast-dump frames
// with their big-endian records, and the sentences and fixed requests sent.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace gps {

// 4 bytes signed, 3 and 2 bytes unsigned; first byte most significant. Fewer bytes: 0.
std::int32_t MlrBigEndian32(std::string_view bytes);
std::int32_t MlrBigEndian24(std::string_view bytes);
std::int32_t MlrBigEndian16(std::string_view bytes);

// Sentence bodies (without "$", checksum and line end); positions WGS 84.
// The name of 6 and comment of 22 characters keep to blank, hyphen, digits and upper
// case; a symbol outside 0..19 is sent as "0".
std::string MlrWaypointBody(const std::string& name, const std::string& comment, int symbol, double lat, double lon);
// Up to five names; a name blank after filtering is left out with its comma.
std::string MlrRouteBody(int sentenceCount, int sentenceNumber, int routeNumber, const std::string (&names)[5]);
std::string MlrMapProfileBody(int newSegment, double lat, double lon);

// The identifier field's symbol character of symbols 0 to 19.
inline constexpr std::string_view kMlrSymbols = "0123456789ABCDEFGHIJ";
inline constexpr char kMlrFastWaypointRequest[] = "$PMLR,24,02,0301,039B\r\n";
inline constexpr char kMlrFastTrackRequest[] = "$PMLR,24,02,0101,0399\r\n";
inline constexpr char kMlrFastDumpEnd[] = "$PMLR,06,00,02A9\r\n";
inline constexpr int kMlrFastBaud = 38400;
inline constexpr int kMlrEndBaud = 4800;
inline constexpr int kMlrWaypointRecordSize = 22;
inline constexpr int kMlrTrackRecordSize = 18;
inline constexpr std::size_t kMlrMaxLineLength = 250;

struct MlrLinkState {
    std::string StartMarker;  // "$GPWPL", or the single byte 0x8B for binary frames
    std::string EndMarker;    // "$GPRTE" or "#$%"
    std::string Received;     // the accepted sentence ("$" and body, its checksum checked and left off) or frame
    bool ReceivedChecked = false;  // text: the accepted sentence came with a checksum that held
    int ReceiveState = 0;
    bool Abort = false;
    // Text: the damaged parts of lines (each may hide any record, whatever its head) that
    // the last read passed over before the sentence it handed over, and the receiver's own
    // lines (see Download::OddLines) it passed over there, each with its line feed. Of the
    // damaged parts, those in FirstSeenBefore are lines in the form of the receiver's own
    // that came for the first time.
    int DamagedBefore = 0;
    std::string OwnBefore;
    std::string FirstSeenBefore;
    // The text of the damaged parts that had one in the form of a sentence, each with its
    // line feed: what is left of a record may tell which record it was.
    std::string DamagedTextBefore;
    struct PendingSentence {
        int damagedBefore = 0;
        std::string ownBefore;
        std::string firstSeenBefore;
        std::string damagedTextBefore;
        std::string sentence;
        bool checked = false;
    };
    // Text: what the reader learned of the line and the receiver since the port opened,
    // reset whole at each opening.
    struct Download {
        // Whole sentences of a line not yet handed over, each with the damaged parts and
        // own lines before it, and those read since the last of them.
        std::deque<PendingSentence> Pending;
        int DamagedCarry = 0;
        std::string OwnCarry;
        std::string FirstSeenCarry;
        std::string DamagedTextCarry;
        // A record sentence came with a checksum that held, so the receiver sends them on
        // its records and a record sentence without one was cut short or run into another.
        bool RecordChecksums = false;
        // The other kinds that came with a checksum that held: the receiver sends one on
        // each of them, so one without is cut short. A kind that never came with one is
        // judged by its form: receivers leave the checksum off some kinds.
        std::set<std::string, std::less<>> ChecksummedKinds;
        // A record's head came, whole or damaged, so a read that times out after damaged
        // parts met a noisy line, not the wrong output setting.
        bool RecordHeadSeen = false;
        // Whole lines of other kinds without a checksum, in forms no reader knows, as they
        // came. Noise seldom repeats itself: such a line that comes again is the receiver's
        // own, unless it could stand in a record's place.
        std::set<std::string, std::less<>> OddLines;
        // A line came since the port opened. Where the first one came without its "$" the
        // port opened inside it: its damaged parts, counted in OpeningParts, are what the
        // port cut off, no damage the line did.
        bool LineCame = false;
        int OpeningParts = 0;
    };
    Download Text;
    // Text: the failure of the last read's operation on a line too noisy for it.
    std::string NoisyText;
    // Binary: a frame was handed over and the next read checks what follows it.
    bool FrameBefore = false;
    // Binary, after each read: false when the bytes after the frame handed over before
    // did not start a frame, so that frame did not end where its length said.
    bool FrameBeforeEnded = true;
};

// What a fast-dump frame is: records of the kind asked for ('W' or 'T'), the 13-byte
// DEBUT frame or the 11-byte FIN frame. The marker frames are told by their form, never
// by letters that a record's name may hold.
enum class MlrFrameKind { Records, Start, End, Other };
MlrFrameKind ClassifyMlrFrame(std::string_view frame, char recordKind);
MlrLinkState& MlrLink();
void ResetMlrLinkState();

// Start of the program: the link state.
void InitMlrLink();
bool MlrOpenPort(bool useNmeaBaud);
void MlrClosePort();
void RequestMlrAbort();
// "Failure to" the last text read's operation: the line stayed too noisy to read a whole
// cycle of the output.
void ShowMlrLineTooNoisy();
// The reader. Text mode: the next whole sentence starting with the start or end marker.
// A sentence whose checksum holds is whole whatever text its fields hold (a "$" or a head
// inside a name is text), even when its "$" was lost or another sentence shares its line,
// as long as a known kind has its kind's form. Without a checksum a sentence is whole when
// the line's end closes it and it holds exactly the fields its kind has (the known kinds
// only): a record none once a record came with a checksum, another kind none once that
// kind came with one, nor when it ends as a record does.
// Whole sentences of other kinds, the receiver's own lines (see Download::OddLines,
// counted in OwnBefore), and bytes of noise are passed over; every other part of a line
// with the form of a sentence is damaged and counted in DamagedBefore. After a time-out
// with only damaged parts read since a record's head came, NoisyText is shown in place of
// operationText. Binary mode: one whole frame of the record kind ('W' or 'T'), or a DEBUT or FIN frame, handed
// over as soon as it is whole by its own length; the bytes after it must start the next
// frame (see FrameBeforeEnded). A frame that cannot be right fails the read with "The Data
// returned from the GPS is damaged".
bool MlrReceive(const std::string& operationText, char recordKind);
bool MlrReadWaypointText(std::string& line);
bool MlrReadRouteText(std::string& line);
bool MlrReadTrackText(std::string& line);
bool MlrReadMapProfileText(std::string& line);
bool MlrReadWaypointBlock(std::string& frame);
bool MlrReadTrackBlock(std::string& frame);

// Sends answer false only when the write fell short (after "Failure to ...").
bool MlrSendWaypoint(const std::string& name, const std::string& comment, int symbol, double lat, double lon);
bool MlrSendRouteSentence(int sentenceCount, int sentenceNumber, int routeNumber, const std::string (&names)[5]);
bool MlrSendMapProfilePoint(int newSegment, double lat, double lon);
bool MlrSendFactoryReset();

// Fast dump: the request at the transfer rate, then the port reopened at 38,400 baud.
bool MlrStartFastDump(const char* request);
// After the FIN frame: reopened at 4,800 baud and the end of the dump written.
bool MlrEndFastDump();

}  // namespace gps
