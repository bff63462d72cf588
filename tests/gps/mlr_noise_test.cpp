// The MLR text downloads against thousands of seeded scenarios of a noisy line
// (tests/sim/mlr_noise.h). For every seed the download ends by itself and either stores
// the receiver's list exactly as it stood at one pass, or names what it lost and stores
// only records that the receiver sent, or, where noise never let a pass come round, says
// the line stayed too noisy and stores nothing. TROVIM_MLR_NOISE_SEEDS runs more seeds by hand:
// "N" for seeds 0..N-1, "A-B" for seeds A..B; TROVIM_MLR_CHANGED_SEEDS the same for lists
// changed once after a damaged first line. TROVIM_MLR_SHOW_READ set shows every failing
// reading of a clean receiver with the bytes the download read.
#include "gps/mlr_commands.h"

#include "core/globals.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "tests/gps/mlr_commands_fixture.h"
#include "tests/sim/mlr_noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ctime>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Seeds 0..count-1 unless the environment variable asks for others: "N" for seeds 0..N-1,
// "A-B" for seeds A..B.
void Seeds(const char* variable, std::uint32_t count, std::uint32_t& first, std::uint32_t& end)
{
    first = 0;
    end = count;
    const char* text = std::getenv(variable);
    if (!text || !*text) return;
    const std::string s = text;
    const std::size_t dash = s.find('-');
    if (dash == std::string::npos) {
        end = static_cast<std::uint32_t>(std::stoul(s));
    } else {
        first = static_cast<std::uint32_t>(std::stoul(s.substr(0, dash)));
        end = static_cast<std::uint32_t>(std::stoul(s.substr(dash + 1))) + 1;
    }
}

// A stored waypoint in the scenario's terms; its position must be one the sentence can
// carry (thousandths of a minute).
bool AsSent(const data::WayPoints& w, sim::MlrNoiseWaypoint& out)
{
    const double lat = w.Lat * 60000, lon = w.Lon * 60000;
    out = {w.Name, static_cast<int>(std::lround(lat)), static_cast<int>(std::lround(lon)), w.Symbol, w.Description};
    return std::abs(lat - out.lat) < 1e-3 && std::abs(lon - out.lon) < 1e-3;
}

bool Before(const sim::MlrNoiseWaypoint& a, const sim::MlrNoiseWaypoint& b)
{
    return std::tie(a.name, a.lat, a.lon, a.symbol, a.comment) < std::tie(b.name, b.lat, b.lon, b.symbol, b.comment);
}

bool Subsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole)
{
    std::size_t at = 0;
    for (const std::string& p : whole)
        if (at < part.size() && part[at] == p) ++at;
    return at == part.size();
}

struct Outcome {
    bool ended = false;
    double seconds = 0;  // of the line's time the download took
    std::string status;
    std::vector<std::string> messages;
    std::vector<sim::MlrNoiseWaypoint> waypoints;  // sorted
    std::vector<sim::MlrNoiseRoute> routes;        // by number
    bool positionsAsSent = true;
    int recordsRead = 0;
    std::string read;  // the bytes the download took from the line
    std::size_t damageByte = std::string::npos;  // where the damaged line's bytes begin in them
};

struct CleanReceiver;
struct Reading;

// The fixture of the command tests with the scenario's passes on the line.
class MlrNoiseTest : public MlrCommandsTest {
public:
    // A reading of a receiver on a clean line, perhaps damaged once, as a waypoint or a
    // route download.
    Outcome Read(const CleanReceiver& r, const Reading& reading, bool routes);

protected:
    void SetUp() override
    {
        MlrCommandsTest::SetUp();
        wire->wireTime = true;  // the line's 4,800 baud pace the clock: Stop comes after 30 minutes of output
    }
    // The stores empty and nothing asked or shown yet, as before a download from the menu.
    // The route table is emptied only after a route download: emptying its 25,755 points,
    // empty already after a waypoint download, took a third of the time of every download.
    void ClearBeforeDownload()
    {
        data::ClearWaypoints(true);
        if (routesRead) data::ClearRoutes();
        routesRead = false;
        dialogs.asked.clear();
        dialogs.messageAnswers.clear();
        hooks.status.clear();
    }
    // The waypoint or route download on what the line holds: whether it ended before Stop,
    // its status and what it said (the question before a route download left out).
    Outcome RunDownload(bool routes)
    {
        const std::int64_t started = clock.ticks;
        giveUpAt = started + 30 * 60 * 1000;
        routesRead = routes;
        if (routes) {
            dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
            gps::MlrGetRoutes(-1);
        } else {
            gps::MlrGetWaypoints();
        }
        Outcome o;
        o.ended = clock.ticks < giveUpAt;
        o.seconds = static_cast<double>(clock.ticks - started) / 1000;
        o.status = hooks.status[0];
        o.messages = dialogs.Texts();
        if (routes && !o.messages.empty() && o.messages[0] == "Clear ALL the Routes from the Map")
            o.messages.erase(o.messages.begin());
        return o;
    }
    // The scenario's download, and what it stored, said and read.
    Outcome Download(sim::MlrNoise& g)
    {
        ClearBeforeDownload();
        std::size_t handed = 0;
        textCycle = [&] {
            const std::string pass = g.NextCycle();
            handed += pass.size();
            return pass;
        };
        Outcome o = RunDownload(g.routes);
        o.recordsRead = g.WholeOwnSentences(handed - wire->toHost.size());
        for (std::size_t k = 1; k < data::WaypointTable.size(); ++k)
            if (!g.routes && data::IsUsedSlot(data::WaypointTable[k])) {
                o.waypoints.emplace_back();
                o.positionsAsSent = AsSent(data::WaypointTable[k], o.waypoints.back()) && o.positionsAsSent;
            }
        std::sort(o.waypoints.begin(), o.waypoints.end(), Before);
        for (std::size_t r = 0; r < data::RouteTable.size(); ++r) {
            const data::RouteRecord& route = data::RouteTable[r];
            if (!g.routes || route.RoutePointCount <= 0) continue;
            o.routes.push_back({static_cast<int>(r), {}});
            for (int p = 1; p <= route.RoutePointCount; ++p)
                o.routes.back().points.push_back(route.Wprr[static_cast<std::size_t>(p)].Name);
        }
        return o;
    }

private:
    bool routesRead = true;  // a route download may have filled the route table (or the test began)
};

// A pass's waypoints sorted, a waypoint the list holds twice once: a download stores one
// sentence once.
std::vector<sim::MlrNoiseWaypoint> Stored(const sim::MlrNoiseList& list)
{
    std::vector<sim::MlrNoiseWaypoint> waypoints = list.waypoints;
    std::sort(waypoints.begin(), waypoints.end(), Before);
    waypoints.erase(std::unique(waypoints.begin(), waypoints.end(), [](const auto& a, const auto& b) { return a.SameAs(b); }),
                    waypoints.end());
    return waypoints;
}

// Whether the records stored are the list of one pass, each as sent and none twice.
bool ListOfOnePass(const sim::MlrNoise& g, const Outcome& o)
{
    for (const sim::MlrNoiseList& list : g.lists) {
        if (g.routes) {
            std::vector<sim::MlrNoiseRoute> routes = list.routes;
            std::sort(routes.begin(), routes.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
            if (routes == o.routes) return true;
        } else {
            const std::vector<sim::MlrNoiseWaypoint> waypoints = Stored(list);
            if (std::equal(waypoints.begin(), waypoints.end(), o.waypoints.begin(), o.waypoints.end(),
                           [](const auto& a, const auto& b) { return a.SameAs(b); }))
                return true;
        }
    }
    return false;
}

// Whether the records stored are part of the list of one pass: each as sent, one version
// of each and none twice (a route's points a part, in order, of that route's points).
bool PartOfOnePass(const sim::MlrNoise& g, const Outcome& o)
{
    return std::any_of(g.lists.begin(), g.lists.end(), [&](const sim::MlrNoiseList& list) {
        std::vector<sim::MlrNoiseWaypoint> left = Stored(list);
        for (const sim::MlrNoiseWaypoint& w : o.waypoints) {
            const auto same = std::find_if(left.begin(), left.end(), [&](const auto& s) { return s.SameAs(w); });
            if (same == left.end()) return false;
            left.erase(same);
        }
        return std::all_of(o.routes.begin(), o.routes.end(), [&](const sim::MlrNoiseRoute& r) {
            return std::any_of(list.routes.begin(), list.routes.end(), [&](const sim::MlrNoiseRoute& s) {
                return s.number == r.number && Subsequence(r.points, s.points);
            });
        });
    });
}

// The stored records against the list of the last pass: those missing, those extra.
std::string Difference(const sim::MlrNoise& g, const Outcome& o)
{
    std::vector<std::string> stored, sent;
    for (const sim::MlrNoiseWaypoint& w : o.waypoints) stored.push_back(w.Body());
    for (const sim::MlrNoiseRoute& r : o.routes)
        for (const std::string& b : r.Bodies()) stored.push_back(b);
    sim::MlrNoiseList last = g.lists.back();
    if (g.routes) last.waypoints.clear();
    else last.routes.clear();
    for (sim::MlrNoiseWaypoint& w : last.waypoints) w.padded = false;
    sent = last.Bodies();
    std::sort(stored.begin(), stored.end());
    std::sort(sent.begin(), sent.end());
    std::string text;
    std::vector<std::string> only;
    std::set_difference(sent.begin(), sent.end(), stored.begin(), stored.end(), std::back_inserter(only));
    for (const std::string& b : only) text += "\n  missing " + b;
    only.clear();
    std::set_difference(stored.begin(), stored.end(), sent.begin(), sent.end(), std::back_inserter(only));
    for (const std::string& b : only) text += "\n  extra   " + b;
    return text;
}

// The note of a download that stopped on copies of one sentence.
const std::string kCopiesNote = " (one record sent over and over: any others could not be told)";

// Sentences of its own kind that a download of a clean line reads beyond one pass from
// where the port opened: the pass's first sentence again and the one after it bear the
// pass out. Measured on 20,000 seeds: where today's download reads every sentence right
// (no other kinds beyond the known ones, no name that ends in a sentence head), it never
// reads more; elsewhere it reads several passes more.
constexpr int kCleanReadBeyondAPass = 2;

// The list never changed.
bool Steady(const sim::MlrNoise& g)
{
    return std::all_of(g.lists.begin(), g.lists.end(),
                       [&](const sim::MlrNoiseList& l) { return l.Bodies() == g.lists.front().Bodies(); });
}

// The list never changed and no pass carried noise.
bool Clean(const sim::MlrNoise& g) { return Steady(g) && std::count(g.noisy.begin(), g.noisy.end(), true) == 0; }

// The receiver's own lines of a scenario, by what they cost a clean line.
enum class OwnLines { None, OnePlace, ManyPlaces, TwoTexts, ThreeTexts, SomeCycles, Count };
constexpr const char* kOwnLinesNames[] = {
    "no own line",         "one line at one place", "one line at 2-3 places",
    "two different lines", "three different lines", "lines in some cycles or of changing text, per cycle"};
OwnLines OwnLinesOf(const sim::MlrNoise& g)
{
    if (g.OwnLinePlaces() == 0) return OwnLines::None;
    if (g.OwnLineCycles() > 1) return OwnLines::SomeCycles;
    const std::size_t texts = g.OwnLineTexts();
    return texts >= 3              ? OwnLines::ThreeTexts
           : texts == 2            ? OwnLines::TwoTexts
           : g.OwnLinePlaces() > 1 ? OwnLines::ManyPlaces
                                   : OwnLines::OnePlace;
}

// Passes more than one, at most, that lines of the receiver's own in forms no reader knows
// cost a clean line beyond the sentences that bear a pass out, by the lines it sends; for
// lines that come round in n cycles (every n-th cycle, or a text that takes n values in
// turn), per cycle. The first time such a line came it was damage, and a pass that holds it
// again counts only once another bears it out at its place (two passes that held a dropout
// into a record's remains byte for byte look just the same): a pass more and the reading up
// to its place once more, for each line in turn where they stand apart. Measured over seeds
// 0..150,000, the most there: 1.96, 1.22, 1.96, 1.78 and 1.98 per cycle (and over lists
// of two to seven records with a line at every two or three places, or two or three lines,
// read from every record: 1.00, 1.71 and 1.71). The rarer shapes, a line at several places
// and three lines (a few hundred and a few dozen of those seeds), keep room above that.
constexpr double kOwnLinePasses[] = {0, 2.0, 2.0, 2.0, 2.5, 2.0};

// The passes a download read beyond one pass and the sentences that bear it out, and
// beyond one pass alone.
double ExtraPasses(const sim::MlrNoise& g, const Outcome& o, int beyond = kCleanReadBeyondAPass)
{
    const int pass = static_cast<int>(g.lists.front().Sentences(g.routes));
    return pass > 0 ? static_cast<double>(o.recordsRead - pass - beyond) / pass : 0.0;
}

// What is wrong with the outcome, empty when the property holds.
std::string Fault(const sim::MlrNoise& g, const Outcome& o)
{
    if (!o.ended) return "did not end by itself (Stop pressed after 30 minutes)";
    if (g.lists.empty()) return "read nothing";
    if (!o.positionsAsSent) return "stored a position no sentence carries";
    const std::string received = g.routes ? "Routes Received" : "Waypoints Received";
    const std::string lost = g.routes ? "Route sentences damaged in two passes of the GPS output, not received:"
                                      : "Waypoints damaged in two passes of the GPS output, not received:";
    // A list of one sentence sends nothing but copies of it: the reading stops on them and
    // says it could not tell whether a longer list held a run of copies. Such a list is
    // stored with that note wherever the line stays clean, and only where the list, at
    // some pass, was one sentence.
    const bool oneSentence = std::any_of(g.lists.begin(), g.lists.end(), [&](const sim::MlrNoiseList& l) {
        return (g.routes ? l.Bodies().size() : l.waypoints.size()) == 1;
    });
    const bool noted = o.status == received + kCopiesNote;
    if (noted && !oneSentence) return "said it stopped on copies of one record where the list holds more: " + o.status;
    if (!noted && oneSentence && Clean(g))
        return "read a list of one record without saying that others could not be told: " + o.status;
    const bool success = (o.status == received || noted) && o.messages.empty();
    const bool namedLoss = o.status.starts_with(received + " (") && o.status.ends_with(" damaged sentences skipped)") &&
                           o.messages.size() == 1 && o.messages[0].starts_with(lost);
    // Noise that lets no pass come round ends the download with nothing stored and the
    // line named too noisy.
    const bool tooNoisy = o.messages.size() == 1 &&
                          o.messages[0].ends_with("\r\n\r\nThe line stayed too noisy to read a whole cycle of the GPS output") &&
                          o.waypoints.empty() && o.routes.empty();
    // Where no record ever came whole the receiver may as well be set to another output:
    // the download fails with the hint to set it, and stores nothing.
    const bool noneWhole = o.recordsRead == 0 && o.messages.size() == 1 &&
                           o.messages[0].find("You may need to configure the GPS Data Output to") != std::string::npos &&
                           o.waypoints.empty() && o.routes.empty();
    if (noneWhole) return {};
    if (!success && !namedLoss && !tooNoisy) {
        std::string m;
        for (const std::string& t : o.messages) m += " | " + t;
        return "neither success nor a named loss: status \"" + o.status + "\"" + m;
    }
    // The list never changed, and no pass after the first carried noise: a pass that shows
    // the list whole settles any damage; without noise at all one pass is enough.
    const bool steady = Steady(g);
    const bool laterClean = std::count(g.noisy.begin(), g.noisy.end(), true) == (g.noisy.front() ? 1 : 0);
    const bool clean = Clean(g);
    if (tooNoisy) return steady && laterClean ? "named too noisy a line that bears the list out" : std::string();
    if (namedLoss) {
        if (steady && laterClean) return "named a loss on a line that bears the list out: " + o.status;
        if (!PartOfOnePass(g, o)) return "named a loss and stored records of no one pass:" + Difference(g, o);
        return {};
    }
    if (!ListOfOnePass(g, o)) return "said success but stored no pass's list: against the last" + Difference(g, o);
    // Kinds that a receiver with checksums sends without one cost one pass more; lines of
    // its own what kOwnLinePasses gives.
    const int pass = static_cast<int>(g.lists.front().Sentences(g.routes));
    const OwnLines own = OwnLinesOf(g);
    const double ownPasses = kOwnLinePasses[static_cast<std::size_t>(own)] *
                             static_cast<double>(own == OwnLines::SomeCycles ? g.OwnLineCycles() : 1);
    // Without checksums a sentence read once whose record came with another text too (two
    // records of one name) waits for the next cycle to send it again: it may be the other
    // text damaged.
    std::set<std::string> names;
    bool shareAName = false;
    for (const sim::MlrNoiseWaypoint& w : Stored(g.lists.front())) shareAName = !names.insert(w.name).second || shareAName;
    const int bound = pass + kCleanReadBeyondAPass + (!g.checksums && shareAName ? pass : 0) +
                      (own != OwnLines::None      ? static_cast<int>(std::ceil(ownPasses * pass))
                       : g.uncheckedKinds.empty() ? 0
                                                  : pass);
    if (clean && o.recordsRead > bound)
        return "read too much of a clean line: " + std::to_string(o.recordsRead) + " whole sentences of its kind, " +
               std::to_string(bound) + " at most";
    return {};
}

// Seeds beyond the usual ones that found a fault: a list holding a run of records twice,
// a damaged copy of the record after a line of the receiver's own, which a pass read past
// the damage into the run's other copy took for a record held at the own line's place;
// a line first seen after a sound pass of one record, hiding the other, passed over as if
// it were the receiver's own; a list of one record with a datum line in three texts and a
// line every second cycle, whose own lines are borne out a pass after the mending limit;
// a clean line after a damaged first pass, with and without checksums, whose receiver's
// lines change their texts or come in some cycles only, so that every pass up to the
// mending limit holds a line seen for the first time, and one of those in the pass after
// the first made the first's damaged place a loss; a damaged first pass mended from a
// much later one of a changed list, taken for one list with it by hiding, in a damaged
// part of each, records that the other shows sound; the record read first taken for gone
// by a pass read whole twice, a copy sent twice and own-line remains standing where it
// did.
constexpr std::uint32_t kFoundSeeds[] = {8165, 36047, 11047, 17885, 119565, 190276, 124996, 253933};

// Lists of three waypoints that gain one every pass, the first pass noisy, read after the
// seeds (see sim::MlrNoise::Shape::Growing); the line time within which each must end.
constexpr std::uint32_t kGrowingSeeds = 40;
constexpr double kGrowingSeconds = 120;
// Lists whose records change several at once after the first pass, read from a damaged
// first line (see sim::MlrNoise::Shape::ChangedOnce); TROVIM_MLR_CHANGED_SEEDS as
// TROVIM_MLR_NOISE_SEEDS for others.
constexpr std::uint32_t kChangedOnceSeeds = 1000;

TEST_F(MlrNoiseTest, EveryDownloadEndsWithTheListOfOnePassOrNamesItsLoss)
{
    std::uint32_t first = 0, end = 0;
    Seeds("TROVIM_MLR_NOISE_SEEDS", 5000, first, end);
    std::vector<std::uint32_t> seeds;
    for (std::uint32_t seed = first; seed < end; ++seed) seeds.push_back(seed);
    if (!std::getenv("TROVIM_MLR_NOISE_SEEDS")) seeds.insert(seeds.end(), std::begin(kFoundSeeds), std::end(kFoundSeeds));
    const std::clock_t started = std::clock();
    std::map<std::string, int> faults;
    std::vector<std::string> failed;
    int described = 0;
    struct Cost {
        int seeds = 0;
        double most = 0, sum = 0, mostBeyondAPass = 0;
    };
    Cost costs[static_cast<std::size_t>(OwnLines::Count)];
    for (const std::uint32_t seed : seeds) {
        sim::MlrNoise g(seed);
        const Outcome o = Download(g);
        const std::string received = g.routes ? "Routes Received" : "Waypoints Received";
        if (Clean(g) && (o.status == received || o.status == received + kCopiesNote)) {
            const OwnLines own = OwnLinesOf(g);
            const double cycles = own == OwnLines::SomeCycles ? static_cast<double>(g.OwnLineCycles()) : 1.0;
            Cost& c = costs[static_cast<std::size_t>(own)];
            ++c.seeds;
            c.most = std::max(c.most, ExtraPasses(g, o) / cycles);
            c.sum += ExtraPasses(g, o) / cycles;
            c.mostBeyondAPass = std::max(c.mostBeyondAPass, ExtraPasses(g, o, 0) / cycles);
        }
        const std::string fault = Fault(g, o);
        if (fault.empty()) continue;
        ++faults[fault.substr(0, fault.find(':'))];
        failed.push_back("seed " + std::to_string(seed) + ": " + fault);
        if (described++ < 3) ADD_FAILURE() << failed.back() << "\n" << g.Describe();
    }
    // A list that changed at the end of the first pass, read from a damaged first line, is
    // stored as one pass held it (a cycle from the first sound sentence to its return may
    // join the first pass's tail to the new list's head), or its loss is named.
    std::uint32_t changedFirst = 0, changedEnd = 0;
    Seeds("TROVIM_MLR_CHANGED_SEEDS", std::getenv("TROVIM_MLR_NOISE_SEEDS") ? 0 : kChangedOnceSeeds, changedFirst,
          changedEnd);
    for (std::uint32_t seed = changedFirst; seed < changedEnd; ++seed) {
        sim::MlrNoise g(seed, sim::MlrNoise::Shape::ChangedOnce);
        const std::string fault = Fault(g, Download(g));
        if (fault.empty()) continue;
        ++faults[fault.substr(0, fault.find(':'))];
        failed.push_back("changed once, seed " + std::to_string(seed) + ": " + fault);
        if (described++ < 3) ADD_FAILURE() << failed.back() << "\n" << g.Describe();
    }
    // A list that grows every pass never comes round: the download ends as soon as noise
    // keeps any list from coming round, whatever the receiver holds, as it does on a list
    // that stays as it is (such a one of three records gave up after six seconds). Read with
    // the most waypoints the receiver may be set to hold, where a limit that grew with the
    // list would read on for half an hour.
    if (!std::getenv("TROVIM_MLR_NOISE_SEEDS")) {
        core::TheSettings().WaypointCapacity = data::WaypointSlots;
        for (std::uint32_t seed = 0; seed < kGrowingSeeds; ++seed) {
            sim::MlrNoise g(seed, sim::MlrNoise::Shape::Growing);
            const Outcome o = Download(g);
            std::string fault = Fault(g, o);
            if (fault.empty() && o.seconds > kGrowingSeconds)
                fault = "read a list that grows every pass for " + std::to_string(o.seconds) + " s";
            if (fault.empty()) continue;
            ++faults[fault.substr(0, fault.find(':'))];
            failed.push_back("growing list, seed " + std::to_string(seed) + ": " + fault);
            if (described++ < 3) ADD_FAILURE() << failed.back() << "\n" << g.Describe();
        }
    }
    const double seconds = static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
    std::printf("%zu seeds in %.2f s of CPU, %zu failed\n", seeds.size(), seconds, failed.size());
    for (const auto& [what, count] : faults) std::printf("  %d: %s\n", count, what.c_str());
    std::printf(
        "passes read on clean lines beyond one and the sentences that bear it out (most, mean, bound), "
        "and beyond one alone (most):\n");
    for (std::size_t k = 0; k < std::size(costs); ++k)
        if (costs[k].seeds > 0)
            std::printf("  %-52s %6d seeds  %.2f  %.2f  %.2f  %.2f\n", kOwnLinesNames[k], costs[k].seeds, costs[k].most,
                        costs[k].sum / costs[k].seeds, kOwnLinePasses[k], costs[k].mostBeyondAPass);
    std::string list;
    for (std::size_t i = 0; i < failed.size() && i < 40; ++i) list += "\n" + failed[i];
    EXPECT_TRUE(failed.empty()) << failed.size() << " seeds fail (TROVIM_MLR_NOISE_SEEDS=A-A describes seed A), the first ones:"
                                << list;
}

}  // namespace

namespace {

// One damaged line of a reading: a dropout from an own line's first comma to the record's
// line end ("$PGRMM," is left and the record lost), or without an own line the record's
// bytes from its 13th on; the record cut after 12 bytes; cut before its checksum (without
// checksums: its last three characters lost); its head damaged; its line end lost (it runs
// into the next line); a dropout from an own line's first comma into the record, whose
// remains stand in the own line's form (without an own line, from the record's head); its
// line end and the next record's line lost up to a byte of that line's last field (the
// record runs into the tail of the next one).
enum class Damage { None, Dropout, Cut, LateCut, Head, LineEnd, Remains, Join };

// Sentences of other kinds that a receiver mixes in by its own clock, the n-th time (from
// 0): a position whose time is a second later each time, an altitude counting up, the
// satellites in view in three parts, a position error that stays the same, the error
// estimates of a time, a datum that stays the same.
enum class Mixed { Position, Altitude, Satellites, PositionError, Estimates, Datum, Count };
std::vector<std::string> MixedBodies(Mixed kind, std::size_t n)
{
    char time[8];
    std::snprintf(time, sizeof time, "%02zu%02zu%02zu", 12 + n / 3600 % 12, n / 60 % 60, n % 60);
    const std::string signal = std::to_string(30 + n % 20);
    switch (kind) {
        case Mixed::Position:
            return {"GNGGA," + std::string(time) + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"};
        case Mixed::Altitude: return {"PGRMZ," + std::to_string(240 + n) + ",f,3"};
        case Mixed::Satellites:
            return {"GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292," + signal,
                    "GPGSV,3,2,11,14,25,170,00,16,57,208,39,18,67,296,40,19,40,246,00",
                    "GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244," + signal};
        case Mixed::PositionError: return {"PGRME,15.0,M,45.0,M,25.0,M"};
        case Mixed::Estimates: return {"GPGBS," + std::string(time) + ".00,1.2,0.9,2.1,,,,"};
        case Mixed::Datum:
        case Mixed::Count: break;
    }
    return {"GPDTM,W84,,0.0,N,0.0,E,0.0,W84"};
}

// A receiver on a clean line: every sentence whole, every checksum good, no line cut. Its
// list may hold a record several times, in a row or apart, a run of two records twice, two
// records of one name, and route sentences after the waypoints; lines of its own may stand
// at any places, some in a few cycles only or with a text that changes cycle by cycle. It
// may mix in sentences of other kinds by its clock, which come to other places pass after
// pass, and its list may change once while the download reads.
struct CleanReceiver {
    std::vector<std::string> bodies;  // one cycle of its records
    // Before the record of that place: the line's text in each cycle in turn ("" none).
    std::map<std::size_t, std::vector<std::string>> ownBefore;
    bool checksums = true;
    // Each kind before every `every`-th record sent (counted from the first the reading meets).
    std::vector<std::pair<Mixed, std::size_t>> mixed;
    // From the cycle `editCycle` after the one the reading begins in on (0: never), the list,
    // and its own lines, each before the record it stood before (where that one went, before
    // the record after it). From `restoreCycle` on (0: never) the list is `bodies` again, its
    // own lines as the change back left them.
    std::size_t editCycle = 0;
    std::vector<std::string> edited;
    std::map<std::size_t, std::vector<std::string>> ownBeforeEdited;
    std::size_t restoreCycle = 0;
    std::map<std::size_t, std::vector<std::string>> ownBeforeRestored;
    // A record the list may hold for one cycle (see AddedForOneCycle): its place, the line of
    // the receiver's own before it, and a line of its own, sent nowhere before, that it sends
    // at that place from then on ("" none).
    std::size_t addedPlace = 0;
    std::string addedOwn, followsOwn;

    bool Restored(std::size_t cycle) const { return restoreCycle > 0 && cycle >= restoreCycle; }
    bool Changed(std::size_t cycle) const { return editCycle > 0 && cycle >= editCycle && !Restored(cycle); }
    const std::vector<std::string>& ListOf(std::size_t cycle) const { return Changed(cycle) ? edited : bodies; }
    // The cycle and the place in it of the record that the reading from `start` meets `i`-th.
    std::pair<std::size_t, std::size_t> Locate(std::size_t start, std::size_t i) const
    {
        std::size_t cycle = 0, at = start + i;
        while (at >= ListOf(cycle).size()) at -= ListOf(cycle++).size();
        return {cycle, at};
    }

    std::string Line(const std::string& body) const
    {
        char sum[4];
        std::snprintf(sum, sizeof sum, "%02X", sim::NmeaChecksum(body));
        return "$" + body + (checksums ? std::string("*") + sum : std::string()) + "\r\n";
    }
    // The own line before the record of place `at` in cycle `cycle`, or "".
    std::string Own(std::size_t at, std::size_t cycle) const
    {
        const auto& lines = Restored(cycle) ? ownBeforeRestored : Changed(cycle) ? ownBeforeEdited : ownBefore;
        const auto own = lines.find(at);
        return own == lines.end() ? "" : own->second[cycle % own->second.size()];
    }
    // The bytes of the record that the reading from `start` meets `i`-th, with the lines
    // before it, damaged as asked; `tail` above 0: the record before it ran into it, and
    // that many bytes of its line's end are left.
    std::string Record(std::size_t start, std::size_t i, Damage damage = Damage::None, std::size_t tail = 0) const
    {
        const auto [cycle, at] = Locate(start, i);
        const std::string own = Own(at, cycle), line = Line(ListOf(cycle)[at]);
        if (tail > 0) return line.substr(line.size() - tail);
        std::string mixedIn;
        for (const auto& [kind, every] : mixed)
            if ((i + 1) % every == 0)
                for (const std::string& body : MixedBodies(kind, i / every)) mixedIn += Line(body);
        const std::string before = mixedIn + (own.empty() ? "" : own + "\r\n"),
                          ownHead = own.substr(0, own.find(',') + 1);
        switch (damage) {
            case Damage::None: break;
            case Damage::Dropout: return mixedIn + (own.empty() ? line.substr(0, 12) : ownHead) + "\r\n";
            case Damage::Cut: return before + line.substr(0, 12) + "\r\n";
            case Damage::LateCut: return before + line.substr(0, line.size() - 5) + "\r\n";
            case Damage::Head: return before + line.substr(0, 4) + "X" + line.substr(5);
            case Damage::LineEnd: return before + line.substr(0, line.size() - 2);
            case Damage::Remains: return mixedIn + (own.empty() ? line.substr(0, 7) : ownHead) + line.substr(13);
            case Damage::Join: return before + line.substr(0, line.size() - 2);
        }
        return before + line;
    }
    // Pass `pass` of a reading from place `start`, with the damaged record `damagedAt`
    // counted from the start (damage None: none); `damageByte` gets where its bytes begin.
    std::string Pass(std::size_t start, std::size_t pass, Damage damage, std::size_t damagedAt,
                     std::size_t* damageByte = nullptr) const
    {
        std::string bytes;
        for (std::size_t i = pass * bodies.size(); i < (pass + 1) * bodies.size(); ++i) {
            const bool damaged = damage != Damage::None && i == damagedAt;
            if (damaged && damageByte) *damageByte = bytes.size();
            // Joined: from a byte of the last field on, one more each time the damage moves on.
            const auto [cycle, at] = Locate(start, i);
            const std::string& body = ListOf(cycle)[at];
            const std::size_t last = body.size() - body.rfind(',') - 1;
            const std::size_t tail =
                damage == Damage::Join && i == damagedAt + 1 ? 2 + (checksums ? 3 : 0) + 1 + damagedAt % last : 0;
            bytes += Record(start, i, damaged ? damage : Damage::None, tail);
        }
        return bytes;
    }
};

// The texts of a clean receiver's own lines, three of each kind.
constexpr const char* kOwnLines[][3] = {
    {"$PGRMT,GPS 12 VER 4.57,P,P,R,R,P,,23,R", "$PGRMT,GPS 12 VER 4.57,P,P,R,R,P,,24,R",
     "$PGRMT,GPS 12 VER 4.57,P,P,R,R,P,,25,R"},
    {"$PGRMM,WGS 84", "$PGRMM,NAD27 CONUS", "$PGRMM,EUROPEAN 1950"},
    {"$PGRME,15.0,M,45.0,M,25.0,M", "$PGRME,16.0,M,45.0,M,25.0,M", "$PGRME,15.0,M,47.0,M,25.0,M"}};

CleanReceiver MakeCleanReceiver(std::mt19937& rng, bool withRoutes)
{
    auto in = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    CleanReceiver r;
    r.checksums = in(0, 3) != 0;
    const int length = in(2, 12);
    // Distinct records first, then copies where the list's shapes ask for them.
    std::vector<std::string> records;
    const int distinct = in(1, std::max(1, length - in(0, 3)));
    for (int i = 0; i < distinct; ++i) {
        const bool route = withRoutes && i > 0 && in(0, 2) == 0;
        if (route) {
            sim::MlrNoiseRoute rt;
            rt.number = 10 + i;
            for (int p = in(1, 5); p > 0; --p) rt.points.push_back("P" + std::to_string(in(1, 99)));
            records.push_back(rt.Bodies()[0]);
        } else {
            sim::MlrNoiseWaypoint w;
            w.name = "W" + std::to_string(i);
            // Two records of one name, told apart by their texts.
            if (i > 0 && in(0, 7) == 0) w.name = "W" + std::to_string(i - 1);
            w.lat = in(-5000000, 5000000);
            w.lon = in(-10000000, 10000000);
            w.symbol = in(0, 19);
            w.comment = in(0, 1) ? "C" + std::to_string(i) : "";
            records.push_back(w.Body());
        }
    }
    // Waypoints before routes, as the receiver sends them.
    std::stable_partition(records.begin(), records.end(), [](const std::string& b) { return b.starts_with("GPWPL"); });
    while (static_cast<int>(records.size()) < length) {
        const std::size_t at = static_cast<std::size_t>(in(0, static_cast<int>(records.size()) - 1));
        switch (in(0, 2)) {
            case 0:  // a run of copies of one record
                records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::size_t>(in(1, 3)), records[at]);
                break;
            case 1:  // a copy elsewhere
                records.insert(records.begin() + in(0, static_cast<int>(records.size())), records[at]);
                break;
            default:  // a run of two records twice
                if (at + 1 < records.size()) {
                    const std::vector<std::string> two(records.begin() + static_cast<std::ptrdiff_t>(at),
                                                       records.begin() + static_cast<std::ptrdiff_t>(at) + 2);
                    records.insert(records.begin() + in(0, static_cast<int>(records.size())), two.begin(), two.end());
                }
        }
    }
    records.resize(static_cast<std::size_t>(length));
    r.bodies = records;
    // Lines of its own: none, or up to three places, each in up to five cycles.
    for (int n = in(0, 3); n > 0; --n) {
        const std::size_t kind = static_cast<std::size_t>(in(0, 2));
        std::vector<std::string> texts(static_cast<std::size_t>(in(1, 5)));
        for (std::string& t : texts) t = in(0, 3) == 0 ? "" : kOwnLines[kind][in(0, 2)];
        if (std::all_of(texts.begin(), texts.end(), [](const std::string& t) { return t.empty(); })) texts[0] = kOwnLines[kind][0];
        r.ownBefore[static_cast<std::size_t>(in(0, length - 1))] = texts;
    }
    return r;
}

// The record a list gains, of the kind of `like`.
std::string NewRecordLike(const std::string& like)
{
    return like.starts_with("GPWPL") ? "GPWPL,0101.000,N,00101.000,E,NEW   0" : "GPRTE,1,1,C,77,NEW   ,W0    ";
}

// The receiver's own lines of list `from` at their places in `to`, which differs from it by
// the record `record` added, changed or deleted with its copies: one added moves those after
// it, one deleted leaves its lines before the record after it (those of one cycle joined).
std::map<std::size_t, std::vector<std::string>> OwnLinesMoved(const std::map<std::size_t, std::vector<std::string>>& own,
                                                              const std::vector<std::string>& from,
                                                              const std::vector<std::string>& to, const std::string& record)
{
    std::size_t added = 0;
    while (added < from.size() && to[added] == from[added]) ++added;
    std::vector<std::size_t> placeNow(from.size());
    for (std::size_t i = 0, k = 0; i < from.size(); ++i) {
        if (to.size() > from.size())
            placeNow[i] = i < added ? i : i + 1;
        else if (to.size() == from.size())
            placeNow[i] = i;
        else
            placeNow[i] = (from[i] == record ? k : k++) % to.size();
    }
    std::map<std::size_t, std::vector<std::string>> moved;
    for (const auto& [at, texts] : own) {
        std::vector<std::string>& now = moved[placeNow[at]];
        if (now.empty()) {
            now = texts;
            continue;
        }
        std::vector<std::string> joined(std::max(now.size(), texts.size()));
        for (std::size_t c = 0; c < joined.size(); ++c) {
            const std::string &first = now[c % now.size()], &then = texts[c % texts.size()];
            joined[c] = first.empty() || then.empty() ? first + then : first + "\r\n" + then;
        }
        now = joined;
    }
    return moved;
}

// The receiver mixes in one to four kinds of sentences by its clock (see Mixed), each before
// every 3rd to 17th record, and in half of the cases its list changes at the start of one
// of the three cycles after the first: a record deleted with its copies, one it holds once
// changed, or one added.
void MixInAndEdit(std::mt19937& rng, CleanReceiver& r)
{
    auto in = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (int n = in(1, 4); n > 0; --n) {
        const auto kind = static_cast<Mixed>(in(0, static_cast<int>(Mixed::Count) - 1));
        if (std::any_of(r.mixed.begin(), r.mixed.end(), [&](const auto& m) { return m.first == kind; })) continue;
        r.mixed.emplace_back(kind, static_cast<std::size_t>(in(3, 17)));
        // A kind it sends by its clock is no line of its own besides (those go out as they
        // stand, without a checksum).
        const std::string head = "$" + MixedBodies(kind, 0).front().substr(0, 6);
        for (auto& [at, texts] : r.ownBefore)
            for (std::string& text : texts)
                if (text.starts_with(head)) text.clear();
    }
    if (in(0, 1) == 0) return;
    r.editCycle = static_cast<std::size_t>(in(1, 3));
    r.edited = r.bodies;
    const std::string record = r.bodies[static_cast<std::size_t>(in(0, static_cast<int>(r.bodies.size()) - 1))];
    const std::string kind = record.substr(0, 5);
    const std::string added = NewRecordLike(record);
    switch (in(0, 2)) {
        case 0:
            // Deleted, where another record of its kind stays.
            if (std::any_of(r.bodies.begin(), r.bodies.end(),
                            [&](const std::string& b) { return b.starts_with(kind) && b != record; }))
                std::erase(r.edited, record);
            break;
        case 1:
            // A waypoint moved by a thousandth of a minute of latitude, a route's last point
            // changed; where the list holds it once: one it holds more often may be read old
            // and new in one pass, as two records of one name.
            if (std::count(r.bodies.begin(), r.bodies.end(), record) > 1) break;
            for (std::string& b : r.edited)
                if (b == record) {
                    if (kind == "GPWPL")
                        b[12] = static_cast<char>('0' + (b[12] - '0' + 1) % 10);
                    else
                        b = b.substr(0, b.rfind(',') + 1) + "EDITED";
                }
            break;
        default:
            r.edited.insert(r.edited.begin() + in(0, static_cast<int>(r.bodies.size())), added);
    }
    if (r.edited == r.bodies) {
        r.editCycle = 0;
        r.edited.clear();
        return;
    }
    r.ownBeforeEdited = OwnLinesMoved(r.ownBefore, r.bodies, r.edited, record);
}

// A clean receiver's list may gain a record for one cycle (see AddedForOneCycle): at any
// place, with or without a line of its own before it (none of a kind it sends by its clock),
// and a new line of its own may follow.
void MayAddARecord(std::mt19937& rng, CleanReceiver& r)
{
    auto in = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    r.addedPlace = static_cast<std::size_t>(in(0, static_cast<int>(r.bodies.size())));
    if (in(0, 2) > 0) r.addedOwn = kOwnLines[in(0, 2)][in(0, 2)];
    if (in(0, 2) == 0) r.followsOwn = "$PGRMV,LIST CHANGED";
    for (const auto& [kind, every] : r.mixed)
        if (r.addedOwn.starts_with("$" + MixedBodies(kind, 0).front().substr(0, 6))) r.addedOwn.clear();
}

// The receiver with the record it may gain added at the start of cycle `cycle` (counted from
// the one the reading begins in) and taken back at the start of the next: then its line,
// and the one that follows, stand before the record after it, as a deleted record's do.
CleanReceiver AddedForOneCycle(const CleanReceiver& base, std::size_t cycle)
{
    CleanReceiver r = base;
    const std::size_t at = r.addedPlace;
    const std::string record = NewRecordLike(r.bodies[std::min(at, r.bodies.size() - 1)]);
    r.editCycle = cycle;
    r.restoreCycle = cycle + 1;
    r.edited = r.bodies;
    r.edited.insert(r.edited.begin() + static_cast<std::ptrdiff_t>(at), record);
    r.ownBeforeEdited = OwnLinesMoved(r.ownBefore, r.bodies, r.edited, record);
    if (!r.addedOwn.empty()) r.ownBeforeEdited[at] = {r.addedOwn};
    std::map<std::size_t, std::vector<std::string>> withFollowing = r.ownBeforeEdited;
    if (!r.followsOwn.empty())
        withFollowing[at] = {r.addedOwn.empty() ? r.followsOwn : r.addedOwn + "\r\n" + r.followsOwn};
    r.ownBeforeRestored = OwnLinesMoved(withFollowing, r.edited, r.bodies, record);
    return r;
}

// A reader written straight from the command's description, on the bytes of the line: a
// line ends at its line feed (carriage returns are no part of it); it is read where its
// first six characters are "$GPWPL" (routes: or "$GPRTE"). The records from the first one
// read until its key comes again (for routes: until the first line comes again), an
// identical text kept once. Waypoints: the "$GPWPL" sentences; routes: the "$GPRTE" ones.
// Answers the bodies kept (the text between the "$" and a "*").
std::set<std::string> FirstKeyReader(const std::string& bytes, bool routes)
{
    std::set<std::string> kept;
    std::string first = "%%%", line;
    for (const char c : bytes) {
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        const std::string head = line.substr(0, 6);
        if (head == "$GPWPL" || (routes && head == "$GPRTE")) {
            // Field 6 of "$GPWPL,lat,N,lon,E,identifier": its first 6 characters ("X" when absent).
            std::size_t at = 0;
            for (int comma = 0; comma < 5 && at != std::string::npos; ++comma) at = line.find(',', at + 1);
            const std::string key = routes ? line : at == std::string::npos ? "X" : line.substr(at + 1, 6);
            if (key == first) break;
            if (first == "%%%") first = key;
            if (head == (routes ? "$GPRTE" : "$GPWPL")) kept.insert(line.substr(1, line.find('*') - 1));
        }
        line.clear();
    }
    return kept;
}

// A reading of a receiver on a clean line, perhaps with one damaged line.
struct Reading {
    std::size_t start = 0;
    Damage damage = Damage::None;
    std::size_t damagedAt = 0;  // the record damaged, counted from the start
    std::size_t addedFor = 0;   // the cycle the list holds the record it may gain (0: none; see AddedForOneCycle)
};

// The readings from `start` with the record added in each of the cycles after the first,
// where the list changes no other way.
void AddReadingsWithTheRecordAdded(const CleanReceiver& r, std::size_t start, std::vector<Reading>& readings)
{
    for (std::size_t cycle = 1; r.editCycle == 0 && cycle <= 3; ++cycle) readings.push_back({start, Damage::None, 0, cycle});
}

// Each seed's receiver read from every start: `readings` gives the readings of one start.
// Prints the passes read per shape and the downloads that stored part of a list; answers
// the readings that fail.
// `found`: seeds beyond the usual ones, run where the variable asks for none. `shape`
// changes each receiver made. Where the list changes, the download stores the list of one
// of its passes, whole, or what the first-key reader stores (and more, from that list), and
// every record that both lists hold that it read whole.
std::vector<std::string> ReadCleanReceivers(
    MlrNoiseTest& t, const char* variable, std::uint32_t seeds,
    const std::function<std::vector<Reading>(const CleanReceiver&, std::size_t, std::uint32_t)>& readings,
    const std::vector<std::uint32_t>& found = {}, const std::function<void(std::mt19937&, CleanReceiver&)>& shape = {})
{
    std::uint32_t first = 0, end = 0;
    Seeds(variable, seeds, first, end);
    std::vector<std::uint32_t> all;
    for (std::uint32_t seed = first; seed < end; ++seed) all.push_back(seed);
    if (!std::getenv(variable)) all.insert(all.end(), found.begin(), found.end());
    std::vector<std::string> failed;
    std::map<std::string, std::pair<int, double>> passes;  // by shape: downloads, passes read
    // Downloads that stored part of the list where the first-key reader ends early too, by
    // whether the reading began inside a run of copies of one record.
    int early[2][2] = {}, downloads = 0, notedCopies = 0;
    std::map<std::string, int> faults;  // by fault and damage
    for (const std::uint32_t seed : all) {
        std::mt19937 rng(seed);
        const bool routes = seed % 3 == 2;
        CleanReceiver base = MakeCleanReceiver(rng, routes);
        if (shape) shape(rng, base);
        if (std::none_of(base.bodies.begin(), base.bodies.end(),
                         [&](const std::string& b) { return b.starts_with(routes ? "GPRTE" : "GPWPL"); }))
            continue;
        const std::size_t length = base.bodies.size();
        for (std::size_t start = 0; start < length; ++start)
        for (const Reading& reading : readings(base, start, seed)) {
            const CleanReceiver r = reading.addedFor > 0 ? AddedForOneCycle(base, reading.addedFor) : base;
            // The records of each list it holds (all of them in `list`), of the download's kind.
            std::set<std::string> list;
            std::vector<std::set<std::string>> ofKindOfLists;
            for (const std::vector<std::string>& bodies : {r.bodies, r.edited}) {
                if (bodies.empty()) continue;
                ofKindOfLists.emplace_back();
                for (const std::string& b : bodies) {
                    list.insert(b);
                    if (b.starts_with(routes ? "GPRTE" : "GPWPL")) ofKindOfLists.back().insert(b);
                }
            }
            const bool damaged = reading.damage != Damage::None;
            const Outcome o = t.Read(r, reading, routes);
            // The lists of the passes read: the first, and the changed one where the download
            // read into the cycle that sends it. `ofKind`: the records of its kind that all
            // of them hold.
            std::vector<std::string> recordsRead;  // the record sentences read, in order
            for (std::size_t at = 0; at < o.read.size();) {
                const std::size_t end = std::min(o.read.find('\r', at), o.read.size());
                if (o.read.compare(at, 6, "$GPWPL") == 0 || o.read.compare(at, 6, "$GPRTE") == 0)
                    recordsRead.push_back(o.read.substr(at + 1, std::min(end, o.read.find('*', at)) - at - 1));
                at = end + 2;
            }
            const bool edited = r.editCycle > 0 && recordsRead.size() > length - start + (r.editCycle - 1) * length;
            const std::vector<std::set<std::string>> ofKindOfList(ofKindOfLists.begin(),
                                                                  ofKindOfLists.begin() + (edited ? 2 : 1));
            std::set<std::string> ofKind;
            std::set_intersection(ofKindOfList.front().begin(), ofKindOfList.front().end(), ofKindOfList.back().begin(),
                                  ofKindOfList.back().end(), std::inserter(ofKind, ofKind.end()));
            std::set<std::string> stored;
            for (const sim::MlrNoiseWaypoint& w : o.waypoints) stored.insert(w.Body());
            for (const sim::MlrNoiseRoute& rt : o.routes) stored.insert(rt.Bodies()[0]);
            // A record run into the tail of the next one may leave a sentence of the receiver's
            // widths that no checksum tells from a record: read once, where nothing shows it a
            // variant of another, it is stored as it came, and the two records it stands for
            // are not, as the first-key reader does (telling it would cost every line without
            // checksums a pass more). Such sentences that the line carried are left out of
            // what is judged here, and only records read whole must not be lost in silence.
            const bool joinUnchecked = reading.damage == Damage::Join && !r.checksums;
            if (joinUnchecked)
                std::erase_if(stored, [&](const std::string& b) {
                    return !list.contains(b) && o.read.find("$" + b + "\r\n") != std::string::npos;
                });
            std::string bytes;
            for (std::size_t pass = 0; pass < 6; ++pass) bytes += r.Pass(start, pass, reading.damage, reading.damagedAt);
            const std::set<std::string> reference = FirstKeyReader(bytes, routes);
            std::set<std::string> referenceOfList;
            std::set_intersection(reference.begin(), reference.end(), list.begin(), list.end(),
                                  std::inserter(referenceOfList, referenceOfList.end()));
            ++downloads;
            const std::string received = routes ? "Routes Received" : "Waypoints Received";
            // The reading began inside a run of copies of one record.
            const bool insideRun = r.bodies[start] == r.bodies[(start + 1) % r.bodies.size()];
            // Where the download read nothing but copies of one record (since the damage,
            // where it read that far) it stopped on the copies and says that it could not
            // tell the rest; nowhere else.
            const std::string& read = o.read;
            std::set<std::string> sentencesRead;
            const std::size_t damagedLineEnd = damaged ? read.find("\r\n", o.damageByte) : std::string::npos;
            // The last line read may end at its carriage return: the reading stops there.
            for (std::size_t at = damagedLineEnd < read.size() ? damagedLineEnd + 2 : 0; at < read.size();) {
                const std::size_t lineEnd = read.find('\r', at);
                const std::string body = read.substr(at + 1, std::min(lineEnd, read.find('*', at)) - at - 1);
                if ((body.starts_with("GPWPL") || (routes && body.starts_with("GPRTE"))) && list.contains(body))
                    sentencesRead.insert(body);
                at = lineEnd == std::string::npos ? read.size() : lineEnd + 2;
            }
            const bool stoppedOnCopies = sentencesRead.size() == 1;
            // The records whose whole line the download read, anywhere.
            std::set<std::string> readWhole;
            for (const std::string& b : ofKind)
                for (std::size_t at = read.find(r.Line(b)); at != std::string::npos && !readWhole.contains(b);
                     at = read.find(r.Line(b), at + 1))
                    if (at == 0 || read[at - 1] == '\n') readWhole.insert(b);
            const bool noted = o.status == received + kCopiesNote;
            const bool clean = (o.status == received || noted) && o.messages.empty();
            // A record deleted from the list whose place the download cannot tell: read first,
            // once, or between two copies of one record (which the list may hold next to each
            // other elsewhere). Lines of the receiver's own before a record after which it may
            // have stood may be what a dropout left of it in every pass since (see
            // MlrCommandsTest.TheRecordReadFirstIsNeverLostToOwnLineRemains): naming it as
            // maybe lost is sound.
            const std::string lost = routes ? "Route sentences damaged in two passes of the GPS output, not received:"
                                            : "Waypoints damaged in two passes of the GPS output, not received:";
            const std::vector<std::string>& latest =
                recordsRead.empty() ? r.bodies : r.ListOf(r.Locate(start, recordsRead.size() - 1).first);
            bool placeUnknown = false;
            for (std::size_t i = 0; edited && i < recordsRead.size(); ++i) {
                const std::string& b = recordsRead[i];
                if (!list.contains(b) || std::find(latest.begin(), latest.end(), b) != latest.end()) continue;
                placeUnknown = placeUnknown || (i == 0 && std::count(recordsRead.begin(), recordsRead.end(), b) == 1) ||
                               (i > 0 && i + 1 < recordsRead.size() && recordsRead[i - 1] == recordsRead[i + 1]);
            }
            // Nor can it tell a line of the receiver's own never sent before, which stands at a
            // record's place in every cycle since it was taken back, from such remains.
            placeUnknown = placeUnknown || (!r.followsOwn.empty() && !recordsRead.empty() &&
                                            r.Restored(r.Locate(start, recordsRead.size() - 1).first));
            const bool namedMaybeLost =
                placeUnknown && o.messages.size() == 1 && o.messages[0].starts_with(lost + "\r\n1 ");
            notedCopies += noted ? 1 : 0;
            std::string fault;
            if (!o.ended) fault = "did not end by itself";
            else if (noted && !stoppedOnCopies) fault = "said it stopped on copies of one record where it read on";
            else if (!noted && stoppedOnCopies && clean && (!damaged || stored != ofKind)) fault = "stopped on copies of one record without saying so";
            else if (std::none_of(ofKindOfList.begin(), ofKindOfList.end(), [&](const std::set<std::string>& l) {
                         return std::includes(l.begin(), l.end(), stored.begin(), stored.end());
                     }))
                fault = "stored a record the list does not hold";
            else if (!std::includes(stored.begin(), stored.end(), referenceOfList.begin(), referenceOfList.end()) &&
                     std::find(ofKindOfList.begin(), ofKindOfList.end(), stored) == ofKindOfList.end())
                fault = clean ? "stored less than the first-key reader from the same bytes, and no pass's list"
                              : "named a loss the first-key reader has not";
            else if (damaged && !clean)
                fault = "named a loss or a noisy line after damage confined to one line";
            else if (std::find(ofKindOfList.begin(), ofKindOfList.end(), stored) != ofKindOfList.end() && !clean &&
                     !namedMaybeLost)
                fault = "named a loss where nothing was lost";
            else if (!damaged && !clean && !namedMaybeLost)
                fault = "named a loss or a noisy line on a clean line";
            else if (damaged && !joinUnchecked && stored != ofKind && list.size() == length)
                fault = "lost a record in silence after damage confined to one line";
            else if (clean && !std::includes(stored.begin(), stored.end(), readWhole.begin(), readWhole.end()))
                fault = "lost a record read whole in silence";
            else if (stored != ofKind)
                ++early[damaged][insideRun];
            const bool changing = std::any_of(r.ownBefore.begin(), r.ownBefore.end(), [](const auto& own) {
                return std::adjacent_find(own.second.begin(), own.second.end(), std::not_equal_to<>()) != own.second.end();
            });
            const std::string shape = std::string(reading.damage == Damage::Dropout ? "dropout in the first pass, "
                                                  : damaged                         ? "a damaged line, "
                                                                                    : "") +
                                      (std::set<std::string>(r.bodies.begin(), r.bodies.end()).size() < r.bodies.size()
                                           ? "records repeated, "
                                           : "each record once, ") +
                                      (r.ownBefore.empty() ? "no own line"
                                       : changing          ? "own lines in some cycles or changing"
                                                           : "own lines every cycle") +
                                      (r.mixed.empty() ? "" : ", sentences mixed in") +
                                      (edited ? ", the list changed" : "");
            if (std::find(ofKindOfList.begin(), ofKindOfList.end(), stored) != ofKindOfList.end()) {
                // Records read: the record sentences among the bytes the download took from the line.
                std::size_t records = 0;
                for (std::size_t at = read.find('$'); at != std::string::npos; at = read.find('$', at + 1))
                    records += read.compare(at, 6, "$GPWPL") == 0 || read.compare(at, 6, "$GPRTE") == 0;
                auto& [count, sum] = passes[shape];
                ++count;
                sum += static_cast<double>(records) / static_cast<double>(r.bodies.size());
            }
            if (fault.empty()) continue;
            const char* kDamageNames[] = {"",
                                          "dropout",
                                          "cut",
                                          "cut late",
                                          "damaged head",
                                          "lost line end",
                                          "remains",
                                          "joined to the next one's tail"};
            ++faults[fault + (damaged ? std::string(", ") + kDamageNames[static_cast<int>(reading.damage)] : "")];
            std::string what = "seed " + std::to_string(seed) + " start " + std::to_string(start) +
                               (damaged ? std::string(" ") + kDamageNames[static_cast<int>(reading.damage)] + " at " +
                                              std::to_string(reading.damagedAt)
                                        : std::string()) +
                               ": " + fault + " (status \"" + o.status + "\"" + (o.messages.empty() ? "" : ", box") + ")" +
                               (r.checksums ? "" : ", no checksums");
            for (const std::string& b : r.bodies) what += "\n    " + b;
            for (const auto& [at, texts] : r.ownBefore) {
                what += "\n    own before " + std::to_string(at) + ":";
                for (const std::string& text : texts) what += " [" + text + "]";
            }
            for (const auto& [kind, every] : r.mixed)
                what += "\n    " + MixedBodies(kind, 0).front().substr(0, 5) + " mixed in before every " +
                        std::to_string(every) + "th";
            if (edited) {
                what += "\n  from cycle " + std::to_string(r.editCycle) +
                        (r.restoreCycle > 0 ? " to " + std::to_string(r.restoreCycle - 1) : std::string(" on")) + ":";
                for (const std::string& b : r.edited) what += "\n    " + b;
                for (const auto& [at, texts] : r.ownBeforeEdited) {
                    what += "\n    own before " + std::to_string(at) + ":";
                    for (const std::string& text : texts) what += " [" + text + "]";
                }
                if (!r.followsOwn.empty()) what += "\n  then " + r.followsOwn + " follows";
            }
            what += "\n  stored:";
            for (const std::string& b : stored) what += "\n    " + b;
            for (const std::string& m : o.messages) what += "\n  box: " + m;
            if (std::getenv("TROVIM_MLR_SHOW_READ")) what += "\n  read:\n" + read;
            failed.push_back(what);
        }
    }
    for (const auto& [shape, p] : passes)
        std::printf("  clean lines, %-70s %6d downloads read whole, %.2f passes read on average\n", shape.c_str(), p.first,
                    p.second / p.first);
    std::printf("  of %d downloads, these stored part of the list where the first-key reader stops early too:\n"
                "  begun inside a run of copies %d (%d after damage), outside one %d (%d after damage);\n"
                "  %d said they stopped on copies of one record\n",
                downloads, early[0][1] + early[1][1], early[1][1], early[0][0] + early[1][0], early[1][0], notedCopies);
    for (const auto& [what, count] : faults) std::printf("  %6d: %s\n", count, what.c_str());
    return failed;
}

std::string FirstOnes(const std::vector<std::string>& failed)
{
    std::string list;
    for (std::size_t i = 0; i < failed.size() && (i < 12 || std::getenv("TROVIM_MLR_SHOW_READ")); ++i)
        list += "\n" + failed[i];
    return list;
}

Outcome MlrNoiseTest::Read(const CleanReceiver& r, const Reading& reading, bool routes)
{
    ClearBeforeDownload();
    std::size_t pass = 0;
    std::string handed;
    std::size_t damageByte = std::string::npos;
    textCycle = [&] {
        std::size_t at = std::string::npos;
        const std::string bytes = r.Pass(reading.start, pass++, reading.damage, reading.damagedAt, &at);
        if (at != std::string::npos) damageByte = handed.size() + at;
        handed += bytes;
        return bytes;
    };
    Outcome o = RunDownload(routes);
    for (std::size_t k = 1; !routes && k < data::WaypointTable.size(); ++k) {
        sim::MlrNoiseWaypoint w;
        if (data::IsUsedSlot(data::WaypointTable[k]) && AsSent(data::WaypointTable[k], w)) o.waypoints.push_back(w);
    }
    for (std::size_t n = 0; routes && n < data::RouteTable.size(); ++n) {
        sim::MlrNoiseRoute rt{static_cast<int>(n), {}};
        for (int p = 1; p <= data::RouteTable[n].RoutePointCount; ++p)
            rt.points.push_back(data::RouteTable[n].Wprr[static_cast<std::size_t>(p)].Name);
        if (!rt.points.empty()) o.routes.push_back(rt);
    }
    o.read = handed.substr(0, handed.size() - wire->toHost.size());
    o.damageByte = damageByte;
    return o;
}

// On a clean line the text downloads store every record that the first-key reader stores,
// and nothing the list does not hold, whatever the list holds and wherever the reading
// begins; where they store the whole list they name no loss. Where the first-key reader
// stops early (the reading began inside a run of copies of one record) a download may store
// more, and says that it could not tell the records after the copies. Each reading is
// repeated with one dropout in the first pass (an own line cut after its head and the record
// after it lost, or a record cut short): nothing the list does not hold is stored, and, the
// later passes being clean, no loss or noisy line is named, whatever the list repeats beside
// the dropout. No record whose line the download read whole is lost in silence. And each
// is read with a record added to the list for one cycle and taken back, in each of the
// cycles after the first, with or without a line of the receiver's own before it (which
// stands before the record after it once it is gone): the list of a pass is stored, and no
// loss or noisy line is named but that record's, where its place cannot be told. Seeds
// 0..1999 (TROVIM_MLR_CLEAN_SEEDS as TROVIM_MLR_NOISE_SEEDS for others), every start;
// prints the passes read per shape and the downloads that stored part of a list.
//
// Seeds beyond the usual ones that found a fault: a list of three copies and another
// record twice, read from its middle, a dropout hiding the other record, where a cycle of
// the copies read before the line seen first was taken to bear it out.
constexpr std::uint32_t kFoundCleanSeeds[] = {10360, 14683};

TEST_F(MlrNoiseTest, ACleanLineStoresWhatTheFirstKeyReaderStores)
{
    const std::vector<std::string> failed =
        ReadCleanReceivers(*this, "TROVIM_MLR_CLEAN_SEEDS", 2000,
                           [](const CleanReceiver& r, std::size_t start, std::uint32_t) {
                               // The dropout strikes the first pass at its first own line after the record read
                               // first, or at the record after that one.
                               const std::size_t length = r.bodies.size();
                               std::size_t dropAt = 1;
                               for (std::size_t i = 1; i < length; ++i)
                                   if (!r.Own((start + i) % length, (start + i) / length).empty()) {
                                       dropAt = i;
                                       break;
                                   }
                               std::vector<Reading> readings{{start}, {start, Damage::Dropout, dropAt}};
                               AddReadingsWithTheRecordAdded(r, start, readings);
                               return readings;
                           },
                           {std::begin(kFoundCleanSeeds), std::end(kFoundCleanSeeds)}, MayAddARecord);
    EXPECT_TRUE(failed.empty()) << failed.size() << " downloads fail, the first ones:" << FirstOnes(failed);
}

// A clean line from receivers that mix in sentences of other kinds by their clock (a time a
// second later each time, a counter, satellites in view in three parts, lines that stay
// the same; see MixInAndEdit), which come to other places pass after pass, with and
// without checksums, half of them while their list changes once (a record deleted,
// changed or added), the others read too with a record added for one cycle and taken back
// (as in ACleanLineStoresWhatTheFirstKeyReaderStores): every download stores the list of
// one of its passes, whole (or, where the reading stopped early, what the first-key reader
// stores from the same bytes, and more), names no loss or noisy line but a deleted record
// whose place it could not tell, and stores every record read whole that both lists hold.
// Seeds 0..499 (TROVIM_MLR_MIXED_SEEDS as TROVIM_MLR_NOISE_SEEDS for others), every start.
// Run by hand over seeds 0..34,000.
//
// Seeds beyond the usual ones that found a fault: a deleted record's place holding lines of
// the receiver's every pass since, which came in changing texts, or before the record after
// it while the first was read; the receiver's lines, sent beside the record before and now
// where it stood, taken for its remains and read as damage every pass (too noisy); lines
// by the clock dense enough that no place stayed free of one in the pass before (too noisy);
// long lists of few records held many times, a record added for one cycle late, read past
// a limit that counted the records held once (too noisy); a record added for one cycle at a
// place where a line of the receiver's own, sent there before it came, stands in some
// cycles only, named lost as if that line were its remains.
constexpr std::uint32_t kFoundMixedSeeds[] = {718, 1458, 1972, 3340, 5609, 2006, 3579, 4450, 5231, 6729, 9436, 20856};

TEST_F(MlrNoiseTest, ACleanLineWithSentencesMixedInByTheClockStoresTheListOfAPass)
{
    const std::vector<std::string> failed = ReadCleanReceivers(
        *this, "TROVIM_MLR_MIXED_SEEDS", 500,
        [](const CleanReceiver& r, std::size_t start, std::uint32_t) {
            std::vector<Reading> readings{{start}};
            AddReadingsWithTheRecordAdded(r, start, readings);
            return readings;
        },
        {std::begin(kFoundMixedSeeds), std::end(kFoundMixedSeeds)},
        [](std::mt19937& rng, CleanReceiver& r) {
            MixInAndEdit(rng, r);
            MayAddARecord(rng, r);
        });
    EXPECT_TRUE(failed.empty()) << failed.size() << " downloads fail, the first ones:" << FirstOnes(failed);
}

// A line damaged once, anywhere: the download stores every record of the list that the
// first-key reader stores from the same bytes, read from the same start, and nothing the
// list does not hold; the later passes being clean, it names no loss or noisy line, and
// where each record stands once in the list it stores them all; no record whose line it
// read whole is lost in silence. Each record of the first two passes is damaged in turn,
// the kinds of damage taken in turn, and each is run into the tail of the next one's line
// too (see the note on such joins in ReadCleanReceivers); the first only where
// its head and key stay whole, in a waypoint download (its line end lost, or cut before
// its checksum): elsewhere damage there is the line opening inside a sentence, and the
// first-key reader, whose first key then never comes again (a route download's first key
// is its whole line), would read on for ever. Seeds 0..99 and the found ones below
// (TROVIM_MLR_DAMAGE_SEEDS as TROVIM_MLR_NOISE_SEEDS for others), every start.
//
// Seeds beyond the usual ones that found a fault: a record once beside a run of two records
// sent four times, its line cut before its checksum, while the reading after it settled on
// the run; a run of three copies taken for a whole pass and mended from, the first record
// lost (a damaged head, and a line end lost, after it); a record sent once beside a run of
// six copies of another of its name, cut before its checksum, named lost after a first
// pass made of two copies; a record once beside a run of ten copies of another, with own
// lines that change, one copy damaged (no pass from the record comes round); a record once
// beside a run of two records held over and over, its second sending damaged, while the
// reading after the damage settled on a later cycle of the run; a list holding a run, a
// line end lost or a record run into the next one's tail, where a cycle of the run read
// before a line seen first was taken to bear that line out.
constexpr std::uint32_t kFoundDamageSeeds[] = {979, 3075, 3117, 3576, 8466, 9306, 711};

TEST_F(MlrNoiseTest, ALineDamagedOnceStoresWhatTheFirstKeyReaderStoresFromTheSameBytes)
{
    const std::vector<std::string> failed = ReadCleanReceivers(
        *this, "TROVIM_MLR_DAMAGE_SEEDS", 100, [](const CleanReceiver& r, std::size_t start, std::uint32_t seed) {
            constexpr Damage kinds[] = {Damage::Cut, Damage::LateCut, Damage::Head, Damage::LineEnd, Damage::Remains};
            std::vector<Reading> readings;
            for (std::size_t at = 1; at < 2 * r.bodies.size(); ++at) {
                readings.push_back({start, kinds[(seed + start + at) % std::size(kinds)], at});
                readings.push_back({start, Damage::Join, at});
            }
            // The identifier field, the waypoint's 6th: its first 6 characters are the key.
            const std::string& first = r.bodies[start];
            const std::size_t identifier = first.size() - first.rfind(',') - 1;
            const bool waypoints = std::none_of(r.bodies.begin(), r.bodies.end(),
                                                [](const std::string& b) { return b.starts_with("GPRTE"); });
            if (waypoints) {
                readings.push_back({start, Damage::LineEnd, 0});
                // Without checksums the cut takes the last three characters.
                if (r.checksums || identifier >= 6 + 3) readings.push_back({start, Damage::LateCut, 0});
            }
            return readings;
        },
        {std::begin(kFoundDamageSeeds), std::end(kFoundDamageSeeds)});
    EXPECT_TRUE(failed.empty()) << failed.size() << " downloads fail, the first ones:" << FirstOnes(failed);
}

}  // namespace
