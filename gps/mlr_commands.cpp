// The MLR transfer commands on the stores.
#include "gps/mlr_commands.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "data/symbols.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "gps/magellan_commands.h"
#include "gps/magellan_link.h"
#include "gps/mlr_link.h"
#include "gps/received_refresh.h"
#include "gps/received_routes.h"
#include "gps/transfer_frame.h"
#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace gps {

namespace {

constexpr int kMlrUploadPauseMs = 500;
// The passes read after the first for one that comes whole, before the first is mended: a
// line of the receiver's own first seen in a clean pass costs one of them. (Passes whose
// only damage is such lines add as many again at most.)
constexpr std::size_t kPassesToConfirm = 5;
// The items read, and as many more for each sentence of a cycle, after which an output that
// never came round is given up: a list comes round within two passes of its records.
constexpr std::size_t kNeverRound = 64;
constexpr std::size_t kNeverRoundPerSentence = 16;
// The sentences a clean reading holds before a record read once is taken for deleted, and
// as many more for each sentence it holds: a list may hold a run of records over and over,
// and the record a cycle later. Less than half of what names a line too noisy, as own lines
// may stand before every sentence.
constexpr std::size_t kReadBeforeDeleting = 24;
constexpr std::size_t kReadBeforeDeletingPerSentence = 6;
// The readings after the first when a route came in two versions within the pass: an
// edit on the receiver shows in one pass, a receiver sending two versions in every one.
constexpr int kMixedRouteRereads = 2;
constexpr double kAngleUnit = 360.0 / 4294967296.0;
constexpr double kFeetPerDecimetre = 0.32808399;

TransferFrame MlrFrame(const char* confirmation = "", bool redraw = false)
{
    TransferFrame f;
    f.confirmation = confirmation;
    f.open = [] { return MlrOpenPort(false); };
    f.close = MlrClosePort;
    f.redraw = redraw;
    return f;
}

void ClearWaypointsFirst(TransferFrame& f)
{
    if (!data::AnyWaypoints()) return;
    f.confirmation = "Clear ALL the Waypoints from the Map";
    f.confirmed = [] { data::ClearWaypoints(true); };
}

void MlrToWorkingDatum(double& lat, double& lon)
{
    geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, core::TheMapSession().SourceDatumIndex, lat, lon);
}
void MlrToWgs84(double& lat, double& lon)
{
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, lat, lon);
}

// Seconds since 1980-01-06 as a day number; 0 is "unknown": now (local for waypoints,
// UTC for track points, as each store holds it).
double RecordTime(std::uint32_t seconds, double now)
{
    if (seconds == 0) return now;
    double epoch = 0;
    data::EncodeDayNumber(1980, 1, 6, 0, 0, 0, epoch);
    return epoch + seconds / 86400.0;
}

void StoreWaypoint(int slot, double lat, double lon, const std::string& name, const std::string& comment, int symbol,
                   float altitude, double date)
{
    MlrToWorkingDatum(lat, lon);
    data::InitWaypointDisplay(slot);
    data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(slot)];
    w.Lat = lat;
    w.Lon = lon;
    w.Name = name;
    w.Description = comment;
    w.Date = date;
    w.Altitude = altitude;
    if (symbol >= 0) w.Symbol = static_cast<std::int16_t>(symbol);
    data::StoreMapView().CreateWaypointControl(slot);
    ShowTransferStatus(NumberedText("Waypoint", slot, "Received") + " *");
}

// A waypoint sentence's record: the first 6 characters of its identifier field.
std::string WaypointKey(const std::string& line) { return core::GetCommaFieldRaw(line, 6, "X").substr(0, 6); }

// The receiver repeats its text output. A record is its whole line: two records may share
// a name, and the receiver may send one sentence twice, so a line that comes again inside
// a pass proves nothing. A pass runs from a sound sentence until that sentence comes
// again and the sentences after it bear out that the output came round. The first pass
// read whole, without a damaged part, is the output: a damaged part may hide any record.
// Only when none of several passes comes whole is the first pass mended from the others.
struct RepeatedOutput {
    std::vector<std::string> lines;  // one cycle: each record's sentence once
    int lost = 0;                    // damaged places that no pass mended, or sentences a route lacks
    std::string missing;             // lines "2 after HOME": where they stood
    // The reading stopped on copies of one sentence before anything else came: a list of
    // one record and a run of copies in a longer list look the same on the line.
    bool onlyCopies = false;
    // Every sentence the reading took, in order, "" for a damaged part (lines of the
    // receiver's own, or in their form, left out): which records came in a row.
    std::vector<std::string> read;
};
enum class OutputRead { Whole, Failed, Refused };

struct OutputItem {
    std::string line;  // empty when damaged; the receiver's own lines as they came
    bool damaged = false;
    // Lines of the receiver's own passed over here. A dropout repeated byte for byte may
    // have made them of a record's remains: they count only where another pass bears them
    // out at the same place (see BorneOut).
    bool own = false;
    // Damaged, a line in the form of the receiver's own that came for the first time (its
    // text in `line`): the receiver's own line, or a record's remains.
    bool firstSeen = false;
};

// A line of the receiver's own, or one in its form that came for the first time.
bool Optional(const OutputItem& item) { return item.own || item.firstSeen; }

// The lines of a text whose lines each end in a line feed.
std::vector<std::string_view> LinesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t at = 0, end = 0; at < text.size(); at = end + 1) {
        end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

// The heads of the receiver's own lines ("$PGRMM" of "$PGRMM,WGS 84"), each line's in turn.
std::vector<std::string_view> OwnKinds(std::string_view lines)
{
    std::vector<std::string_view> kinds;
    for (std::string_view line : LinesOf(lines)) kinds.push_back(line.substr(0, line.find(',')));
    return kinds;
}

bool Alike(const OutputItem& a, const OutputItem& b) { return a.damaged || b.damaged || a.line == b.line; }

using Places = std::unordered_map<std::string, std::vector<std::size_t>>;  // where each sound sentence stands

// Whether the line, of the receiver's own lines at `k`, stands at another place too, with
// other sentences on both sides: the receiver sends it in more than one place of its
// output, where the remains of a dropout stand at one place only.
bool ElsewhereToo(const std::vector<OutputItem>& items, std::size_t k, std::string_view line)
{
    auto sound = [&](std::size_t i) { return !items[i].damaged && !items[i].own; };
    for (std::size_t p = 1; p + 1 < items.size(); ++p) {
        if (p == k || !Optional(items[p]) || !sound(p - 1) || !sound(p + 1) || items[p - 1].line == items[k - 1].line ||
            items[p + 1].line == items[k + 1].line)
            continue;
        const std::vector<std::string_view> there = LinesOf(items[p].line);
        if (std::find(there.begin(), there.end(), line) != there.end()) return true;
    }
    return false;
}

// Whether each of the receiver's own lines at `k` is borne out: a line of its kind stands
// at another place between the same two sentences (a datum line may change its text from
// cycle to cycle, and lines may come in some cycles only), or the line stands elsewhere
// too. A dropout that made them of a record's remains in two passes would have to come the
// same in a third, where the record before them came whole. Noise seldom repeats itself,
// and the first time such a line came it was damage.
bool BorneOut(const std::vector<OutputItem>& items, const Places& places, std::size_t k)
{
    const std::string& before = items[k - 1].line;
    const std::string& after = items[k + 1].line;
    const auto at = places.find(before);
    if (at == places.end()) return false;
    const std::vector<std::string_view> lines = LinesOf(items[k].line);
    return std::all_of(lines.begin(), lines.end(), [&](std::string_view line) {
        const std::string_view kind = line.substr(0, line.find(','));
        auto ofItsKindThere = [&](std::size_t p) {
            if (p + 1 == k || p + 2 >= items.size() || !items[p + 1].own || items[p + 2].damaged ||
                items[p + 2].line != after)
                return false;
            const std::vector<std::string_view> there = OwnKinds(items[p + 1].line);
            return std::find(there.begin(), there.end(), kind) != there.end();
        };
        return std::any_of(at->second.begin(), at->second.end(), ofItsKindThere) || ElsewhereToo(items, k, line);
    });
}

// Whether the item may hide a record: damaged, or own lines that no other pass bore out yet.
bool Unsure(const std::vector<OutputItem>& items, const Places& places, std::size_t k)
{
    return items[k].damaged || (items[k].own && !BorneOut(items, places, k));
}

enum class Round { No, Maybe, Yes };

// The items read from `now` on against those from `then` on, in pairs, `limit` pairs at
// most. The receiver's own lines may stand in some passes only: they are passed over on
// either side, and so is a line first seen in the pass compared with; in what was read
// after it such a line may hide a record that the pass lacks, and is damage unless a line
// of the receiver's stands there in the pass.
std::vector<std::pair<std::size_t, std::size_t>> Pairs(const std::vector<OutputItem>& items, std::size_t then,
                                                       std::size_t now, std::size_t limit = SIZE_MAX)
{
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    while (now < items.size() && then < items.size() && pairs.size() < limit) {
        const bool optional = Optional(items[then]);
        if (items[now].own || (optional && items[now].firstSeen)) {
            then += optional ? 1 : 0;
            ++now;
        } else if (optional) {
            ++then;
        } else {
            pairs.emplace_back(then++, now++);
        }
    }
    return pairs;
}

// Whether the pass that began at `from` came round at `at` (a place where its first
// sentence came again), by what was read so far: the sentences from `at` on repeat those
// from `from` (one damaged in the pass may be any), a sound one after the first bears it
// out, and no other place in the pass begins as they do. A whole pass read again bears it
// out too, and only that, sound throughout, when `wholeAgain`: lines of the receiver's own
// in it count only once borne out, as they may be a record's remains.
Round CameRound(const std::vector<OutputItem>& items, const Places& places, std::size_t from, std::size_t at,
                bool wholeAgain)
{
    const std::vector<std::pair<std::size_t, std::size_t>> pairs = Pairs(items, from, at);
    bool borne = false;
    for (std::size_t j = 0; j < pairs.size(); ++j) {
        const OutputItem &then = items[pairs[j].first], &now = items[pairs[j].second];
        if (wholeAgain && (now.damaged || then.damaged)) return Round::No;
        // A damaged sentence proves nothing where the pass holds a sound one: it may be a
        // record that the pass lacks, as well as that one.
        if (!Alike(now, then) || (now.damaged && !then.damaged)) return Round::No;
        if (j > 0 && !now.damaged && !then.damaged) borne = true;
    }
    if (!borne || pairs.back().second + 1 < items.size()) return Round::Maybe;
    for (std::size_t q = from; wholeAgain && q < pairs.back().second; ++q)
        if (items[q].own && !BorneOut(items, places, q)) return Round::Maybe;
    if (pairs.back().first >= at) return Round::Yes;
    if (wholeAgain) return Round::Maybe;
    for (std::size_t q = from + 1; q < at; ++q) {
        if (Optional(items[q])) continue;
        const std::vector<std::pair<std::size_t, std::size_t>> again = Pairs(items, from, q, pairs.size());
        if (again.size() == pairs.size() && std::all_of(again.begin(), again.end(), [&](const auto& p) {
                return Alike(items[p.second], items[p.first]);
            }))
            return Round::Maybe;
    }
    return Round::Yes;
}

using Pass = std::pair<std::size_t, std::size_t>;  // [from, end) of the items

// Whether a pass holds a sound sentence twice apart (a copy sent twice stands beside it): a
// damaged part of it may hide its first sentence, and the pass span two cycles, perhaps
// of two lists.
bool TwiceApart(const std::vector<OutputItem>& items, Pass pass)
{
    std::unordered_map<std::string_view, std::size_t> last;
    for (std::size_t i = pass.first; i < pass.second; ++i) {
        if (items[i].damaged || items[i].own) continue;
        const auto [at, fresh] = last.try_emplace(items[i].line, i);
        if (!fresh && at->second + 1 < i) return true;
        at->second = i;
    }
    return false;
}

// Whether a pass holds copies of its first sentence alone, beside lines in the receiver's
// own form: a damaged part may hide another record.
bool OnlyCopies(const std::vector<OutputItem>& items, Pass pass)
{
    return std::all_of(items.begin() + static_cast<std::ptrdiff_t>(pass.first),
                       items.begin() + static_cast<std::ptrdiff_t>(pass.second),
                       [&](const OutputItem& i) { return Optional(i) || (!i.damaged && i.line == items[pass.first].line); });
}

// The sound sentences of [from, to), each once, in the order read.
void TakeSound(const std::vector<OutputItem>& items, std::size_t from, std::size_t to, std::vector<std::string>& lines)
{
    std::set<std::string> seen(lines.begin(), lines.end());
    for (std::size_t i = from; i < to; ++i)
        if (!items[i].damaged && !items[i].own && seen.insert(items[i].line).second) lines.push_back(items[i].line);
}

// Whether two passes may hold one list: in order, each sound sentence of either stands in
// the other too, or where the other is damaged (a damaged part may hide any number of
// records). A sentence that both show sound is the same record in both: a damaged part
// that hid it would make the list hold it twice, each pass showing one copy, and the
// records around a damaged stretch then no longer show what the other pass holds there.
bool OneList(const std::vector<OutputItem>& items, Pass a, Pass b)
{
    auto soundIn = [&](Pass pass) {
        std::set<std::string_view> lines;
        for (std::size_t i = pass.first; i < pass.second; ++i)
            if (!items[i].damaged) lines.insert(items[i].line);
        return lines;
    };
    const std::set<std::string_view> inA = soundIn(a), inB = soundIn(b);
    const std::size_t n = a.second - a.first, m = b.second - b.first;
    // fits[i][j]: the items of a from i on and those of b from j on may be one list.
    std::vector<std::vector<char>> fits(n + 1, std::vector<char>(m + 1, 0));
    fits[n][m] = 1;
    for (std::size_t i = n + 1; i-- > 0;)
        for (std::size_t j = m + 1; j-- > 0;) {
            if (i == n && j == m) continue;
            const OutputItem* x = i < n ? &items[a.first + i] : nullptr;
            const OutputItem* y = j < m ? &items[b.first + j] : nullptr;
            bool fit = x && y && !x->damaged && !y->damaged && x->line == y->line && fits[i + 1][j + 1];
            // A damaged part ends, or holds the other's next sound sentence.
            if (x && x->damaged)
                fit = fit || fits[i + 1][j] || (y && !y->damaged && !inA.contains(y->line) && fits[i][j + 1]);
            if (y && y->damaged)
                fit = fit || fits[i][j + 1] || (x && !x->damaged && !inB.contains(x->line) && fits[i + 1][j]);
            fits[i][j] = fit;
        }
    return fits[0][0];
}

// The damaged stretches of a pass (own lines not borne out among them), each by the
// sentences around it: the one before, and the one after (after the pass's end its first
// sentence stands again).
std::set<std::pair<std::string, std::string>> DamagedGaps(const std::vector<OutputItem>& items, const Places& places,
                                                          Pass pass)
{
    std::set<std::pair<std::string, std::string>> gaps;
    for (std::size_t i = pass.first; i < pass.second; ++i) {
        if (!Unsure(items, places, i) || Unsure(items, places, i - 1)) continue;
        std::size_t j = i;
        while (j < pass.second && Unsure(items, places, j)) ++j;
        gaps.emplace(items[i - 1].line, j < pass.second ? items[j].line : items[pass.first].line);
    }
    return gaps;
}

// The sound sentences that a later pass holds between `before` and `after`, the records
// around a damaged stretch of the first pass, when nothing between them is damaged there.
// That nothing stands between them tells only when the later pass is damaged nowhere the
// first was whole: a record moved there would be hidden. Where the later pass holds either
// of them twice (a list may hold a run of records twice), it does not show which stretch
// is the damaged one.
std::optional<std::vector<std::string>> SoundBetween(const std::vector<OutputItem>& items, const Places& places,
                                                     Pass later, const std::string& before, const std::string& after,
                                                     bool damagedWhereFirstWhole)
{
    auto count = [&](const std::string& line) {
        return std::count_if(items.begin() + static_cast<std::ptrdiff_t>(later.first),
                             items.begin() + static_cast<std::ptrdiff_t>(later.second),
                             [&](const OutputItem& i) { return !i.damaged && i.line == line; });
    };
    if (count(before) != 1 || count(after) > 1) return std::nullopt;
    std::size_t p = later.first;
    while (items[p].damaged || items[p].line != before) ++p;
    std::vector<std::string> between;
    for (std::size_t q = p + 1; q <= later.second && q < items.size() && !Unsure(items, places, q); ++q) {
        if (items[q].own) continue;
        if (items[q].line == after) {
            if (between.empty() && damagedWhereFirstWhole) break;
            return between;
        }
        between.push_back(items[q].line);
    }
    return std::nullopt;
}

// No pass came whole: the first pass, each damaged stretch of it mended from the pass
// after it where that holds the same records around it and nothing damaged between them (a
// damaged part may hide any number of records); each stretch that stays damaged is lost
// and named by the record before it. Only the next pass mends, and only as one list with
// the first.
void MendFirstPass(const std::vector<OutputItem>& items, const Places& places, Pass first, const Pass* next,
                   const std::function<std::string(const std::string&)>& key, RepeatedOutput& out)
{
    struct Mended {
        std::vector<std::string> lines;
        std::vector<std::pair<int, std::string>> lost;
    };
    auto mend = [&](const Pass* later) {
        bool damagedWhereFirstWhole = false;
        if (later) {
            const std::set<std::pair<std::string, std::string>> gaps = DamagedGaps(items, places, first),
                                                                own = DamagedGaps(items, places, *later);
            damagedWhereFirstWhole = !std::includes(gaps.begin(), gaps.end(), own.begin(), own.end());
        }
        Mended m;
        for (std::size_t i = first.first; i < first.second;) {
            if (!Unsure(items, places, i)) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < first.second && Unsure(items, places, j)) ++j;
            // The pass begins sound; after its end stands its first sentence again.
            const std::string& before = items[i - 1].line;
            const std::string& after = j < first.second ? items[j].line : items[first.first].line;
            const std::optional<std::vector<std::string>> between =
                later ? SoundBetween(items, places, *later, before, after, damagedWhereFirstWhole) : std::nullopt;
            if (between) m.lines.insert(m.lines.end(), between->begin(), between->end());
            else m.lost.emplace_back(static_cast<int>(j - i), key(before));
            i = j;
        }
        return m;
    };
    // The two passes span different boundaries of the cycle, and the list may have changed
    // at both: the next pass mends the first only where the two may hold one list.
    const Mended m = mend(next && OneList(items, first, *next) ? next : nullptr);
    TakeSound(items, first.first, first.second, out.lines);
    std::set<std::string> stored(out.lines.begin(), out.lines.end());
    for (const std::string& line : m.lines)
        if (stored.insert(line).second) out.lines.push_back(line);
    for (const auto& [count, where] : m.lost) {
        out.lost += count;
        out.missing += "\r\n" + std::to_string(count) + " " + TransferText("after") + " " + core::TrimBlanks(where);
    }
}

// Whether the line read so far, at a place where `before` stood, held sound records before
// the next `after` (and no `before` again), with nothing damaged between them and `after`.
// A damaged part may hide `before` again, but the records after it follow a `before`
// whatever it hid; it may hide `after` too, and the next `after` stands a cycle later,
// behind `before` again, unless the list holds `after` more often than `before`: then only
// records with nothing damaged before them count. The receiver's own lines read between
// `before` and `after` then stand where another pass held a record: a dropout that ran
// such a line into that record's remains may have made them, however often it came.
bool HeldRecordsBetween(const std::vector<OutputItem>& items, const Places& places, const std::string& before,
                        const std::string& after)
{
    const std::vector<std::size_t>& placesOfBefore = places.at(before);
    const auto afterPlaces = places.find(after);
    // `after` has not come at the place read now yet.
    const bool afterOnce = afterPlaces == places.end() || afterPlaces->second.size() < placesOfBefore.size();
    // Between two copies of one sentence (a record sent twice in a row, or two records of
    // one sentence), only a place of it that a line of the receiver's own follows, or
    // damage that may hide one, is the place read now: from another, the sentences up to
    // its next copy are the rest of the cycle. Remains of such a line stand where it
    // stood, in the passes that held the record too.
    auto samePlace = [&](std::size_t p) {
        return before != after || (p + 1 < items.size() && (Optional(items[p + 1]) || items[p + 1].damaged));
    };
    for (std::size_t p : placesOfBefore) {
        if (!samePlace(p)) continue;
        bool sound = false;
        for (std::size_t q = p + 1; q < items.size(); ++q) {
            // Lines of the receiver's own, or in its form and first seen, stand beside records.
            if (items[q].own || items[q].firstSeen) continue;
            if (items[q].damaged) {
                if (!afterOnce) break;
                sound = false;
                continue;
            }
            if (items[q].line == after) {
                if (sound) return true;
                break;
            }
            if (items[q].line == items[p].line) break;
            sound = true;
        }
    }
    return false;
}

// Whether each of the receiver's own lines `own` came at another place before, between
// other sentences than `before` and `after`: a line it sends elsewhere too (one that moved
// into the place of a record deleted from the list), no dropout's remains made there.
bool OwnElsewhere(const std::vector<OutputItem>& items, std::string_view own, const std::string& before,
                  const std::string& after)
{
    const std::vector<std::string_view> lines = LinesOf(own);
    return std::all_of(lines.begin(), lines.end(), [&](std::string_view line) {
        for (std::size_t p = 1; p + 1 < items.size(); ++p) {
            if (!Optional(items[p]) || items[p - 1].damaged || items[p + 1].damaged ||
                (items[p - 1].line == before && items[p + 1].line == after))
                continue;
            const std::vector<std::string_view> there = LinesOf(items[p].line);
            if (std::find(there.begin(), there.end(), line) != there.end()) return true;
        }
        return false;
    });
}

// Where a record read whole at `at` and missing from the pass may hide behind lines of the
// receiver's own: the pass holds more of them, or damage, between the sentences around
// the record than its reading did, and no record. Answers the first of them, or nothing.
// A dropout from such a line into the record leaves remains in the line's form; a record
// deleted from the list leaves nothing, or the receiver's own line that stood before it.
std::optional<std::size_t> HidingPlace(const std::vector<OutputItem>& items, Pass pass, std::size_t at)
{
    auto unsure = [&](std::size_t i) { return Optional(items[i]) || items[i].damaged; };
    std::size_t next = at + 1, previous = at;
    while (next < items.size() && Optional(items[next])) ++next;
    while (previous > 0 && Optional(items[previous - 1])) --previous;
    for (std::size_t k = pass.first; k < pass.second; ++k) {
        if (unsure(k)) continue;
        if (next < items.size() && !unsure(next) && items[k].line == items[next].line) {
            // The pass begins sound: what stands before its first sentence stands at its end.
            std::size_t from = k == pass.first ? pass.second : k;
            while (from > pass.first && unsure(from - 1)) --from;
            if ((k == pass.first ? pass.second : k) - from > next - at - 1) return from;
        }
        if (previous > 0 && !unsure(previous - 1) && items[k].line == items[previous - 1].line) {
            std::size_t to = k + 1;
            while (to < pass.second && unsure(to)) ++to;
            if (to - k - 1 > at - previous) return k + 1;
        }
    }
    return std::nullopt;
}

// Whether a line in the receiver's own form ends as the record's sentence does, in two
// characters or more (its checksum's too): the remains of a dropout from that line into
// the record, not a line the receiver sends.
bool EndsAsSentence(std::string_view line, const std::string& record)
{
    const std::string checked = record + "*" + MagellanChecksumHex(std::string_view(record).substr(1));
    auto endsAlike = [](std::string_view line, std::string_view sent) {
        std::size_t n = 0;
        while (n < line.size() && n < sent.size() && line[line.size() - 1 - n] == sent[sent.size() - 1 - n]) ++n;
        return n >= 2;
    };
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    return endsAlike(line, record) || endsAlike(line, checked);
}

// Whether a line in the receiver's own form, not one of the texts of its lines read whole
// (`known`), may be what a dropout left of one of them and the record's sentence after it:
// the head of such a line cut anywhere and the end of the sentence, or nothing of it. A
// line of a kind no text of which was read whole may be anything, and so may one that
// begins with such a text (read cut short, perhaps).
bool MayBeRemains(std::string_view line, const std::string& record, const std::set<std::string_view>& known)
{
    if (known.contains(line)) return false;
    const std::string checked = record + "*" + MagellanChecksumHex(std::string_view(record).substr(1));
    // Blanks may follow a checksum.
    auto endOfRecord = [&](std::string_view end) {
        if (end.empty() || std::string_view(record).ends_with(end)) return true;
        while (!end.empty() && end.back() == ' ') end.remove_suffix(1);
        return !end.empty() && std::string_view(checked).ends_with(end);
    };
    const std::string_view kind = line.substr(0, line.find(',') + 1);
    bool kindKnown = false;
    for (std::string_view text : known) {
        if (!text.starts_with(kind)) continue;
        kindKnown = true;
        std::size_t common = 0;
        while (common < line.size() && common < text.size() && line[common] == text[common]) ++common;
        // A text that the line begins with may be such a line cut short itself.
        if (common == text.size()) return true;
        for (std::size_t head = 1; head <= common && head < text.size(); ++head)
            if (endOfRecord(line.substr(head))) return true;
    }
    return !kindKnown;
}

// Whether such remains stand among the unsure items from `from` on.
bool RemainsOf(const std::vector<OutputItem>& items, std::size_t from, const std::string& record)
{
    for (std::size_t i = from; i < items.size() && (Optional(items[i]) || items[i].damaged); ++i)
        for (std::string_view line : LinesOf(items[i].line))
            if (EndsAsSentence(line, record)) return true;
    return false;
}

// Whether a damaged part begins as a record sentence does, a byte of its head flipped at most.
bool RecordHead(std::string_view part)
{
    constexpr std::string_view kHeads[] = {"$GPWPL", "$GPRTE"};
    return std::any_of(std::begin(kHeads), std::end(kHeads), [&](std::string_view head) {
        if (part.size() < head.size()) return false;
        std::size_t flipped = 0;
        for (std::size_t i = 0; i < head.size(); ++i) flipped += part[i] != head[i];
        return flipped <= 1;
    });
}

// Whether a damaged part may be what is left of the sentence: the sentence with a byte
// flipped, cut short or run into the next line, or with bytes lost inside it. Two records
// may differ in two bytes only (a digit of the name and one of the position).
bool MayBe(std::string_view part, std::string_view sentence)
{
    constexpr std::size_t kFlipped = 1;
    if (part.size() >= 3 && part[part.size() - 3] == '*') part.remove_suffix(3);
    const std::size_t common = std::min(part.size(), sentence.size());
    std::size_t flipped = 0;
    for (std::size_t i = 0; i < common; ++i) flipped += part[i] != sentence[i];
    if (flipped <= kFlipped) return true;
    if (part.size() > sentence.size()) return false;
    std::size_t begins = 0, ends = 0;
    while (begins < part.size() && part[begins] == sentence[begins]) ++begins;
    while (ends < part.size() && part[part.size() - 1 - ends] == sentence[sentence.size() - 1 - ends]) ++ends;
    return begins + ends + kFlipped >= part.size();
}

// Pairs of places of one line, (start, end), that may be a pass: each new place may end a
// pass from every earlier one, since a sentence sent twice, or an output that changed
// after it, proves the earlier ones wrong. Answers the passes that came round, in order.
class Rounds {
public:
    // wholeAgain: a pass came round only once it was read whole again.
    explicit Rounds(bool wholeAgain = false) : wholeAgain_(wholeAgain) {}
    // placesBefore: where the line stood before `at`, in order; passes begin at those from
    // `after` on. A pass holds its first sentence only where it begins and ends (a copy sent
    // twice stands beside one of them, perhaps with lines of the receiver's own between):
    // one that holds it elsewhere spans more than a cycle.
    void Add(const std::vector<OutputItem>& items, const std::vector<std::size_t>& placesBefore, std::size_t at,
             std::size_t after = 0)
    {
        auto beside = [&](std::size_t a, std::size_t b) {
            while (a + 1 < b && Optional(items[a + 1])) ++a;
            return a + 1 == b;
        };
        for (std::size_t i = 0; i < placesBefore.size(); ++i) {
            if (placesBefore[i] < after) continue;
            std::size_t begins = i, ends = placesBefore.size();
            while (begins + 1 < placesBefore.size() && beside(placesBefore[begins], placesBefore[begins + 1])) ++begins;
            std::size_t last = at;
            while (ends > i + 1 && beside(placesBefore[ends - 1], last)) last = placesBefore[--ends];
            if (begins + 1 >= ends) pending_.emplace_back(placesBefore[i], at);
        }
    }
    void Clear() { pending_.clear(); }
    std::vector<Pass> CameRound(const std::vector<OutputItem>& items, const Places& places)
    {
        std::vector<Pass> came;
        for (std::size_t r = 0; r < pending_.size();) {
            const Round round = gps::CameRound(items, places, pending_[r].first, pending_[r].second, wholeAgain_);
            if (round == Round::Maybe) {
                ++r;
                continue;
            }
            if (round == Round::Yes) came.push_back(pending_[r]);
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(r));
        }
        return came;
    }

private:
    bool wholeAgain_;
    std::vector<Pass> pending_;
};

// A sentence's head: up to its identifier field, or its route's points (a waypoint's
// position, a route sentence's counts and route).
std::string_view Head(std::string_view sentence)
{
    std::size_t at = 0;
    for (int comma = 0; comma < 5 && at != std::string_view::npos; ++comma) at = sentence.find(',', at + 1);
    return sentence.substr(0, at == std::string_view::npos ? sentence.size() : at + 1);
}

// The reading of the sound sentences since the last damaged part, as the first-key reader
// takes it: one cycle runs from the first sentence until it comes again. A sentence may
// come several times a cycle, so the cycle is the shortest that every sentence read bears
// out (each sentence is the one a cycle before it), at least as long as the run of copies
// the first sentence begins; it counts once two sentences after it bear it out and begin
// at no other place of it. Lines in the receiver's own form seen for the first time may be
// a record's remains: where they stand inside the cycle, a second cycle read the same
// bears it out; so it does after a damaged part.
class CleanReading {
public:
    // key: a sentence's record.
    explicit CleanReading(std::function<std::string(const std::string&)> key) : key_(std::move(key)) {}
    // A sound sentence; `damage`: a damaged part came before it; `ownLines`: the lines in
    // the receiver's own form before it, each with its line feed.
    // `checked`: it came with a checksum that held. `damagedText`: the damaged parts before
    // it in the form of a sentence, each with its line feed. `opening`: all that came before
    // it is what the port cut off the line it opened inside, and lines in the receiver's own
    // form seen for the first time.
    void Add(const std::string& line, bool damage, std::string_view ownLines, bool checked, std::string_view damagedText,
             bool opening)
    {
        // Damage before the first sentence read is the line opening inside one, or the
        // first line damaged: where that line began as a waypoint's sentence and kept its
        // record's key, the cycle is the one it began, and holds that record. (A route
        // sentence's record is its whole text, which a damaged one no longer is.)
        if (damage && lines_.empty() && readBefore_.empty() && damagedParts_.empty()) {
            const std::vector<std::string_view> parts = LinesOf(damagedText);
            const auto first = std::find_if(parts.begin(), parts.end(), [](std::string_view part) {
                return part.starts_with("$GPWPL") || part.starts_with("$GPRTE");
            });
            const std::string part(first != parts.end() ? *first : std::string_view());
            if (part.starts_with("$GPWPL,") && core::GetCommaFieldRaw(part, 6, "").size() >= 6) anchorKey_ = key_(part);
        }
        // Anything else before the first sentence read is a line that came damaged: the
        // reading is one after damage. So is one in the receiver's own form seen first, which
        // may be a record's remains, until it comes again.
        if (lines_.empty() && readBefore_.empty() && damagedParts_.empty()) {
            afterDamage_ = !opening;
            for (std::string_view own : LinesOf(ownLines)) ownBeforeFirst_.emplace(own);
        }
        if (damage && !lines_.empty()) {
            std::map<std::string, ReadBefore> before = std::move(readBefore_);
            std::vector<std::string> parts = std::move(damagedParts_);
            std::string anchor = std::move(anchorKey_);
            for (std::size_t i = 0; i < lines_.size(); ++i) {
                const auto [at, fresh] = before.try_emplace(
                    lines_[i], ReadBefore{keys_[i], i > 0 ? lines_[i - 1] : std::string(),
                                          i + 1 < lines_.size() ? lines_[i + 1] : std::string(), OnceUnchecked(i)});
                if (!fresh) at->second.onceUnchecked = false;
            }
            for (std::string_view part : LinesOf(damagedText)) parts.emplace_back(part);
            Clear();
            readBefore_ = std::move(before);
            damagedParts_ = std::move(parts);
            anchorKey_ = std::move(anchor);
            afterDamage_ = true;
        }
        // Such a line may be a record's remains, and remains repeated byte for byte come
        // twice alike: it is borne out where it came a third time, or after lines of its
        // kind came three times at its place (a datum line may change its text cycle by
        // cycle, and a line that carries the time changes it every cycle).
        bool unsure = false;
        for (std::string_view own : LinesOf(ownLines)) {
            const int times = ++ownSeen_[std::string(own)];
            const int ofKindHere = ++ownSeen_[std::string(own.substr(0, own.find(','))) + "\n" + line];
            unsure = unsure || (times <= 2 && ofKindHere <= 3);
        }
        std::erase_if(ownBeforeFirst_, [&](const std::string& own) { return ownSeen_.at(own) > 1; });
        std::string key = key_(line);
        places_[line].push_back(lines_.size());
        lines_.push_back(line);
        textsOfKey_[core::TrimBlanks(key)].insert(line);
        textsOfHead_[std::string(Head(line))].insert(line);
        keys_.push_back(std::move(key));
        unchecked_.push_back(checked ? 0 : 1);
        unsureBefore_.push_back(unsure ? 1 : 0);
        ownBefore_.emplace_back(ownLines);
    }
    // Reading starts again at the first checksum: the sentences read before it may be cut
    // short, and are damaged records, which the cycle holds too; the reading is one after
    // damage.
    void StartAgain()
    {
        std::vector<std::string> parts = std::move(damagedParts_);
        for (const auto& [line, read] : readBefore_) parts.push_back(line);
        parts.insert(parts.end(), lines_.begin(), lines_.end());
        std::string anchor = std::move(anchorKey_);
        Clear();
        damagedParts_ = std::move(parts);
        anchorKey_ = std::move(anchor);
        afterDamage_ = true;
    }
    struct Found {
        std::vector<std::string> lines;  // one cycle's sentences in the order read
        // A sentence read only before it that lines of the receiver's may hide since, and the
        // one before its place.
        struct Lost {
            std::string line, before;
        };
        std::vector<Lost> lost;
        bool onlyCopies = false;             // read from copies of one sentence alone
        // A sentence read only before it was taken for deleted, edited or lost; edited each
        // where a sentence of its record (its key) stands in the cycle.
        bool goneBefore = false;
        bool onlyEdited = true;
    };
    // The cycle, once the reading shows it. Notes the longest cycle read twice (see LongestCycle).
    std::optional<Found> Cycle()
    {
        const std::size_t n = lines_.size();
        if (n == 0) return std::nullopt;
        const Fit first = FitFrom(0);
        NoteReadTwice(0, first.length);
        if (Settled(0, first)) {
            // Sentences read whole before a damaged part and missing from the cycle are judged
            // as those read before a later cycle are: the reading after the damage may have
            // begun inside a run of records that the list holds over and over.
            Found found{CycleFrom(0, first.length), {}, first.onlyCopies};
            std::set<std::string_view> named;
            KeepReadBeforeDamage(found, 0, first.length, named);
            return Gone(std::move(found), 0, first.length);
        }
        // What was read first does not fit the cycle of a later sentence: the first
        // sentence is gone from the list, the list changed, the line sent a sentence twice,
        // or lines seen first hid a record. A cycle from a later sentence that begins no run
        // counts once read three times, or twice where a cycle from the first sentence was
        // borne out and then proven wrong and it holds every sentence read; a run of records
        // the list holds more than once may make a short cycle fit for a while. Nor does it
        // count before it was read as long as any sentence took to come again, and two
        // more: a list that holds a record once and another many times in a row shows a run
        // of the latter as long as it is, and an edit or a deletion changes the list by
        // one record.
        std::size_t longestReturn = 0;
        for (const auto& [line, at] : places_)
            for (std::size_t k = 1; k < at.size(); ++k) longestReturn = std::max(longestReturn, at[k] - at[k - 1]);
        for (std::size_t j = 1; j < n; ++j) {
            if (lines_[j] == lines_[j - 1]) continue;
            const Fit fit = FitFrom(j);
            const std::size_t p = fit.length;
            NoteReadTwice(j, p);
            if (!Settled(j, fit) ||
                n - j < std::max((first.broken && HoldsAllRead(j, p) ? 2 : 3) * p, longestReturn) + 2)
                continue;
            for (std::size_t i = 0; i < j; ++i)
                if (lines_[i] != lines_[i + p]) return Gone(Later(j, p), j, p);
        }
        return std::nullopt;
    }

    // The most sentences, copies counted, of a cycle read twice since a damaged part: the
    // waits grow with that, not with the records held once, as a list may hold one record
    // many times. On a list that stays as it is, no longer than the list.
    std::size_t LongestCycle() const { return longestCycle_; }

    // Whether the reading since the last damaged part fits a cycle from its first sentence,
    // or holds copies of one: it is on its way to settle.
    bool Fits() const
    {
        const Fit fit = FitFrom(0);
        return fit.length > 0 || fit.onlyCopies;
    }

private:
    void Clear()
    {
        lines_.clear();
        keys_.clear();
        places_.clear();
        textsOfKey_.clear();
        textsOfHead_.clear();
        unchecked_.clear();
        unsureBefore_.clear();
        ownBefore_.clear();
        ownSeen_.clear();
        afterDamage_ = false;
        ownBeforeFirst_.clear();
        readBefore_.clear();
        damagedParts_.clear();
        anchorKey_.clear();
    }
    // A cycle that fit from `j` counts toward the longest once the reading holds it twice
    // from there. A list that changes every cycle fits ever longer ones read once, from a
    // sentence to its last sighting and the few read since, which nothing bears out: counted,
    // they would let such a list be read on until the receiver's capacity.
    void NoteReadTwice(std::size_t j, std::size_t p)
    {
        if (lines_.size() - j >= 2 * p) longestCycle_ = std::max(longestCycle_, p);
    }
    struct Fit {
        std::size_t length = 0;  // 0: no cycle fits yet
        bool broken = false;     // a cycle borne out by two sentences after it was proven wrong where lines seen first stood
        bool onlyCopies = false;  // every sentence read is a copy of the first
    };
    // The sentences a reading of that many distinct sentences holds before a record read
    // once is taken for deleted.
    static std::size_t ReadBeforeDeleting(std::size_t sentences)
    {
        return kReadBeforeDeleting + kReadBeforeDeletingPerSentence * sentences;
    }
    // Sentences read whole before a damaged part and missing from the cycle from `j` are
    // judged as those read before the cycle are; a damaged record that is none of the
    // cycle's, and a record whose damaged first line kept its key where the cycle lacks the
    // key, keep the cycle waiting: the list holds it too, or held it then.
    void KeepReadBeforeDamage(Found& found, std::size_t j, std::size_t p, std::set<std::string_view>& named) const
    {
        const std::set<std::string_view> keys(keys_.begin() + static_cast<std::ptrdiff_t>(j),
                                              keys_.begin() + static_cast<std::ptrdiff_t>(j + p));
        const std::vector<std::string> cycle = found.lines;
        for (const auto& [line, read] : readBefore_) {
            if (std::find(found.lines.begin(), found.lines.end(), line) != found.lines.end() || named.contains(line))
                continue;
            Missing(found, named, line, read.key, read.before, read.after, {}, 0, 1, p, keys,
                    (read.onceUnchecked && VariantIn(line, read.key, cycle)) ||
                        NewTextOf(read.key, cycle, [&](const std::string& c) { return !readBefore_.contains(c); }));
        }
        for (const std::string& part : damagedParts_)
            if (RecordHead(part) &&
                std::none_of(found.lines.begin(), found.lines.end(), [&](const std::string& l) { return MayBe(part, l); }))
                found.goneBefore = true;
        if (!anchorKey_.empty() && !keys.contains(anchorKey_)) found.goneBefore = true;
    }
    // Whether the sentence at `i` came without a checksum, and once.
    bool OnceUnchecked(std::size_t i) const { return unchecked_[i] && places_.at(lines_[i]).size() == 1; }
    // Whether a sentence without a checksum read once, missing from the cycle, is a variant
    // of one the cycle holds: of its record (its key), or of its head (a waypoint's
    // position). It is that sentence damaged, or a dropout's join of its head to another
    // line's end, as a sentence read once whose record or head came with another text is
    // until the next cycle sends it again (see Settled), or the record edited since: it is
    // taken for edited, whatever lines stand at its place since.
    bool VariantIn(const std::string& line, const std::string& key, const std::vector<std::string>& cycle) const
    {
        return std::any_of(cycle.begin(), cycle.end(), [&](const std::string& c) {
            return c != line && (key_(c) == key || Head(c) == Head(line));
        });
    }
    // Whether the cycle holds a sentence of the record `key` that came first in it (`fresh`):
    // a sentence of that record missing from it was edited, not hidden (a list that gained a
    // record of its name while lines of the receiver's hid the other is far less likely).
    bool NewTextOf(const std::string& key, const std::vector<std::string>& cycle,
                   const std::function<bool(const std::string&)>& fresh) const
    {
        return std::any_of(cycle.begin(), cycle.end(),
                           [&](const std::string& c) { return key_(c) == key && fresh(c); });
    }
    // A sentence missing from the cycle of `p` sentences whose keys are `keysLater`, read
    // between `before` (empty: nothing read before it is known) and `after` (empty:
    // unknown): deleted or edited, or hidden since by lines in the receiver's own form. Where
    // such lines stand at its place in the reading from `from` on, between the sentences
    // around it, now next to each other, one of them what a dropout may have left of a line
    // of the receiver's and of its sentence (see MayBeRemains: the texts of those lines are
    // the ones read anywhere but at such places, and `ownAround`, the lines that stood
    // before and after it where it was read), and every cycle read holds such a line at
    // that place, it is kept where one of them, or a damaged part, ends as its sentence
    // does, and else named lost by the sentence before that place; elsewhere it is taken for
    // deleted. (Lines come to a place in some cycles only, or by the receiver's clock with a
    // new text each time.) `edited`: a variant of a sentence of the cycle (see VariantIn) or
    // a record the cycle holds a new text of (see NewTextOf), taken for edited. `readAt`:
    // where it was read last, between those two, when known; the cycle then begins at
    // `from` - 1. `firstRead`: where it was read first (0: before the damaged part that the
    // reading began after). A line that stood at its place before then, of a kind no other
    // text of which was read, is the receiver's own where it does not end as the sentence
    // does: as remains of it, it would be a dropout that left no mark, byte for byte the same
    // on both sides of the pass that read the sentence whole.
    void Missing(Found& found, std::set<std::string_view>& named, const std::string& line, const std::string& key,
                 const std::string& before, const std::string& after, std::string_view ownAround,
                 std::size_t firstRead, std::size_t from, std::size_t p, const std::set<std::string_view>& keysLater,
                 bool edited, std::optional<std::size_t> readAt = std::nullopt) const
    {
        const std::vector<char> itsPlaces = PlacesInCycle(before, after, from - 1, p, readAt);
        auto place = [&](std::size_t k) {
            return lines_[k] == after && (before.empty() || lines_[k - 1] == before) &&
                   (k + 1 < from || itsPlaces[(k + 1 - from) % p]);
        };
        const std::vector<std::string_view> around = LinesOf(ownAround);
        std::set<std::string_view> known(around.begin(), around.end()), atPlace, sentBefore;
        // (Before the first sentence read, where it is the one after, the place may be its.)
        for (std::size_t k = 0; k < lines_.size(); ++k)
            for (std::string_view l : LinesOf(ownBefore_[k])) {
                if (k == 0 ? lines_[0] != after : !place(k)) {
                    known.insert(l);
                    continue;
                }
                atPlace.insert(l);
                if (k > 0 && k < firstRead) sentBefore.insert(l);
            }
        // A line there is judged by the texts known and those of the others there: one sent
        // in changing texts is no dropout's remains repeated byte for byte.
        auto hides = [&](std::size_t k) {
            const std::vector<std::string_view> there = LinesOf(ownBefore_[k]);
            return std::any_of(there.begin(), there.end(), [&](std::string_view l) {
                if (known.contains(l)) return false;
                std::set<std::string_view> others = known;
                others.insert(atPlace.begin(), atPlace.end());
                others.erase(l);
                const std::string_view kind = l.substr(0, l.find(',') + 1);
                const bool kindRead = std::any_of(others.begin(), others.end(),
                                                  [&](std::string_view o) { return o.starts_with(kind); });
                if (sentBefore.contains(l) && !kindRead && !EndsAsSentence(l, line)) return false;
                return MayBeRemains(l, line, others);
            });
        };
        // Hidden at a place of the cycle where such lines stand in every cycle read.
        auto everyCycle = [&](std::size_t k) {
            for (std::size_t at = k % p; at < lines_.size(); at += p)
                if (at >= std::max<std::size_t>(from, 1) && place(at) && !hides(at)) return false;
            return true;
        };
        std::size_t hidden = 0;  // the place, once found
        for (std::size_t k = std::max<std::size_t>(from, 1);
             !edited && !after.empty() && k < lines_.size() && hidden == 0; ++k)
            if (place(k) && hides(k) && everyCycle(k)) hidden = k;
        const bool remains = hidden > 0 && RemainsOf(line);
        if (remains) found.lines.push_back(line);
        else if (hidden > 0 && named.insert(line).second)
            found.lost.push_back({line, lines_[hidden - 1]});
        if (!remains) {
            found.goneBefore = true;
            found.onlyEdited = found.onlyEdited && hidden == 0 && (edited || keysLater.contains(key));
        }
    }
    // The places of the cycle of `p` sentences from `j` on where a sentence read at `readAt`
    // between `before` and `after` stood, each by the sentence after it. The two may stand
    // next to each other at more than one place: its place is the one whose sentences from
    // `after` on, round the cycle, are those read after it; the receiver's lines at the
    // others stood there while it was read. Where none is (the list changed more), or where
    // it was read is not known, each place of the two may be its.
    std::vector<char> PlacesInCycle(const std::string& before, const std::string& after, std::size_t j, std::size_t p,
                                    std::optional<std::size_t> readAt) const
    {
        std::vector<char> places(p, 1), its(p, 0);
        if (!readAt) return places;
        for (std::size_t s = 0; s < p; ++s) {
            bool follows = lines_[j + s] == after && (before.empty() || lines_[j + (s + p - 1) % p] == before);
            for (std::size_t d = 0; follows && d < p && *readAt + 1 + d < lines_.size(); ++d)
                follows = lines_[j + (s + d) % p] == lines_[*readAt + 1 + d];
            its[s] = follows ? 1 : 0;
        }
        return std::find(its.begin(), its.end(), 1) != its.end() ? its : places;
    }
    // Whether a line in the receiver's own form read, or a damaged part in the form of
    // another line, ends as the sentence does. (A damaged part that begins as a record's
    // sentence is a record sent damaged, no other line run into it.)
    bool RemainsOf(const std::string& sentence) const
    {
        auto endsAsIt = [&](std::string_view text) {
            const std::vector<std::string_view> lines = LinesOf(text);
            return std::any_of(lines.begin(), lines.end(), [&](std::string_view l) { return EndsAsSentence(l, sentence); });
        };
        return std::any_of(ownBefore_.begin(), ownBefore_.end(), endsAsIt) ||
               std::any_of(damagedParts_.begin(), damagedParts_.end(),
                           [&](const std::string& part) { return !RecordHead(part) && endsAsIt(part); });
    }
    bool Unsure(std::size_t from, std::size_t to) const
    {
        return std::any_of(unsureBefore_.begin() + static_cast<std::ptrdiff_t>(from),
                           unsureBefore_.begin() + static_cast<std::ptrdiff_t>(std::min(to, unsureBefore_.size())),
                           [](char c) { return c != 0; });
    }
    // Whether the cycle from `j` holds every sentence read: lines seen first that hid a
    // record leave the others in the list.
    bool HoldsAllRead(std::size_t j, std::size_t p) const
    {
        const std::vector<std::string> cycle = CycleFrom(j, p);
        const auto end = lines_.begin() + static_cast<std::ptrdiff_t>(j);
        return std::all_of(lines_.begin(), end, [&](const std::string& line) {
            return std::find(cycle.begin(), cycle.end(), line) != cycle.end();
        });
    }
    Fit FitFrom(std::size_t j) const
    {
        const std::size_t n = lines_.size();
        std::size_t run = 1;
        while (j + run < n && lines_[j + run] == lines_[j]) ++run;
        Fit fit;
        // A list of one sentence, or a run of copies longer than the reading: the first-key
        // reader's cycle; after other sentences, a later cycle (a list edited to one record,
        // or left with one). Copies read after a damaged part that may have hidden another
        // record may be a run of the list: they count once longer than a run the list holds
        // over and over.
        if (j + run == n) {
            const std::size_t copies = readBefore_.empty() || j > 0 ? 3 : kReadBeforeDeleting;
            if (run >= copies) fit.length = 1;
            fit.onlyCopies = true;
            return fit;
        }
        const std::vector<std::size_t>& places = places_.at(lines_[j]);
        for (auto at = std::upper_bound(places.begin(), places.end(), j + run - 1); at != places.end(); ++at) {
            const std::size_t p = *at - j;
            std::size_t i = j;
            while (i + p < n && lines_[i] == lines_[i + p]) ++i;
            if (i + p == n) {
                fit.length = p;
                return fit;
            }
            fit.broken = fit.broken || (i - j >= 2 && Unsure(j + 1, j + p + 1));
        }
        return fit;
    }
    bool Settled(std::size_t j, const Fit& fit) const
    {
        const std::size_t n = lines_.size(), p = fit.length;
        if (p == 0) return false;
        const std::size_t after = n - j - p;
        if (after < 2) return false;
        // The sentences after the cycle begin nowhere else in it.
        for (std::size_t q = 1; q < p; ++q) {
            std::size_t t = 0;
            while (t < after && lines_[j + (q + t) % p] == lines_[j + p + t]) ++t;
            if (t == after) return false;
        }
        // Read from a copy, the cycle's first sentence may begin a run the list holds twice.
        const bool copy = p > 1 && lines_[j + 1] == lines_[j];
        if ((afterDamage_ || !ownBeforeFirst_.empty() || copy) && n - j < 2 * p + 2) return false;
        // A sentence without a checksum read once, whose record came with another text too,
        // or whose head (a waypoint's position) came with another sentence, may be that text
        // damaged, or a dropout's join of one line's head to another's end: it counts once
        // the next cycle sends it again. A record edited on the receiver keeps its new text
        // from then on.
        for (std::size_t u = j; u < n; ++u)
            if (unchecked_[u] && places_.at(lines_[u]).size() == 1 &&
                (textsOfKey_.at(core::TrimBlanks(keys_[u])).size() > 1 || textsOfHead_.at(std::string(Head(lines_[u]))).size() > 1))
                return false;
        // Each line not yet borne out is read past by a cycle and the two sentences that
        // bear it out: a record it hid comes there. Or two cycles and two sentences were read
        // before it, and a cycle before read its place with nothing unsure there: a record
        // it hid stood in the reading before, which fits the cycle without it, unless the
        // list is longer than that (a cycle that holds a run of records twice, or more, looks
        // like a shorter one as long as it is read). A receiver that mixes in lines by its
        // own clock, a time that changes every second, brings new ones to other places pass
        // after pass.
        auto soundBefore = [&](std::size_t u) {
            for (std::size_t at = u; u >= j + 2 * p + 2 && at >= j + p + 1; at -= p)
                if (!unsureBefore_[at - p]) return true;
            return false;
        };
        for (std::size_t u = j; u < n; ++u)
            if (unsureBefore_[u] && n < u + p + 2 && !soundBefore(u)) return false;
        return true;
    }
    // The cycle from a later sentence; a sentence read only before it was deleted or edited,
    // or hidden since by lines in the receiver's own form (see Missing).
    Found Later(std::size_t j, std::size_t p) const
    {
        Found found{CycleFrom(j, p), {}};
        std::set<std::string_view> named;
        const std::set<std::string_view> keysLater(keys_.begin() + static_cast<std::ptrdiff_t>(j),
                                                   keys_.begin() + static_cast<std::ptrdiff_t>(j + p));
        const std::vector<std::string> cycle = found.lines;
        for (std::size_t i = 0; i < j; ++i) {
            const std::string& line = lines_[i];
            if (std::find(found.lines.begin(), found.lines.end(), line) != found.lines.end() ||
                places_.at(line).front() != i)
                continue;
            // Each is judged once, at the first place where the sentence before it was read too.
            const std::vector<std::size_t>& at = places_.at(line);
            const std::size_t place = i == 0 && at.size() > 1 && at[1] < j ? at[1] : i;
            Missing(found, named, line, keys_[i], place > 0 ? lines_[place - 1] : std::string(), lines_[place + 1],
                    ownBefore_[place] + ownBefore_[place + 1], i, j + 1, p, keysLater,
                    (OnceUnchecked(i) && VariantIn(line, keys_[i], cycle)) ||
                        NewTextOf(keys_[i], cycle, [&](const std::string& c) { return places_.at(c).front() >= j; }),
                    place == at.back() ? std::optional<std::size_t>(place) : std::nullopt);
        }
        KeepReadBeforeDamage(found, j, p, named);
        return found;
    }
    // A later cycle that takes a sentence read before it for deleted, edited or lost counts
    // only once the reading is long enough to show it, and no longer cycle, read twice, fits
    // all from the first sentence on, or from one after a line seen first (a dropout's
    // remains may stand there): one waits for such lines to be borne out, and a cycle longer
    // than half what it spans fits any reading. A list may hold a run of records many times
    // in a row, and that sentence a cycle later. Then the later cycle is the list, as the
    // receiver holds it now; where the first sentence came again after its run with no line
    // seen first on the way (one may hide a record), a sentence read whole up to there (as
    // the first-key reader takes it) that lines of the receiver's may hide since is kept,
    // not named lost. (Those sentences are a whole pass only where the list holds the first
    // one once: records read whole elsewhere come round in the later cycle.)
    std::optional<Found> Gone(Found later, std::size_t j, std::size_t p) const
    {
        if (!later.goneBefore) return later;
        const std::size_t n = lines_.size();
        if (n < ReadBeforeDeleting(places_.size())) return std::nullopt;
        for (std::size_t from = 0; from < j; ++from) {
            if (from > 0 && !unsureBefore_[from]) continue;
            const std::size_t longer = FitFrom(from).length;
            if (longer > p && n - from >= 2 * longer) return std::nullopt;
        }
        if (later.onlyEdited) return later;
        std::size_t run = 1;
        while (run < lines_.size() && lines_[run] == lines_[0]) ++run;
        const std::vector<std::size_t>& again = places_.at(lines_[0]);
        const auto end = std::find_if(again.begin(), again.end(), [&](std::size_t at) { return at >= run; });
        if (end == again.end() || Unsure(1, *end + 1)) return later;
        const std::vector<std::string> first = CycleFrom(0, *end);
        std::erase_if(later.lost, [&](const Found::Lost& l) {
            const bool read = std::find(first.begin(), first.end(), l.line) != first.end();
            if (read) later.lines.push_back(l.line);
            return read;
        });
        return later;
    }
    std::vector<std::string> CycleFrom(std::size_t j, std::size_t p) const
    {
        std::vector<std::string> cycle;
        for (std::size_t i = j; i < j + p; ++i)
            if (std::find(cycle.begin(), cycle.end(), lines_[i]) == cycle.end()) cycle.push_back(lines_[i]);
        return cycle;
    }

    std::vector<std::string> lines_;
    std::vector<std::string> keys_;  // each sentence's record
    std::unordered_map<std::string, std::vector<std::size_t>> places_;  // where each sentence stands in lines_
    // The sentences read of each record, by its key without the blanks that pad it (a
    // sentence cut short may lose them).
    std::unordered_map<std::string, std::set<std::string>> textsOfKey_;
    std::unordered_map<std::string, std::set<std::string>> textsOfHead_;  // the sentences read of each head
    std::vector<char> unsureBefore_;
    std::vector<char> unchecked_;  // each sentence came without a checksum
    std::vector<std::string> ownBefore_;  // the lines in the receiver's own form before each
    std::unordered_map<std::string, int> ownSeen_;  // the times each line in the receiver's own form came, and each kind before each sentence
    // The reading began after a damaged part, perhaps inside a run of records the list
    // holds twice, or where the list changed: a cycle counts once read twice. A cycle from
    // a sentence to its return, borne out by the two after it, may join the tail of one
    // pass to the head of the next, a list the receiver never held. A clean line reads one
    // pass and the two sentences, as the first-key reader does; a line that showed damage
    // reads the list whole twice.
    bool afterDamage_ = false;
    // The lines in the receiver's own form before the first sentence read that have not come
    // again: noise seldom repeats itself, so until then each may be a damaged first line, and
    // the reading is one after damage.
    std::set<std::string> ownBeforeFirst_;
    // The sentences read before the damaged parts, each with its record and the sentences
    // read around it at its first place: the cycle read after them judges them as it judges
    // sentences read before it.
    struct ReadBefore {
        std::string key, before, after;
        bool onceUnchecked = false;  // it came without a checksum, once
    };
    std::map<std::string, ReadBefore> readBefore_;
    // The damaged parts in the form of a sentence, as they came.
    std::vector<std::string> damagedParts_;
    // The record key of a damaged first line that kept its head and key, or empty.
    std::string anchorKey_;
    std::function<std::string(const std::string&)> key_;
    std::size_t longestCycle_ = 0;  // kept over damaged parts: the list's length is the receiver's
};

// key: a record's name. accept: sees each new record; false refuses the output (it told
// the user why). capacity: the most records, copies counted, that the receiver holds in the
// output. out.lines: one cycle of the output.
//
// The sentences read since the last damaged part give the cycle as the first-key reader
// takes it (CleanReading): on a clean line that is the whole reading. Only where the line
// showed damage and no stretch of sound passes comes do the passes from an anchor serve:
// the first of them is mended from the next, or the line is named too noisy.
//
// Passes begin where one sentence, the anchor, stands: a pass from any other place would
// cut the cycle where a record moved between passes may slip out. The anchor is the first
// sound sentence, or, when a pass from after its last place came round without it (it was
// edited or deleted) before one from the anchor came round, the sentence that pass began
// with. Only a pass read whole and sound twice shows the anchor gone: a run of sentences
// that the list holds twice comes round early, and the anchor after it, and a damaged
// part may hide the anchor.
//
// A receiver that sends checksums on its records sends them on every record: records read
// before the first checksum came may be cut short, and reading starts again there, once.
OutputRead ReadRepeatedOutput(bool (*read)(std::string&), const std::function<std::string(const std::string&)>& key,
                              const std::function<bool(const std::string&, const std::string&)>& accept,
                              std::size_t capacity, RepeatedOutput& out)
{
    std::vector<OutputItem> items;  // from the first sound sentence on: damage before it ends a pass
    Places places;
    Rounds anchored, any{true};  // passes from the anchor; from other places, to see the anchor gone
    std::string anchor;
    // The first pass from the anchor that came round not whole; the one after it. Passes
    // that came round sound but for own lines not yet borne out, in order.
    std::optional<Pass> first, next;
    std::vector<Pass> doubtful;
    // Passes from the anchor whose only damage was lines in the receiver's own form seen for
    // the first time: a receiver that changes its lines' texts, or sends them in some cycles
    // only, brings in a new line pass after pass on a clean line.
    std::size_t newLinePasses = 0;
    // The first places of anchors found gone: own-line remains where one stood in every
    // pass after it would show it gone. One that lines of the receiver's own may hide in
    // the pass stored is kept as its first whole reading where they end as its sentence
    // does, and else named lost: it may as well have been deleted.
    std::vector<std::size_t> gone;
    CleanReading clean(key);
    bool damageSeen = false;  // noise handling acts only where the line showed damage
    // Read as long as an output that never comes round, by the sentences of a cycle: every
    // sentence read, or as many as the longest cycle the clean reading held twice, copies
    // counted, where that is more (its waits grow with it), up to what the receiver holds.
    // A list that grows every cycle is read twice in no cycle longer than itself, so the
    // limit stays within a few passes of what was read.
    auto neverRoundAfter = [&] {
        const std::size_t sentences = std::max(places.size(), std::min(clean.LongestCycle(), capacity));
        return kNeverRound + kNeverRoundPerSentence * sentences;
    };
    // The reading's length as those limits count it: its items, but the receiver's own lines
    // at one place once, taken for damage there or not (a place that held records may hide one
    // behind them). A clean reading waits for as many places as sentences, own lines before
    // each: a line of the receiver's, however often it repeats, is no noise.
    std::size_t length = 0;
    auto neverRound = [&] { return length > neverRoundAfter(); };
    std::size_t cleanFrom = 0;  // the item the reading since the last damaged part began at
    std::size_t lengthAtCleanFrom = 0;
    // The most items read between two places of one sentence: a cycle is at least as long.
    std::size_t longestReturn = 0;
    auto keepHidden = [&](Pass pass, bool mended) {
        for (std::size_t at : gone) {
            const std::string& record = items[at].line;
            if (std::find(out.lines.begin(), out.lines.end(), record) != out.lines.end()) continue;
            const std::optional<std::size_t> hiding = HidingPlace(items, pass, at);
            if (!hiding) continue;
            // A mended pass was mended, or named lost, where it may hide a record.
            bool named = false;
            for (std::size_t i = *hiding; mended && i < pass.second && (Optional(items[i]) || items[i].damaged); ++i)
                named = named || Unsure(items, places, i);
            if (RemainsOf(items, *hiding, record)) {
                out.lines.push_back(record);
            } else if (!named) {
                ++out.lost;
                out.missing += "\r\n1 " + TransferText("after") + " " + core::TrimBlanks(key(items[*hiding - 1].line));
            }
        }
    };
    auto damaged = [&](Pass pass) {
        return std::any_of(items.begin() + static_cast<std::ptrdiff_t>(pass.first),
                           items.begin() + static_cast<std::ptrdiff_t>(pass.second),
                           [](const OutputItem& i) { return i.damaged; });
    };
    auto onlyNewLines = [&](Pass pass) {
        return std::all_of(items.begin() + static_cast<std::ptrdiff_t>(pass.first),
                           items.begin() + static_cast<std::ptrdiff_t>(pass.second),
                           [](const OutputItem& i) { return !i.damaged || i.firstSeen; });
    };
    auto anchorAt = [&](const std::string& line) {
        anchor = line;
        anchored.Clear();
        first.reset();
        next.reset();
        doubtful.clear();
        newLinePasses = 0;
        std::vector<std::size_t> before;
        for (std::size_t at : places[line]) {
            anchored.Add(items, before, at);
            before.push_back(at);
        }
    };
    // The first checksum after records read without one: what was read is forgotten and
    // reading starts again from this line, once.
    auto startAgainAtTheFirstChecksum = [&] {
        items.clear();
        places.clear();
        anchored.Clear();
        any.Clear();
        anchor.clear();
        first.reset();
        next.reset();
        doubtful.clear();
        newLinePasses = 0;
        gone.clear();
        clean.StartAgain();
        damageSeen = false;
        cleanFrom = 0;
        length = 0;
        lengthAtCleanFrom = 0;
        longestReturn = 0;
    };
    auto keepRead = [&] {
        for (const OutputItem& i : items)
            if (!Optional(i)) out.read.push_back(i.damaged ? std::string() : i.line);
    };
    bool uncheckedRead = false, restarted = false;
    std::string line;
    for (;;) {
        if (!read(line)) return OutputRead::Failed;
        const MlrLinkState& link = MlrLink();
        if (link.ReceivedChecked && uncheckedRead && !restarted) {
            restarted = true;
            startAgainAtTheFirstChecksum();
        }
        uncheckedRead = uncheckedRead || !link.ReceivedChecked;
        // Own lines count where they stand between two sound sentences; in a damaged gap, or
        // before the first sentence, they are part of it.
        int damagedBefore = link.DamagedBefore;
        bool ownHere = !link.OwnBefore.empty() && damagedBefore == 0 && !items.empty() && !items.back().damaged;
        std::size_t ownJoined = 0;  // own lines taken for damage beyond the first
        if (ownHere && HeldRecordsBetween(items, places, items.back().line, line) &&
            !OwnElsewhere(items, link.OwnBefore, items.back().line, line)) {
            damagedBefore = static_cast<int>(std::count(link.OwnBefore.begin(), link.OwnBefore.end(), '\n'));
            ownJoined = static_cast<std::size_t>(damagedBefore) - 1;
            ownHere = false;
        }
        const std::size_t itemsBefore = items.size();
        if (!items.empty()) {
            const std::vector<std::string_view> firstSeen = LinesOf(link.FirstSeenBefore);
            items.insert(items.end(), static_cast<std::size_t>(damagedBefore) - firstSeen.size(), {"", true});
            for (std::string_view seen : firstSeen) items.push_back({std::string(seen), true, false, true});
        }
        if (ownHere) items.push_back({link.OwnBefore, false, true});
        items.push_back({line, false});
        length += items.size() - itemsBefore - ownJoined;
        std::vector<std::size_t>& at = places[line];
        if (!at.empty()) longestReturn = std::max(longestReturn, items.size() - 1 - at.back());
        if (at.empty() && !accept(line, key(line))) return OutputRead::Refused;
        // Until a pass from the anchor came round, one from anywhere after the anchor's last
        // place that comes round without it shows it gone; once it comes again, those passes
        // hold it.
        if (line == anchor) {
            anchored.Add(items, at, items.size() - 1);
            any.Clear();
        } else if (!anchor.empty() && !first) {
            any.Add(items, at, items.size() - 1, places[anchor].back() + 1);
        }
        at.push_back(items.size() - 1);
        if (anchor.empty()) anchor = line;
        if (const std::vector<Pass> without = any.CameRound(items, places); !without.empty() && !first) {
            gone.push_back(places[anchor].front());
            anchorAt(items[without.front().first].line);
            any.Clear();
        }
        // A sound pass is whole only once another pass bears out its own lines at their
        // places: they may be a record's remains, made the same in two passes.
        for (const Pass& pass : anchored.CameRound(items, places)) {
            // Copies of the anchor alone may be a run of it in a longer list: the clean
            // reading tells a list of one record.
            if (OnlyCopies(items, pass)) continue;
            if (!damaged(pass)) doubtful.push_back(pass);
            else if (TwiceApart(items, pass)) continue;
            else if (onlyNewLines(pass)) ++newLinePasses;
            if (!first) first = pass;
            else if (!next && pass.first >= first->second) next = pass;
        }
        const int firstSeen = static_cast<int>(LinesOf(link.FirstSeenBefore).size());
        const bool damage = link.DamagedBefore > firstSeen;
        damageSeen = damageSeen || (damage && items.size() > 1);
        if (damage) {
            cleanFrom = items.size() - 1;
            lengthAtCleanFrom = length - 1;
        }
        clean.Add(line, damage, link.FirstSeenBefore + link.OwnBefore, link.ReceivedChecked, link.DamagedTextBefore,
                  items.size() == 1 && link.DamagedBefore - firstSeen <= link.Text.OpeningParts);
        if (std::optional<CleanReading::Found> cycle = clean.Cycle()) {
            out.lines = std::move(cycle->lines);
            out.onlyCopies = cycle->onlyCopies;
            for (const auto& [line, before] : cycle->lost) {
                ++out.lost;
                out.missing += "\r\n1 " + TransferText("after") + " " + core::TrimBlanks(key(before));
            }
            keepRead();
            return OutputRead::Whole;
        }
        // A line so noisy that no pass comes whole: the first is mended as far as the pass
        // after it shows it, the rest is lost, not read for ever. The passes are counted in
        // the longer of the first and the latest pass: damage may have made the first short.
        // A sound pass whose own lines wait to be borne out gets one pass more, and so does
        // each pass damaged only by new lines of the receiver's (up to as many again): their
        // later sightings may bear out a sound pass.
        if (first && damageSeen) {
            const std::vector<std::size_t>& anchors = places[anchor];
            const std::size_t latest = anchors.size() >= 2 ? anchors.back() - anchors[anchors.size() - 2] : 0;
            const std::size_t passes =
                kPassesToConfirm + (doubtful.empty() ? 0 : 1) + std::min(newLinePasses, kPassesToConfirm);
            // A reading since the damage that fits a cycle gets twice as long again to settle and
            // take the list from the clean passes: the passes from an anchor the list holds
            // several times are short, and a damaged first pass may have lost a copy of a
            // record that the clean passes show elsewhere.
            // A pass is at least as long as any sentence took to come again, and as all read
            // so far while the first sentence has not come again after its copies.
            const std::vector<std::size_t>& firstPlaces = places[items.front().line];
            auto beside = [&](std::size_t a, std::size_t b) {
                return std::all_of(items.begin() + static_cast<std::ptrdiff_t>(a + 1), items.begin() + static_cast<std::ptrdiff_t>(b),
                                   [](const OutputItem& i) { return Optional(i) || i.damaged; });
            };
            std::size_t run = 1;
            while (run < firstPlaces.size() && beside(firstPlaces[run - 1], firstPlaces[run])) ++run;
            const std::size_t sinceFirst = run == firstPlaces.size() ? items.size() : 0;
            const std::size_t due = std::min(passes * std::max({first->second - first->first, latest, longestReturn, sinceFirst}),
                                             neverRoundAfter());
            const std::size_t readSince = items.size() - first->second;
            // A reading clean since the first pass ended settles by itself: it gets as long
            // as an output that never comes round.
            // Where the damage stopped, the reading since gets as long as an output that
            // never comes round to settle by itself.
            const std::size_t sinceDamage = items.size() - cleanFrom;
            const bool mend = length - lengthAtCleanFrom > neverRoundAfter() ||
                              (cleanFrom > first->second && readSince >= due && sinceDamage < due &&
                               (!clean.Fits() || readSince >= 3 * due));
            if (mend) {
                MendFirstPass(items, places, *first, next ? &*next : nullptr, key, out);
                keepHidden(*first, true);
                keepRead();
                return OutputRead::Whole;
            }
        }
        // Nor is an output that noise never lets come round: a list comes round within two
        // passes of its records.
        if ((!first || !damageSeen) && neverRound()) {
            ShowMlrLineTooNoisy();
            return OutputRead::Failed;
        }
    }
}

// The end of a text download: its status, with a message naming the records lost. Where
// the reading stopped on copies of one sentence the status says so: no loss is known, but
// records after the copies could not be told.
void ShowTextDownloadEnd(const std::string& done, const RepeatedOutput& out, const char* lostRecords)
{
    const std::string read =
        out.onlyCopies ? done + " (" + TransferText("one record sent over and over: any others could not be told") + ")" : done;
    ShowTransferStatus(WithDamagedSentences(read, out.lost));
    if (out.lost > 0) platform::ShowMessage(TransferText(lostRecords) + out.missing);
}

// text: what the text download read, with the sentences it lost.
void EndWaypointDownload(int skipped, const RepeatedOutput* text = nullptr)
{
    RefreshReceivedWaypoints();
    data::UpdateWaypointFileButton(false);
    if (text)
        ShowTextDownloadEnd(WithSkipped("Waypoints Received", skipped), *text,
                            "Waypoints damaged in two passes of the GPS output, not received:");
    else
        ShowTransferStatus(WithSkipped("Waypoints Received", skipped));
}

void GetWaypointError(int kept = 0)
{
    if (kept > 0) {
        RefreshReceivedWaypoints();
        data::UpdateWaypointFileButton(false);
    }
    ShowTransferStatus(kept > 0 ? IncompleteText("Get Waypoint Error", kept, "Waypoints") : TransferText("Get Waypoint Error"));
    data::ShowWaypointCount();
}

int MlrWaypointLimit() { return std::clamp(core::TheSettings().WaypointCapacity, 0, data::WaypointSlots); }

// The most records the receiver holds, as configured, in its text output of waypoints and
// routes: its waypoints, and each route's sentences of five points.
std::size_t MlrRouteOutputCapacity()
{
    const core::Settings& s = core::TheSettings();
    const int routes = std::clamp(s.NumRoutes, 0, data::MaxRouteNumber + 1);
    const int points = std::clamp(s.NumRouteWaypoints, 0, data::RoutePointSlots);
    return static_cast<std::size_t>(MlrWaypointLimit() + routes * ((points + 4) / 5));
}

// The most track points the receiver holds, as configured; its map profile goes to track 1
// as they do.
std::size_t MlrTrackCapacity() { return static_cast<std::size_t>(std::max(core::TheSettings().TrackPointCapacity, 0)); }

// "TR" + four digits or "TRC" + three digits (pattern "TR"); "PD"/"PDC" the same way.
bool IsRecordKey(const std::string& key, const char* pattern)
{
    auto digits = [&](std::size_t from, std::size_t count) {
        if (key.size() < from + count) return false;
        return std::all_of(key.begin() + static_cast<std::ptrdiff_t>(from),
                           key.begin() + static_cast<std::ptrdiff_t>(from + count), platform::IsAsciiDigit);
    };
    const std::string p = pattern;
    return (key.starts_with(p + "C") && digits(3, 3)) || (key.starts_with(p) && digits(2, 4));
}

struct TrackPoint {
    double lat, lon, date, altitude;
    int newSegment;
};

// Received points replace track 1 (a failed text download never reaches here); the
// status text is the caller's. Answers the number of points stored.
int ReplaceTrackOne(const std::vector<TrackPoint>& points)
{
    data::ClearTrack(1, true);
    data::TrackHooks().TurnOffActiveTrackPoints();
    data::TTrackSlot& track = data::TrackTable[1];
    int count = 0;
    for (const TrackPoint& p : points)
        if (data::AddTrackPoint(1, p.newSegment, p.date, p.altitude, p.lon, p.lat)) ++count;
    const double now = core::LocalTimeNow();
    track.PointCount = count;
    track.TrackShown = true;
    track.TrackName = (data::FormatTrackDate(now) + " " + data::FormatTrackTime(now)).substr(0, data::TrackNameLength);
    FinishReceivedTrack(1);
    data::TrackHooks().ShowTracksOnMap();
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    return count;
}

// The records of one fast-dump frame (its whole length, up to 255 records).
std::vector<std::string_view> FrameRecords(const std::string& frame, std::size_t recordSize)
{
    std::vector<std::string_view> records;
    if (frame.size() < 6) return records;
    const std::size_t count = static_cast<unsigned char>(frame[5]);
    for (std::size_t i = 0; i < count && 6 + (i + 1) * recordSize <= frame.size(); ++i)
        records.push_back(std::string_view(frame).substr(6 + i * recordSize, recordSize));
    return records;
}

// Runs a fast dump; every frame of records goes to the handler once the bytes after it
// showed that it ended where its length said: the start of the next frame, or nothing
// more (the line fell silent, or Stop was pressed). False after a failed read.
bool FastDump(const char* request, char recordKind, bool (*read)(std::string&),
              const std::function<void(const std::string&)>& handle)
{
    if (!MlrStartFastDump(request)) return false;
    std::string frame, pending;
    for (;;) {
        const bool ok = read(frame);
        if (!pending.empty() && MlrLink().FrameBeforeEnded) handle(pending);
        pending.clear();
        if (!ok) return false;
        const MlrFrameKind kind = ClassifyMlrFrame(frame, recordKind);
        if (kind == MlrFrameKind::Records) pending = frame;
        if (kind == MlrFrameKind::End) break;
    }
    return MlrEndFastDump();
}

}  // namespace

void DecodeMlrIdentifier(const std::string& field, std::string& name, int& symbol, std::string& comment)
{
    name = core::TrimTrailingBlanks(field.substr(0, 6));
    const std::size_t at = field.size() > 6 ? kMlrSymbols.find(field[6]) : std::string_view::npos;
    symbol = at == std::string::npos ? -1 : static_cast<int>(at);
    comment = core::TrimTrailingBlanks(field.size() > 7 ? field.substr(7, 22) : "");
}

void DecodeMlrTrackFields(const std::string& field, double now, double& altitudeFeet, double& date)
{
    auto part = [&](std::size_t at) { return field.size() > at ? field.substr(at, 6) : std::string("------"); };
    const std::string altitude = part(9), time = part(16), day = part(23);
    int metres = -9999;
    if (altitude != "------" && core::TryStrToInt(core::TrimBlanks(altitude), metres) && metres != -9999)
        altitudeFeet = metres * 3.2808;
    if (time == "------" || day == "------") return;
    // A field cut short by the end of the identifier reads as unknown.
    auto two = [](const std::string& t, std::size_t at) {
        return t.size() >= at + 2 ? core::StrToIntDef(t.substr(at, 2), -1) : -1;
    };
    double whole = 0, clock = 0;
    if (!data::EncodeDayNumber(2000 + two(day, 4), two(day, 2), two(day, 0), 0, 0, 0, whole)) whole = std::floor(now);
    if (!data::EncodeDayNumber(1899, 12, 30, two(time, 0), two(time, 2), two(time, 4), clock)) clock = now - std::floor(now);
    date = whole + clock;
}

void MlrGetWaypoints()
{
    TransferFrame f = MlrFrame("", true);
    ClearWaypointsFirst(f);
    RunTransfer(f, [] {
        RepeatedOutput out;
        int count = 0;
        const OutputRead got = ReadRepeatedOutput(MlrReadWaypointText, WaypointKey,
                                                  [&](const std::string&, const std::string& key) {
            if (IsRecordKey(key, "TR")) {
                platform::ShowMessage(TransferText("Please configure the GPS Data Output to WPTS+ROUTES"));
                return false;
            }
            ShowTransferStatus(NumberedText("Waypoint", ++count, "Received") + " *");
            return true;
        }, static_cast<std::size_t>(MlrWaypointLimit()), out);
        if (got == OutputRead::Failed) return GetWaypointError();
        if (got == OutputRead::Refused) return;
        // In name order without regard to case; two records of one name are both kept.
        std::set<std::pair<std::string, std::string>> lines;
        for (const std::string& line : out.lines)
            lines.emplace(core::UpperCaseText(WaypointKey(line) + "," + line), line);
        int slot = 0, skipped = 0;
        for (const auto& [key, sentence] : lines) {
            const std::string l = sentence.substr(0, sentence.rfind('*'));
            double lat = 0, lon = 0;
            DecodeMagellanPosition(l, lat, lon);
            std::string name, comment;
            int symbol = -1;
            DecodeMlrIdentifier(core::GetCommaFieldRaw(l, 6, "X"), name, symbol, comment);
            ++slot;
            if (!data::IsUsedPosition(lat, lon)) continue;
            if (slot > MlrWaypointLimit()) {
                ++skipped;
                continue;
            }
            StoreWaypoint(slot, lat, lon, name, comment, symbol, core::NoAltitude, core::LocalTimeNow());
        }
        EndWaypointDownload(skipped, &out);
    });
}

void MlrGetWaypointsFast()
{
    TransferFrame f = MlrFrame("", true);
    ClearWaypointsFirst(f);
    RunTransfer(f, [] {
        int n = 0, skipped = 0, kept = 0;
        const bool done = FastDump(kMlrFastWaypointRequest, 'W', MlrReadWaypointBlock, [&](const std::string& frame) {
            for (std::string_view r : FrameRecords(frame, kMlrWaypointRecordSize)) {
                ++n;
                double lat = MlrBigEndian32(r.substr(10)) * kAngleUnit, lon = MlrBigEndian32(r.substr(14)) * kAngleUnit;
                if (!data::IsUsedPosition(lat, lon)) continue;
                if (n > MlrWaypointLimit()) {
                    ++skipped;
                    continue;
                }
                std::string name(r.substr(0, 6));
                for (char& c : name)
                    if (!(c == ' ' || c == '-' || platform::IsAsciiDigit(c) || (c >= 'A' && c <= 'Z'))) c = ' ';
                const auto altitude = static_cast<float>(MlrBigEndian24(r.substr(18)) * kFeetPerDecimetre);
                StoreWaypoint(
                    n, lat, lon, core::TrimTrailingBlanks(name), "", -1, altitude,
                    RecordTime(static_cast<std::uint32_t>(MlrBigEndian32(r.substr(6))), core::LocalTimeNow()));
                ++kept;
            }
        });
        if (!done) return GetWaypointError(kept);
        EndWaypointDownload(skipped);
    });
}

void MlrGetTrackFast()
{
    RunTransfer(MlrFrame("", true), [] {
        std::vector<TrackPoint> points;
        const bool done = FastDump(kMlrFastTrackRequest, 'T', MlrReadTrackBlock, [&](const std::string& frame) {
            for (std::string_view r : FrameRecords(frame, kMlrTrackRecordSize)) {
                TrackPoint p{
                    MlrBigEndian32(r.substr(6)) * kAngleUnit, MlrBigEndian32(r.substr(10)) * kAngleUnit,
                    RecordTime(static_cast<std::uint32_t>(MlrBigEndian32(r.substr(2))), platform::GetClock().UtcNow()),
                    MlrBigEndian24(r.substr(14)) * kFeetPerDecimetre, r[17] != 0 ? 1 : 0};
                MlrToWorkingDatum(p.lat, p.lon);
                points.push_back(p);
                ShowTransferStatus(TransferText("Track Record") + " " + std::to_string(points.size()));
            }
        });
        // What came before a failure is kept; with nothing received track 1 stays as it was.
        if (!done && points.empty()) return ShowTransferStatus(TransferText("Get Track Point Error"));
        const int count = ReplaceTrackOne(points);
        ShowTransferStatus(done ? TransferText("Track Received") : IncompleteText("Get Track Point Error", count, "Track Points"));
    });
}

namespace {

// The track or map profile by text; profile points carry no altitude and the time of now.
void GetTrackText(bool profile)
{
    RunTransfer(MlrFrame("", true), [profile] {
        const char* pattern = profile ? "PD" : "TR";
        auto key = [](const std::string& line) { return core::TrimBlanks(WaypointKey(line)); };
        RepeatedOutput out;
        int count = 0;
        const OutputRead got = ReadRepeatedOutput(profile ? MlrReadMapProfileText : MlrReadTrackText, key,
                                                  [&](const std::string&, const std::string& k) {
            if (!IsRecordKey(k, pattern)) {
                platform::ShowMessage(TransferText(profile ? "Please configure the GPS Data Output to MAP PROFILE"
                                                           : "Please configure the GPS Data Output to TRACK"));
                return false;
            }
            ShowTransferStatus(TransferText(profile ? "Map Profile Point" : "Track Record") + " " + std::to_string(++count));
            return true;
        }, MlrTrackCapacity(), out);
        if (got == OutputRead::Failed)
            return ShowTransferStatus(TransferText("Get Track Point Error"));
        if (got == OutputRead::Refused) return;
        std::set<std::pair<std::string, std::string>> lines;  // in record order
        for (const std::string& line : out.lines) lines.emplace(key(line), line);
        const double now = platform::GetClock().UtcNow();
        std::vector<TrackPoint> points;
        for (const auto& [key, sentence] : lines) {
            const std::string l = sentence.substr(0, sentence.rfind('*'));
            TrackPoint p{0, 0, now, core::NoAltitude, 0};
            DecodeMagellanPosition(l, p.lat, p.lon);
            const std::string id = core::GetCommaFieldRaw(l, 6, "X");
            p.newSegment = id.size() > 7 && id[7] == 'C' ? 1 : 0;
            if (!profile) DecodeMlrTrackFields(id, now, p.altitude, p.date);
            if (!data::IsUsedPosition(p.lat, p.lon)) continue;
            MlrToWorkingDatum(p.lat, p.lon);
            points.push_back(p);
        }
        ReplaceTrackOne(points);
        ShowTextDownloadEnd(TransferText("Track Received"), out,
                            profile ? "Map Profile Points damaged in two passes of the GPS output, not received:"
                                    : "Track Points damaged in two passes of the GPS output, not received:");
    });
}

}  // namespace

void MlrGetTrack() { GetTrackText(false); }
void MlrGetMapProfile() { GetTrackText(true); }

namespace {

// The route sentences of a cycle by route text, then by sentence number ("10" comes after
// "9"); two different sentences of one number are both there.
using RouteSentences = std::set<std::tuple<std::string, int, std::string>>;

std::string RouteText(const std::string& line) { return core::GetCommaField(line, 5, "").substr(0, 8); }

RouteSentences SentencesByRoute(const std::vector<std::string>& lines)
{
    RouteSentences sentences;
    for (const std::string& line : lines)
        if (line.starts_with("$GPRTE")) sentences.emplace(RouteText(line), core::GetCommaInt(line, 3, 0), line);
    return sentences;
}

// Whether the sentences of one route disagree: two texts of one sentence number, or two
// counts. The receiver sent the route in two versions within the pass (it was edited
// between two sightings); no version of it may be put together from both.
bool VersionsMixed(const RouteSentences& sentences)
{
    std::set<std::pair<std::string, int>> numbers;
    std::map<std::string, int> counts;
    for (const auto& [text, number, line] : sentences) {
        if (!numbers.emplace(text, number).second) return true;
        const auto [held, added] = counts.emplace(text, core::GetCommaInt(line, 2, 0));
        if (!added && held->second != core::GetCommaInt(line, 2, 0)) return true;
    }
    return false;
}

// One sending of a route: its sentences by number, as they came in a row.
using RouteSending = std::map<int, std::string>;

// The sendings of route `text` among the sentences a reading took: its sentences in a row,
// numbered up. One numbered no higher than the one before begins the next sending, but a
// copy of the sentence right before it stays in the sending.
std::vector<RouteSending> SendingsOf(const std::vector<std::string>& read, const std::string& text)
{
    std::vector<RouteSending> sendings;
    const std::string* before = nullptr;
    for (const std::string& line : read) {
        if (!line.starts_with("$GPRTE") || RouteText(line) != text) {
            before = nullptr;
            continue;
        }
        if (before && line == *before) continue;
        const int number = core::GetCommaInt(line, 3, 0);
        if (!before || number <= sendings.back().rbegin()->first) sendings.emplace_back();
        sendings.back().emplace(number, line);
        before = &line;
    }
    return sendings;
}

// A sending holding every sentence its count announces, all with that count.
bool Whole(const RouteSending& sending)
{
    const int count = core::GetCommaInt(sending.begin()->second, 2, 0);
    return sending.begin()->first == 1 && sending.rbegin()->first == count &&
           static_cast<int>(sending.size()) == count &&
           std::all_of(sending.begin(), sending.end(),
                       [&](const auto& s) { return core::GetCommaInt(s.second, 2, 0) == count; });
}

// A reading that stopped inside a sending of a route that no sending it took holds whole
// reads on to the end of that sending: the cycle began inside the route, so its last
// sentences came first and its first ones last, and the receiver may have changed it in
// between. false: a read failed (the reader said why).
bool ReadOnToARoutesEnd(std::vector<std::string>& read)
{
    if (read.empty() || !read.back().starts_with("$GPRTE")) return true;
    const std::string text = RouteText(read.back());
    const int count = std::clamp(core::GetCommaInt(read.back(), 2, 0), 0, data::RoutePointSlots);
    // Copies in a row may come between the sentences.
    for (int more = 0; more < 2 * count; ++more) {
        const std::vector<RouteSending> sendings = SendingsOf(read, text);
        const bool inside = read.back().starts_with("$GPRTE") && RouteText(read.back()) == text;
        if (!inside || sendings.back().begin()->first != 1 || std::any_of(sendings.begin(), sendings.end(), Whole))
            return true;
        std::string line;
        if (!MlrReadRouteText(line)) return false;
        const MlrLinkState& link = MlrLink();
        if (link.DamagedBefore > static_cast<int>(LinesOf(link.FirstSeenBefore).size())) read.emplace_back();
        read.push_back(line);
    }
    return true;
}

// What a reading gives of a route: the sentences of one sending read whole, or none, with
// the sentences it lacks, where it is not stored.
struct ReadRoute {
    std::vector<std::string> sentences;
    int missing = 0;
};

// Each route of a reading's cycle, stored only as one sending read whole: every sentence
// its count announces, of one version, that came in a row. One whose sentences did not all
// come in the pass (a dropout may have taken one in every pass) is named lost with the
// sentences missing, and so is one that came in two versions, or in no sending read whole
// (the reading read it in parts, and the receiver may have changed it in between). Where
// the cycle's sentences came in no one sending, the latest sending read whole stands for
// them.
std::map<std::string, ReadRoute> RoutesRead(const RepeatedOutput& out)
{
    std::map<std::string, ReadRoute> routes;
    const RouteSentences sentences = SentencesByRoute(out.lines);
    for (auto from = sentences.begin(); from != sentences.end();) {
        const std::string& text = std::get<0>(*from);
        auto to = from;
        std::set<int> numbers, counts;
        std::size_t held = 0;
        RouteSending cycle;
        for (; to != sentences.end() && std::get<0>(*to) == text; ++to, ++held) {
            numbers.insert(std::get<1>(*to));
            counts.insert(core::GetCommaInt(std::get<2>(*to), 2, 0));
            cycle.emplace(std::get<1>(*to), std::get<2>(*to));
        }
        const int count = *counts.rbegin();
        const int came = static_cast<int>(std::count_if(numbers.begin(), numbers.end(),
                                                        [&](int n) { return n >= 1 && n <= count; }));
        ReadRoute& route = routes[text];
        route.missing = std::max(count - came, 1);
        if (counts.size() == 1 && came == count && held == numbers.size()) {
            std::vector<RouteSending> whole = SendingsOf(out.read, text);
            std::erase_if(whole, [](const RouteSending& s) { return !Whole(s); });
            const auto sending = std::find(whole.begin(), whole.end(), cycle);
            if (!whole.empty()) {
                for (const auto& [number, line] : sending != whole.end() ? *sending : whole.back())
                    route.sentences.push_back(line);
                route.missing = 0;
            }
        }
        from = to;
    }
    return routes;
}

}  // namespace

RouteGet MlrGetRoutes(int route)
{
    const bool all = route < 0;
    RouteGet result = RouteGet::Failed;
    TransferFrame f = MlrFrame("", true);
    if (all) {
        f.confirmation = "Clear ALL the Routes from the Map";
        f.confirmed = [] { data::ClearRoutes(); };
    }
    RunTransfer(f, [&] {
        // A route sentence is known by its route and sentence number, a waypoint by its name.
        auto key = [](const std::string& line) {
            return line.starts_with("$GPRTE") ? TransferText("Route") + " " + core::GetCommaField(line, 5, "") + "/" +
                                                    core::GetCommaField(line, 3, "")
                                              : core::TrimBlanks(WaypointKey(line));
        };
        std::vector<RepeatedOutput> readings;
        // A route met in two versions within the pass is read again, as a damaged line is:
        // the next passes hold the version the receiver keeps.
        for (int read = 0; read <= kMixedRouteRereads; ++read) {
            RepeatedOutput out;
            const OutputRead got = ReadRepeatedOutput(MlrReadRouteText, key,
                                                      [](const std::string& line, const std::string&) {
                if (line.starts_with("$GPWPL") && IsRecordKey(WaypointKey(line), "TR")) {
                    platform::ShowMessage(TransferText("Please configure the GPS Data Output to WPTS+ROUTES"));
                    return false;
                }
                if (line.starts_with("$GPRTE"))
                    ShowTransferStatus(TransferText("Route") + " " + core::GetCommaField(line, 5, "").substr(0, 8) + " " +
                                       TransferText("Received") + " *");
                return true;
            }, MlrRouteOutputCapacity(), out);
            if (got != OutputRead::Whole || !ReadOnToARoutesEnd(out.read)) return;
            readings.push_back(std::move(out));
            if (!VersionsMixed(SentencesByRoute(readings.back().lines))) break;
        }
        // Each route as the latest reading that holds it gives it: a reading again may begin
        // inside a run of routes the list holds twice and come round early, without the
        // routes an earlier one read.
        RepeatedOutput& out = readings.back();
        std::map<std::string, ReadRoute> routesRead;
        for (auto reading = readings.rbegin(); reading != readings.rend(); ++reading)
            for (auto& [text, read] : RoutesRead(*reading))
                if (routesRead.emplace(text, std::move(read)).second && reading != readings.rbegin())
                    out.onlyCopies = false;
        // A route text that is no number takes a free number, perhaps the one asked for. A
        // missing sentence most often stood in a damaged stretch named already, so the count of
        // sentences lost grows only where the missing ones are more.
        int missingAll = 0;
        for (const auto& [text, read] : routesRead) {
            int number = -1;
            if (read.missing == 0 || !(all || !core::TryStrToInt(text, number) || number == route)) continue;
            missingAll += read.missing;
            out.missing += "\r\n" + std::to_string(read.missing) + " " + TransferText("of") + " " +
                           TransferText("Route") + " " + core::TrimBlanks(text);
        }
        out.lost = std::max(out.lost, missingAll);
        ReceivedRoutes routes(all, route);
        for (const auto& [text, read] : routesRead)
            for (const std::string& sentence : read.sentences) {
                const std::string l = sentence.size() >= 3 && sentence[sentence.size() - 3] == '*'
                                          ? sentence.substr(0, sentence.size() - 3)
                                          : sentence;
                routes.StartSentence(core::GetCommaField(l, 5, "XX"));
                for (int i = 6;; ++i) {
                    const std::string name = core::GetCommaField(l, i, "");
                    if (name.empty() || name == "------") break;
                    routes.AddPoint(name);
                }
            }
        const char* lost = "Route sentences damaged in two passes of the GPS output, not received:";
        if (!all && !routes.Found()) {
            // Sentences lost, or records the copies of one hid, may have been of the route:
            // it cannot be told missing.
            if (out.lost == 0 && !out.onlyCopies) {
                result = ShowRouteMissing();
            } else {
                ShowTextDownloadEnd(IncompleteText("Get Route Error", 0, "Routes"), out, lost);
            }
            return;
        }
        if (routes.Found()) RefreshReceivedRoutes();
        ShowTextDownloadEnd(WithSkipped(all ? "Routes Received" : "Route received", routes.Skipped()), out, lost);
        result = RouteGet::Received;
    });
    return result;
}

void MlrSendMapProfile()
{
    if (data::TrackTable[1].PointCount <= 0) return;
    TransferFrame f = MlrFrame();
    f.confirmation = TransferText("Send the Map Profile to the GPS") + "\r\n\r\n" + TransferText("The Map Profile is sent from Track 1");
    RunTransfer(f, [] {
        int count = 0;
        const int n = data::TrackTable[1].PointCount;
        int index = 0;
        for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p && index < n; p = p->Next, ++index) {
            if (!data::IsUsedPosition(p->Lat, p->Lon)) continue;
            ++count;
            double lat = p->Lat, lon = p->Lon;
            MlrToWgs84(lat, lon);
            if (!MlrSendMapProfilePoint(p->NewSegment, lat, lon)) return;
            ShowTransferStatus(NumberedText("Map Profile Point", count, "Sent"));
            core::WaitMilliseconds(kMlrUploadPauseMs);
        }
        ShowTransferStatus(TransferText("Map Profile Sent"));
    });
}

void MlrSendWaypoints(const std::string& source)
{
    const bool fromList = source == "wplist";
    RunTransfer(MlrFrame(fromList ? "" : "Send the Waypoints to the GPS"), [&] {
        for (int k = 1; k <= MlrWaypointLimit(); ++k) {
            const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(k)];
            if (!data::IsUsedSlot(w)) continue;
            double lat = w.Lat, lon = w.Lon;
            MlrToWgs84(lat, lon);
            if (!MlrSendWaypoint(w.Name, w.Description, w.Symbol, lat, lon))
                return ShowTransferStatus(TransferText("Send Waypoint Error"));
            ShowTransferStatus(NumberedText("Waypoint", k, "Sent"));
            core::WaitMilliseconds(kMlrUploadPauseMs);
        }
        ShowTransferStatus(TransferText("Waypoints Sent"));
        if (fromList) return;
        for (int k = 1; k <= data::MapFeatureSlots; ++k) {
            const data::MapFeatures& m = data::MapFeatureTable[static_cast<std::size_t>(k)];
            if (!data::IsUsedSlot(m) || m.WaypointNumber <= 0) continue;
            double lat = m.Lat, lon = m.Lon;
            MlrToWgs84(lat, lon);
            if (!MlrSendWaypoint(m.WaypointName, m.Name, 0, lat, lon))
                return ShowTransferStatus(TransferText("Send Waypoint Error"));
            ShowTransferStatus(NumberedText("Map Feature Waypoint", k, "Sent"));
            core::WaitMilliseconds(kMlrUploadPauseMs);
        }
        ShowTransferStatus(TransferText("Waypoints Sent"));
    });
}

void MlrSendSingleWaypoint(int waypoint)
{
    TransferFrame f = MlrFrame("Send the Waypoint to the GPS");
    f.checkMap = false;
    f.stopWindow = false;
    RunTransfer(f, [&] {
        if (waypoint >= 1 && waypoint <= data::WaypointSlots) {
            const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(waypoint)];
            double lat = w.Lat, lon = w.Lon;
            MlrToWgs84(lat, lon);
            if (data::IsUsedSlot(w) && !MlrSendWaypoint(w.Name, w.Description, w.Symbol, lat, lon))
                return ShowTransferStatus(TransferText("Send Waypoint Error"));
        }
        ShowTransferStatus(TransferText("Waypoints Sent"));
    });
}

void MlrSendRoutes(int route)
{
    TransferFrame f = MlrFrame(route < 0 ? "This will Send the Routes to the GPS" : "");
    f.checkMap = false;
    RunTransfer(f, [&] {
        // All: the receiver's routes 0 to "Number of Routes" - 1, each with up to "Number of
        // Waypoints per Route" points.
        const int first = route < 0 ? 0 : route,
                  last = route < 0 ? std::min(core::TheSettings().NumRoutes - 1, data::MaxRouteNumber) : route;
        const int pointLimit = std::clamp(core::TheSettings().NumRouteWaypoints, 0, data::RoutePointSlots);
        for (int r = first; r <= last && r <= data::MaxRouteNumber; ++r) {
            const data::RouteRecord& rr = data::RouteTable[static_cast<std::size_t>(r)];
            std::vector<std::string> names;
            for (int p = 1; p <= pointLimit; ++p)
                if (rr.Wprr[static_cast<std::size_t>(p)].WaypointNumber != 0)
                    names.push_back(rr.Wprr[static_cast<std::size_t>(p)].Name);
            if (names.empty()) continue;
            const int m = static_cast<int>((names.size() + 4) / 5);
            for (int t = 1; t <= m; ++t) {
                std::string five[5];
                for (std::size_t i = 0; i < 5; ++i) {
                    const std::size_t at = static_cast<std::size_t>(t - 1) * 5 + i;
                    if (at < names.size()) five[i] = names[at];
                }
                if (!MlrSendRouteSentence(m, t, r, five)) return;
                core::WaitMilliseconds(kMlrUploadPauseMs);
            }
            ShowTransferStatus(NumberedText("Route", r, "Sent"));
        }
        data::StoreLists().RefreshRouteList(true, -1);
        ShowTransferStatus(TransferText("Routes Sent"));
    });
}

void MlrResetGps()
{
    const std::string warning = TransferText("The GPS will be Reset to Factory Defaults") + "\r\n\r\n" +
                                TransferText("All Data (including waypoints, routes and tracks) and Configuration stored in the "
                                    "GPS will be Deleted");
    if (platform::MessageDlg(warning, platform::MsgDlgType::Warning, platform::mbOKCancel) != platform::ModalResult::Ok)
        return;
    if (platform::MessageDlg(TransferText("Are you sure"), platform::MsgDlgType::Confirmation, platform::mbYesNo) !=
        platform::ModalResult::Yes)
        return;
    TransferFrame f = MlrFrame();
    f.checkMap = false;
    f.stopWindow = false;
    RunTransfer(f, [] { MlrSendFactoryReset(); });
}

}  // namespace gps
