// The MLR link layer: sentences, the line and frame reader, the fast-dump reopenings.
#include "gps/mlr_link.h"

#include "core/globals.h"
#include "gps/receiver_link_host.h"
#include "core/string_helpers.h"
#include "gps/gps_window_links.h"
#include "gps/magellan_link.h"
#include "gps/serial_link.h"
#include "gps/transfer_frame.h"
#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace gps {

namespace {

constexpr int kMlrPollMs = 2;
constexpr int kReadTimeoutMs = 10000;
constexpr unsigned char kFrameStart = 0x8B;

std::int32_t BigEndian(std::string_view bytes, std::size_t count)
{
    if (bytes.size() < count) return 0;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < count; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[i]);
    return static_cast<std::int32_t>(v);
}

// Upper case, blank, hyphen, digits and letters only, padded or cut to the width.
std::string MlrText(const std::string& text, std::size_t width)
{
    std::string out = core::UpperCaseText(text);
    for (char& c : out)
        if (!(c == ' ' || c == '-' || platform::IsAsciiDigit(c) || (c >= 'A' && c <= 'Z'))) c = ' ';
    return core::PadRightSpaces(out, static_cast<int>(width));
}

bool Write(const std::string& bytes, const char* description)
{
    return CheckedGpsWrite(bytes, core::ResourceString(description));
}

// A read of the text output. When it fails with the time-out after noise only, the line
// was too noisy, not set to the wrong output.
bool ReadText(const char* end, const char* operation, const char* output, std::string& line)
{
    MlrLinkState& s = MlrLink();
    s.StartMarker = "$GPWPL";
    s.EndMarker = end;
    const std::string failed = core::ResourceString(operation) + "\r\n\r\n";
    s.NoisyText = failed + core::ResourceString("The line stayed too noisy to read a whole cycle of the GPS output");
    const bool ok =
        MlrReceive(failed + core::ResourceString("You may need to configure the GPS Data Output to") + " " + output, 0);
    line = ok ? s.Received : std::string();
    return ok;
}

// 0x8B, a byte not checked, the record kind, 1, 0: the start of a frame of records.
bool IsRecordHeader(std::string_view bytes, char recordKind)
{
    return bytes.size() >= 5 && static_cast<unsigned char>(bytes[0]) == kFrameStart && bytes[2] == recordKind &&
           bytes[3] == 1 && bytes[4] == 0;
}

// A whole frame of records taken at the wrong length shows itself in latitudes beyond
// 90 degrees; where a frame ends is told by its length alone, never by record bytes.
bool LatitudesPossible(std::string_view frame, char recordKind)
{
    const std::size_t size = recordKind == 'W' ? kMlrWaypointRecordSize : kMlrTrackRecordSize;
    const std::size_t latitude = recordKind == 'W' ? 10 : 6;
    constexpr std::int32_t kRightAngle = 1 << 30;  // 90 degrees in units of 360 / 2^32
    for (std::size_t at = 6; at + size + 4 <= frame.size(); at += size) {
        const std::int32_t lat = MlrBigEndian32(frame.substr(at + latitude));
        if (lat > kRightAngle || lat < -kRightAngle) return false;
    }
    return true;
}

// The sentences a receiver sends besides its records, each with the number of fields
// (separators after the head) that a whole one holds, in the forms of every version of
// the standard: satellites in view come in fours, none at all, and with a signal's number
// after them; a position without its time and status as the oldest receivers send it.
// One that holds more or fewer fields may hide a record run into it, or be two lines run
// together whose checksum holds by chance.
struct OtherKind {
    std::string_view name;
    int minFields, maxFields;
    int step = 1;   // the counts between that a whole one may hold
    int slack = 0;  // and as many more
};
constexpr OtherKind kOtherKinds[] = {
    {"GPAAM", 5, 5},   {"GPALM", 15, 15}, {"GPAPA", 11, 11}, {"GPAPB", 14, 15},   {"GPBOD", 6, 6},
    {"GPBWC", 12, 13}, {"GPBWR", 12, 13}, {"GPBWW", 10, 10}, {"GPDBT", 6, 6},     {"GPDPT", 2, 3},
    {"GPGGA", 14, 14}, {"GPGLL", 4, 7},   {"GPGRS", 14, 14}, {"GPGSA", 17, 18},   {"GPGST", 8, 8},
    {"GPGSV", 3, 20, 4, 1}, {"GPHDG", 5, 5}, {"GPHDM", 2, 2},   {"GPHDT", 2, 2},     {"GPMSK", 5, 6},
    {"GPMSS", 4, 5},   {"GPRMA", 11, 11}, {"GPRMB", 13, 14}, {"GPRMC", 11, 13},   {"GPVTG", 4, 9},
    {"GPXTE", 5, 6},   {"GPZDA", 6, 6},   {"PMLR", 1, 8}};
constexpr std::string_view kRecordHeads[] = {"GPWPL", "GPRTE"};

const OtherKind* FindOtherKind(std::string_view name)
{
    for (const OtherKind& kind : kOtherKinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

// Whether a sentence of that kind ("$" and body, without a checksum) holds the fields a
// whole one holds.
bool OtherForm(const OtherKind& kind, std::string_view sentence)
{
    const int fields = static_cast<int>(std::count(sentence.begin(), sentence.end(), ','));
    return fields >= kind.minFields && fields <= kind.maxFields && (fields - kind.minFields) % kind.step <= kind.slack;
}

bool HoldsRecordHead(std::string_view text)
{
    return std::any_of(std::begin(kRecordHeads), std::end(kRecordHeads),
                       [&](std::string_view head) { return text.find(head) != std::string_view::npos; });
}

// A known sentence's name (the records' own or another that receivers send), or empty.
std::string_view KnownSentenceName(std::string_view name)
{
    for (std::string_view record : kRecordHeads)
        if (record == name) return record;
    const OtherKind* kind = FindOtherKind(name);
    return kind ? kind->name : std::string_view();
}

// The letters or digits from `at` up to a comma, four to eight of them: the name in a
// sentence's head, or empty.
std::string_view HeadName(std::string_view line, std::size_t at)
{
    std::size_t end = at;
    while (end < line.size() && end - at < 8 &&
           (platform::IsAsciiUpper(line[end]) || platform::IsAsciiDigit(line[end])))
        ++end;
    return end - at >= 4 && end < line.size() && line[end] == ',' ? line.substr(at, end - at) : std::string_view();
}

// Where a sentence may start: "$" and a head, or a known head whose "$" was lost (the end
// of the line before it, or bytes of noise, ran it into this one).
bool SentenceStart(std::string_view line, std::size_t at)
{
    if (line[at] == '$') return !HeadName(line, at + 1).empty();
    return (at == 0 || line[at - 1] != '$') && !KnownSentenceName(HeadName(line, at)).empty();
}

// The sentence from `at` (its "$" or its head) if a checksum ends it and holds: one whole
// sentence, whatever text its fields hold. Answers its end, or 0.
std::size_t ChecksummedEnd(std::string_view line, std::size_t at)
{
    const std::size_t star = line.find('*', at + 1);
    if (star == std::string_view::npos || star + 3 > line.size()) return 0;
    const std::size_t body = line[at] == '$' ? at + 1 : at;
    const std::string sum = core::UpperCaseText(std::string(line.substr(star + 1, 2)));
    return sum == MagellanChecksumHex(line.substr(body, star - body)) ? star + 3 : 0;
}

// Whether the sentence from `at` to `end` holds a "$" that starts a sentence whose own
// checksum holds to the same end: two sentences run together, the first's text of the
// checksum (0x24, the "$") cancelling out. The inner one is the whole sentence.
bool RunInBefore(std::string_view line, std::size_t at, std::size_t end)
{
    for (std::size_t k = line.find('$', at + 1); k < end - 3; k = line.find('$', k + 1))
        if (SentenceStart(line, k) && ChecksummedEnd(line, k) == end) return true;
    return false;
}

// Text that may be what is left of a sentence: a letter or digit, a field separator, a
// checksum's star or a sentence's "$". Bytes of noise without them are none.
bool SentenceLike(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return c == ',' || c == '*' || c == '$' || platform::IsAsciiLetterOrDigit(c); });
}

// Digits with one decimal point at most, at least one digit.
bool Number(std::string_view text)
{
    return !text.empty() && std::count(text.begin(), text.end(), '.') <= 1 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || platform::IsAsciiDigit(c); }) &&
           text != ".";
}

// The form of a record's sentence ("$" and body, without a checksum): a waypoint's position
// and its identifier of up to 29 characters (name, symbol, comment); a route sentence's
// counts, its kind letter, its route and names of up to six characters, as much as the
// route download reads: any route text, names empty or as many as come. A damaged line
// whose checksum holds by chance seldom keeps it. `checked`: its checksum held; without
// one only the form this receiver sends tells a whole sentence from one cut short or run
// into another: for a route sentence a route number of two digits and one to five names of
// six characters.
bool RecordForm(std::string_view sentence, bool checked)
{
    std::vector<std::string_view> fields;
    for (std::size_t at = 1;;) {
        const std::size_t comma = sentence.find(',', at);
        fields.push_back(sentence.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    auto digits = [](std::string_view text) { return Number(text) && text.find('.') == std::string_view::npos; };
    // Without a checksum only the receiver's own widths tell a whole waypoint from one cut
    // short or cut into: minutes in thousandths, degrees in 2 and 3 digits, and an
    // identifier of a padded name and a symbol at least.
    auto minutes = [&](std::string_view text, std::size_t degrees) {
        return checked || (text.size() == degrees + 6 && text[degrees + 2] == '.' && digits(text.substr(0, degrees + 2)) &&
                           digits(text.substr(degrees + 3)));
    };
    if (fields[0] == "GPWPL")
        return fields.size() == 6 && Number(fields[1]) && minutes(fields[1], 2) && (fields[2] == "N" || fields[2] == "S") &&
               Number(fields[3]) && minutes(fields[3], 3) && (fields[4] == "E" || fields[4] == "W") &&
               fields[5].size() >= (checked ? 1 : 7) && fields[5].size() <= 29;
    if (fields[0] != "GPRTE" || fields.size() < 5 || !digits(fields[1]) || !digits(fields[2]) ||
        fields[3].size() != 1 || !platform::IsAsciiUpper(fields[3][0]))
        return false;
    // This receiver sends its route number in two digits: text there is a cut run into names.
    if (!checked && (fields[4].size() != 2 || !digits(fields[4]) || fields.size() < 6 || fields.size() > 10)) return false;
    // Names in six characters, padded with blanks.
    return std::all_of(fields.begin() + 5, fields.end(),
                       [&](std::string_view name) { return checked ? name.size() <= 6 : name.size() == 6; });
}

bool IsRecordName(std::string_view name) { return name == kRecordHeads[0] || name == kRecordHeads[1]; }

// Whether a line ends as a record's sentence does from one of its fields on: a longitude's
// hemisphere and a waypoint's identifier as this receiver sends it (a name in six
// characters, its symbol and a comment), or a route sentence's kind letter, its route
// number in two digits and one to five names. A line of another kind that ends so holds
// the remains of a record that a dropout ran it into.
bool HoldsRecordEnd(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        const std::size_t comma = line.find(',', at);
        fields.push_back(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    auto digit = [](char c) { return platform::IsAsciiDigit(c); };
    // Names and comments keep to upper case, digits, blank and hyphen.
    auto text = [&](std::string_view field, std::size_t shortest, std::size_t longest) {
        return field.size() >= shortest && field.size() <= longest && std::all_of(field.begin(), field.end(), [&](char c) {
                   return (c >= 'A' && c <= 'Z') || digit(c) || c == ' ' || c == '-';
               });
    };
    const std::size_t n = fields.size();
    if (n >= 3 && (fields[n - 2] == "E" || fields[n - 2] == "W") && text(fields[n - 1], 7, 29)) return true;
    for (std::size_t names = 1; names <= 5 && names + 3 <= n; ++names) {
        const std::string_view kind = fields[n - names - 2], route = fields[n - names - 1];
        if (kind.size() == 1 && platform::IsAsciiUpper(kind[0]) && route.size() == 2 && digit(route[0]) &&
            digit(route[1]) &&
            std::all_of(fields.end() - static_cast<std::ptrdiff_t>(names), fields.end(),
                        [&](std::string_view name) { return text(name, 1, 6); }))
            return true;
    }
    return false;
}

// A sentence without a checksum, closed by the line's end, that holds exactly the fields
// its kind has: a record's the form above. Answers its kind's name, or empty.
std::string_view WholeUnchecked(std::string_view sentence)
{
    if (!sentence.starts_with('$') || sentence.find('*') != std::string_view::npos) return {};
    // A record run in at its end, its "$" lost, may leave as many fields as a kind has.
    for (std::string_view record : kRecordHeads)
        for (std::size_t at = sentence.find(record, 2); at != std::string_view::npos;
             at = sentence.find(record, at + 1))
            if (RecordForm("$" + std::string(sentence.substr(at)), false)) return {};
    const std::string_view name = HeadName(sentence, 1);
    for (std::string_view record : kRecordHeads)
        if (name == record) return RecordForm(sentence, false) ? record : std::string_view();
    const OtherKind* kind = FindOtherKind(name);
    return kind && OtherForm(*kind, sentence) ? kind->name : std::string_view();
}

// What a line's parts passed over before a sentence of the awaited kinds: damaged parts,
// and lines of the receiver's own.
struct PassedOver {
    int damaged = 0;
    std::string own;        // each with its line feed
    std::string firstSeen;  // counted damaged too
    std::string damagedText;  // of the damaged parts in the form of a sentence, each with its line feed
};

void PassDamaged(PassedOver& passed, std::string_view text)
{
    ++passed.damaged;
    if (text.starts_with('$')) passed.damagedText.append(text).push_back('\n');
}

void Take(std::vector<MlrLinkState::PendingSentence>& taken, PassedOver& passed, std::string sentence, bool checked)
{
    taken.push_back({std::exchange(passed.damaged, 0), std::exchange(passed.own, {}),
                     std::exchange(passed.firstSeen, {}), std::exchange(passed.damagedText, {}), std::move(sentence),
                     checked});
}

// Whether a whole line without a checksum is one of the receiver's own: of a kind no reader
// knows and that never came with a checksum, and it came before just as it stands (noise
// seldom repeats itself; the first time it is damaged). None may stand in a record's place:
// a known kind out of its forms, or a line that holds a record's end, is damaged however
// often it comes (and one where another pass held a record, which the download sees).
// Any other line is remembered, to be known the next time: the first time it is damaged,
// but in the form of the receiver's own (the download may find it again at its place).
enum class OddLine { Damaged, FirstSeen, Own };
OddLine OwnLine(std::string_view line, MlrLinkState::Download& d)
{
    const std::string_view name = HeadName(line, 1);
    if (line.find('*') != std::string_view::npos || HoldsRecordHead(line) || FindOtherKind(name) ||
        d.ChecksummedKinds.contains(name) || HoldsRecordEnd(line))
        return OddLine::Damaged;
    const bool firstTime = d.OddLines.emplace(line).second;
    return firstTime ? OddLine::FirstSeen : OddLine::Own;
}

// A part of a line that no checksum holds together, split where a "$" starts a sentence (a
// head without its "$" may be a name). `atEnd`: the line's end closes it; `wholeLine`: it
// is the whole line.
void TakeUnchecked(std::string_view text, bool atEnd, bool wholeLine, MlrLinkState& s,
                   std::vector<MlrLinkState::PendingSentence>& taken, PassedOver& passed)
{
    MlrLinkState::Download& d = s.Text;
    std::vector<std::size_t> starts;
    for (std::size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at + 1))
        if (SentenceStart(text, at)) starts.push_back(at);
    // Only text with a sentence's form may be what is left of one: blanks after a checksum
    // are none.
    if (SentenceLike(text.substr(0, starts.empty() ? text.size() : starts.front()))) ++passed.damaged;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const bool last = i + 1 == starts.size();
        const std::string_view sentence =
            text.substr(starts[i], last ? std::string_view::npos : starts[i + 1] - starts[i]);
        const std::string_view kind = last && atEnd ? WholeUnchecked(sentence) : std::string_view();
        // Only an unknown line alone is remembered, to be known as the receiver's own when
        // it comes again.
        const bool aloneAndUnknown = kind.empty() && wholeLine && starts.size() == 1 && starts[0] == 0 && atEnd;
        if (aloneAndUnknown) {
            const OddLine odd = OwnLine(sentence, d);
            if (odd == OddLine::Own) {
                passed.own.append(sentence).push_back('\n');
                continue;
            }
            if (odd == OddLine::FirstSeen) passed.firstSeen.append(sentence).push_back('\n');
        }
        // A kind that came with a checksum was cut short where its checksum stood, or run
        // into another; the record kinds share one habit. A sentence of another kind that
        // ends as a record does was run into one.
        const bool record = IsRecordName(kind);
        const bool whole = !kind.empty() && (record ? !d.RecordChecksums
                                                    : !d.ChecksummedKinds.contains(kind) && !HoldsRecordEnd(sentence));
        if (!whole) {
            PassDamaged(passed, sentence);
        } else if (sentence.substr(0, 6) == s.StartMarker || sentence.substr(0, 6) == s.EndMarker) {
            Take(taken, passed, std::string(sentence), false);
        }
    }
}

// A received line: its whole sentences of the awaited kinds, each with the number of
// damaged parts and own lines before it, queued for the reads; whole sentences of other
// kinds are passed over, and every other part that has the form of a sentence is damaged,
// whatever its head.
void TakeLine(std::string_view line, MlrLinkState& s)
{
    MlrLinkState::Download& d = s.Text;
    d.RecordHeadSeen = d.RecordHeadSeen || HoldsRecordHead(line);
    std::vector<MlrLinkState::PendingSentence> taken;
    PassedOver passed;
    std::size_t from = 0;
    bool afterSentence = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (!SentenceStart(line, at)) continue;
        const std::size_t end = ChecksummedEnd(line, at);
        if (end == 0 || RunInBefore(line, at, end)) continue;
        // Where a line end or a "$" is missing before a sentence, what stood there is lost.
        const int before = passed.damaged;
        if (at > from) TakeUnchecked(line.substr(from, at - from), false, false, s, taken, passed);
        if (passed.damaged == before && (afterSentence || line[at] != '$')) ++passed.damaged;
        const std::string sentence = (line[at] == '$' ? "" : "$") + std::string(line.substr(at, end - at));
        const std::string_view body = std::string_view(sentence).substr(0, sentence.size() - 3);
        const std::string_view name = HeadName(sentence, 1);
        const OtherKind* other = FindOtherKind(name);
        // A known kind out of its forms is two lines run together whose checksum holds by
        // chance, however often it comes; so is a kind passed over that ends as a record does.
        const bool awaited = body.substr(0, 6) == s.StartMarker || body.substr(0, 6) == s.EndMarker;
        if (IsRecordName(name) ? !RecordForm(body, true)
                               : (other && !OtherForm(*other, body)) || (!awaited && HoldsRecordEnd(body))) {
            PassDamaged(passed, sentence);
        } else {
            if (IsRecordName(name)) d.RecordChecksums = true;
            else d.ChecksummedKinds.emplace(name);
            if (awaited) Take(taken, passed, std::string(body), true);
        }
        from = end;
        at = end - 1;
        afterSentence = true;
    }
    if (from < line.size()) TakeUnchecked(line.substr(from), true, from == 0, s, taken, passed);
    if (!line.empty() && !std::exchange(d.LineCame, true) && !line.starts_with('$')) {
        d.OpeningParts = passed.damaged;
        for (const MlrLinkState::PendingSentence& t : taken) d.OpeningParts += t.damagedBefore;
    }
    for (MlrLinkState::PendingSentence& t : taken) {
        t.damagedBefore += std::exchange(d.DamagedCarry, 0);
        t.ownBefore.insert(0, std::exchange(d.OwnCarry, {}));
        t.firstSeenBefore.insert(0, std::exchange(d.FirstSeenCarry, {}));
        t.damagedTextBefore.insert(0, std::exchange(d.DamagedTextCarry, {}));
        d.Pending.push_back(std::move(t));
    }
    d.DamagedCarry += passed.damaged;
    d.OwnCarry += passed.own;
    d.FirstSeenCarry += passed.firstSeen;
    d.DamagedTextCarry += passed.damagedText;
}

void ShowDamaged()
{
    platform::Dialogs().MessageDlg(core::ResourceString("The Data returned from the GPS is damaged"),
                                   platform::MsgDlgType::Information, platform::mbOK,
                                   core::ResourceString("GPS Communication Failure"));
}

bool ReadBlock(char kind, std::string& frame)
{
    MlrLinkState& s = MlrLink();
    s.StartMarker = std::string(1, static_cast<char>(kFrameStart));
    s.EndMarker = "#$%";
    const bool ok = MlrReceive(
        core::ResourceString(kind == 'W' ? "Get WayPoint from the GPS" : "Get TrackPoint from the GPS"), kind);
    frame = ok ? s.Received : std::string();
    return ok;
}

}  // namespace

MlrFrameKind ClassifyMlrFrame(std::string_view frame, char recordKind)
{
    if (frame.size() >= 6 && IsRecordHeader(frame, recordKind)) return MlrFrameKind::Records;
    if (frame.empty() || static_cast<unsigned char>(frame[0]) != kFrameStart) return MlrFrameKind::Other;
    if (frame.size() == 13 && frame.find("DEBUT") != std::string_view::npos) return MlrFrameKind::Start;
    if (frame.size() == 11 && frame.find("FIN") != std::string_view::npos) return MlrFrameKind::End;
    return MlrFrameKind::Other;
}

std::int32_t MlrBigEndian32(std::string_view bytes) { return BigEndian(bytes, 4); }
std::int32_t MlrBigEndian24(std::string_view bytes) { return BigEndian(bytes, 3); }
std::int32_t MlrBigEndian16(std::string_view bytes) { return BigEndian(bytes, 2); }

std::string MlrWaypointBody(const std::string& name, const std::string& comment, int symbol, double lat, double lon)
{
    const char symbolChar = symbol >= 0 && symbol < static_cast<int>(kMlrSymbols.size()) ? kMlrSymbols[static_cast<std::size_t>(symbol)] : '0';
    return "GPWPL," + FormatMagellanLatLon(lon, lat) + "," +
           MlrText(name.substr(0, static_cast<std::size_t>(std::max(core::TheSettings().WaypointNameLength, 0))), 6) +
           symbolChar + MlrText(core::TrimTrailingBlanks(comment.substr(0, 22)), 22);
}

std::string MlrRouteBody(int sentenceCount, int sentenceNumber, int routeNumber, const std::string (&names)[5])
{
    std::string route = std::to_string(routeNumber);
    if (routeNumber <= 9) route = "0" + route;
    std::string body =
        "GPRTE," + std::to_string(sentenceCount) + "," + std::to_string(sentenceNumber) + ",C," + route.substr(0, 2);
    for (const std::string& name : names) {
        const std::string text = MlrText(name.substr(0, 6), 6);
        if (!core::IsBlank(text)) body += "," + text;
    }
    return body;
}

std::string MlrMapProfileBody(int newSegment, double lat, double lon)
{
    return "GPWPL," + FormatMagellanLatLon(lon, lat) + ",-------" + (newSegment > 0 ? "C" : "A") + std::string(21, '-');
}

MlrLinkState& MlrLink()
{
    static MlrLinkState state;
    return state;
}

void ResetMlrLinkState() { MlrLink() = MlrLinkState{}; }
const platform::StateReset mlrLinkReset{"gps/mlr_link", ResetMlrLinkState};

void InitMlrLink()
{
    ResetMlrLinkState();
}

bool MlrOpenPort(bool useNmeaBaud)
{
    ReceiverLinkHostOf().StopMovingMap();
    MlrLink().Abort = false;
    MlrLink().Text = {};
    const int baud = useNmeaBaud && core::TheSettings().NmeaBaudRate > 0 ? core::TheSettings().NmeaBaudRate
                                                                        : core::TheSettings().GpsBaudRate;
    if (!OpenSerialPort(core::TheSettings().GpsComPort, baud, core::TheSettings().GpsParity,
                        core::TheSettings().GpsStopBits))
        return false;
    core::WaitMilliseconds(200);
    return true;
}

void MlrClosePort()
{
    core::WaitMilliseconds(200);
    CloseGpsSerial();
}

void RequestMlrAbort() { MlrLink().Abort = true; }

void ShowMlrLineTooNoisy() { ShowFailureTo(MlrLink().NoisyText); }

bool MlrReceive(const std::string& operationText, char recordKind)
{
    MlrLinkState& s = MlrLink();
    platform::Clock& clock = platform::GetClock();
    const std::int64_t start = clock.TickCount();
    const bool binary = s.StartMarker.size() == 1 && static_cast<unsigned char>(s.StartMarker[0]) == kFrameStart;
    const std::size_t recordSize = recordKind == 'W' ? kMlrWaypointRecordSize : kMlrTrackRecordSize;
    s.ReceiveState = 1;
    s.Received.clear();
    s.ReceivedChecked = false;
    s.DamagedBefore = 0;
    s.OwnBefore.clear();
    s.FirstSeenBefore.clear();
    s.DamagedTextBefore.clear();
    // A line that held more than one whole sentence hands them over one a read.
    auto handOver = [&s] {
        std::deque<MlrLinkState::PendingSentence>& pending = s.Text.Pending;
        if (pending.empty()) return false;
        s.Received = std::move(pending.front().sentence);
        s.ReceivedChecked = pending.front().checked;
        s.DamagedBefore = pending.front().damagedBefore;
        s.OwnBefore = std::move(pending.front().ownBefore);
        s.FirstSeenBefore = std::move(pending.front().firstSeenBefore);
        s.DamagedTextBefore = std::move(pending.front().damagedTextBefore);
        pending.pop_front();
        s.ReceiveState = 0;
        return true;
    };
    if (!binary && handOver()) return true;
    // After a frame the next one follows at once: nothing may stand between them. Before
    // the first, noise and false starts are passed over.
    const bool strict = std::exchange(s.FrameBefore, false);
    s.FrameBeforeEnded = true;
    std::string buffer, replay;  // replay: bytes after a false start, read again
    bool overlong = false, damaged = false;
    std::size_t expected = 0;  // the length of the frame under way, once known
    for (;;) {
        int b = -1;
        if (!replay.empty()) {
            b = static_cast<unsigned char>(replay.front());
            replay.erase(0, 1);
        } else if (GpsBytesWaiting()) {
            b = ReadGpsByte();
        }
        if (b < 0) {
            core::WaitMilliseconds(kMlrPollMs);
        } else if (!binary) {
            if (b == '\n' || b == '\r') {  // a carriage return whose line feed was lost ends its line too
                if (overlong) ++s.Text.DamagedCarry;  // no sentence is that long: run together or noise
                else TakeLine(buffer, s);
                buffer.clear();
                overlong = false;
                handOver();
            } else {
                if (buffer.size() >= kMlrMaxLineLength) {  // noise: dropped up to the line end
                    overlong = true;
                    buffer.clear();
                }
                if (!overlong) buffer += static_cast<char>(b);
            }
        } else if (buffer.empty() && b != kFrameStart) {
            if (strict) {  // the frame before did not end where its length said
                damaged = true;
                s.FrameBeforeEnded = false;
            }  // before the first frame: noise, dropped
        } else {
            buffer += static_cast<char>(b);
            if (expected == 0) {
                switch (ClassifyMlrFrame(buffer, recordKind)) {
                case MlrFrameKind::Records:
                    expected = 6 + static_cast<unsigned char>(buffer[5]) * recordSize + 4;
                    break;
                case MlrFrameKind::Start:
                case MlrFrameKind::End:
                    expected = buffer.size();
                    break;
                case MlrFrameKind::Other:
                    if (buffer.size() < 13) break;  // not told yet
                    if (strict) {
                        damaged = true;
                        s.FrameBeforeEnded = false;
                    } else {  // a false start: resynchronised at the next frame start
                        const std::size_t next = buffer.find(static_cast<char>(kFrameStart), 1);
                        replay = (next == std::string::npos ? std::string() : buffer.substr(next)) + replay;
                        buffer.clear();
                    }
                    break;
                }
            }
            if (expected != 0 && buffer.size() == expected) {
                if (LatitudesPossible(buffer, recordKind)) {
                    s.Received = buffer;
                    s.ReceiveState = 0;
                    s.FrameBefore = true;
                } else {
                    damaged = true;
                }
            }
        }
        // A line or frame that came whole is handed over even when Stop was pressed or
        // the time ran out with it: the next read reports those.
        if (s.ReceiveState == 0) return true;
        if (s.Abort) {
            platform::Dialogs().MessageDlg(core::ResourceString("GPS Transfer Aborted at User Request"),
                                           platform::MsgDlgType::Information, platform::mbOK,
                                           core::ResourceString("GPS User Abort"));
            s.ReceiveState = 0;
            return false;
        }
        if (damaged) {
            s.ReceiveState = 0;
            ShowDamaged();
            return false;
        }
        if (std::llabs(clock.TickCount() - start) > kReadTimeoutMs) {
            s.ReceiveState = 0;
            ShowFailureTo(!binary && s.Text.DamagedCarry > 0 && s.Text.RecordHeadSeen ? s.NoisyText : operationText);
            return false;
        }
    }
}

bool MlrReadWaypointText(std::string& line)
{
    return ReadText("#$%", "Get WayPoint from the GPS", "WPTS+ROUTES", line);
}
bool MlrReadRouteText(std::string& line) { return ReadText("$GPRTE", "Get Route from the GPS", "WPTS+ROUTES", line); }
bool MlrReadTrackText(std::string& line) { return ReadText("#$%", "Get TrackPoint from the GPS", "TRACK", line); }
bool MlrReadMapProfileText(std::string& line)
{
    return ReadText("#$%", "Get Map Profile Point from the GPS", "MAP PROFILE", line);
}
bool MlrReadWaypointBlock(std::string& frame) { return ReadBlock('W', frame); }
bool MlrReadTrackBlock(std::string& frame) { return ReadBlock('T', frame); }

bool MlrSendWaypoint(const std::string& name, const std::string& comment, int symbol, double lat, double lon)
{
    return Write(MagellanSentence(MlrWaypointBody(name, comment, symbol, lat, lon)), "Send Waypoint to the GPS");
}

bool MlrSendRouteSentence(int sentenceCount, int sentenceNumber, int routeNumber, const std::string (&names)[5])
{
    MlrLink().StartMarker.clear();
    return Write(MagellanSentence(MlrRouteBody(sentenceCount, sentenceNumber, routeNumber, names)),
                 "Send Route Record to the GPS");
}

bool MlrSendMapProfilePoint(int newSegment, double lat, double lon)
{
    return Write(MagellanSentence(MlrMapProfileBody(newSegment, lat, lon)), "Send Map Profile Point to the GPS");
}

bool MlrSendFactoryReset() { return Write("$PML4,\r\n", "Communicate with the GPS"); }

bool MlrStartFastDump(const char* request)
{
    MlrLink().FrameBefore = false;
    if (!Write(request, "Communicate with the GPS")) return false;
    core::WaitMilliseconds(100);
    MlrClosePort();
    return OpenSerialPort(core::TheSettings().GpsComPort, kMlrFastBaud, core::TheSettings().GpsParity,
                          core::TheSettings().GpsStopBits);
}

bool MlrEndFastDump()
{
    CloseGpsSerial();
    core::WaitMilliseconds(100);
    if (!OpenSerialPort(core::TheSettings().GpsComPort, kMlrEndBaud, core::TheSettings().GpsParity,
                        core::TheSettings().GpsStopBits))
        return false;
    return Write(kMlrFastDumpEnd, "Communicate with the GPS");
}

}  // namespace gps
