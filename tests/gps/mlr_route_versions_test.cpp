// The MLR route download against a receiver on a clean line whose routes change while the
// download reads: each route stored is one version of it that the receiver held, and a
// route whose sentences the download read whole in a row but did not store is named lost.
// TROVIM_MLR_ROUTE_SEEDS runs other seeds by hand: "N" for seeds 0..N-1, "A-B" for A..B.
#include "gps/mlr_commands.h"

#include "core/globals.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "tests/gps/mlr_commands_fixture.h"
#include "tests/sim/mlr_noise.h"
#include "tests/sim/mlr_receiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A receiver's list: some waypoints, then route blocks (a route may stand twice).
struct RouteList {
    std::vector<std::string> waypoints;
    std::vector<sim::MlrNoiseRoute> blocks;

    std::vector<std::string> Bodies() const
    {
        std::vector<std::string> bodies = waypoints;
        for (const sim::MlrNoiseRoute& r : blocks)
            for (const std::string& b : r.Bodies()) bodies.push_back(b);
        return bodies;
    }
    const sim::MlrNoiseRoute* Route(int number) const
    {
        for (const sim::MlrNoiseRoute& r : blocks)
            if (r.number == number) return &r;
        return nullptr;
    }
};

// A waypoint sentence, or a route's first: "GPRTE,<count>,1,...".
bool BeginsARecord(const std::string& body)
{
    return body.starts_with("GPWPL") || body.compare(body.find(',', 6), 3, ",1,") == 0;
}

// The receiver sends its list over and over, sentence by sentence; once `editAt` sentences
// went out (counted from where the line opened, at sentence `start` of the first list) it
// holds `after`, from the next record on (a waypoint or a route's first sentence: the edit
// comes between two sendings of a route), at the same place of the list.
struct EditedReceiver {
    RouteList before, after;
    std::size_t start = 0, editAt = 0;
    std::string what;

    std::size_t sent = 0;
    bool first = true, edited = false;
    std::string handed;  // every byte the receiver sent
    std::string NextPass()
    {
        std::string pass;
        for (std::size_t i = first ? start : 0;; ++i) {
            const std::vector<std::string> now = (edited ? after : before).Bodies();
            edited = edited || (sent >= editAt && i < now.size() && BeginsARecord(now[i]));
            const std::vector<std::string> list = (edited ? after : before).Bodies();
            if (i >= list.size()) break;
            pass += sim::NmeaLine(list[i]);
            ++sent;
        }
        first = false;
        handed += pass;
        return pass;
    }
};

std::string Described(const sim::MlrNoiseRoute& r)
{
    std::string text = std::to_string(r.number) + ":";
    for (const std::string& p : r.points) text += " " + p;
    return text;
}

// A route of `sentences` sentences, the last with 1 to 5 points; its points named after the
// route and `version`.
sim::MlrNoiseRoute MakeRoute(std::mt19937& rng, int number, int sentences, char version)
{
    sim::MlrNoiseRoute r{number, {}};
    const int points = (sentences - 1) * 5 + std::uniform_int_distribution<int>(1, 5)(rng);
    for (int p = 0; p < points; ++p)
        r.points.push_back(std::string(1, version) + std::to_string(number) + "-" + std::to_string(p));
    return r;
}

void Replace(RouteList& list, const sim::MlrNoiseRoute& route)
{
    for (sim::MlrNoiseRoute& r : list.blocks)
        if (r.number == route.number) r = route;
}

// The first sentence of the block of route `number` (its first copy) in the list's bodies.
std::size_t PlaceOf(const RouteList& list, int number, std::size_t copy = 0)
{
    std::size_t at = list.waypoints.size();
    for (const sim::MlrNoiseRoute& r : list.blocks) {
        if (r.number == number && copy-- == 0) return at;
        at += r.Bodies().size();
    }
    return 0;
}

enum class Edit { FirstAndLast, TwiceAndGrows, AnySentence, Count };

EditedReceiver MakeReceiver(std::uint32_t seed)
{
    std::mt19937 rng(seed);
    auto in = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    EditedReceiver e;
    const Edit edit = static_cast<Edit>(seed % static_cast<std::uint32_t>(Edit::Count));
    for (int w = in(0, 3); w > 0; --w) {
        char body[64];
        std::snprintf(body, sizeof body, "GPWPL,45%02d.000,N,12215.000,W,W%02d   0", w, w);
        e.before.waypoints.push_back(body);
    }
    const int routes = in(2, 4);
    for (int k = 0; k < routes; ++k) e.before.blocks.push_back(MakeRoute(rng, 10 + k * 7, in(1, 3), 'A'));
    const std::size_t target = static_cast<std::size_t>(in(0, routes - 1));
    sim::MlrNoiseRoute changed = e.before.blocks[target];
    const int number = changed.number;
    std::size_t copy = 0;
    switch (edit) {
        case Edit::FirstAndLast: {
            // 4 to 6 sentences; the first and the last get other points, as many.
            changed = e.before.blocks[target] = MakeRoute(rng, number, in(4, 6), 'A');
            changed.points.front() = "F" + std::to_string(number);
            changed.points.back() = "L" + std::to_string(number);
            e.what = "first and last sentences edited";
            break;
        }
        case Edit::TwiceAndGrows: {
            // The route's block stands twice; it gains a sentence.
            e.before.blocks.insert(e.before.blocks.begin() + in(0, routes), e.before.blocks[target]);
            copy = static_cast<std::size_t>(in(0, 1));
            for (int p = 0; p < 5; ++p)
                changed.points.push_back("G" + std::to_string(number) + "-" + std::to_string(p));
            e.what = "a route sent twice a cycle grows";
            break;
        }
        case Edit::AnySentence:
        case Edit::Count: {
            const std::size_t point = static_cast<std::size_t>(in(0, static_cast<int>(changed.points.size()) - 1));
            changed.points[point] = "E" + std::to_string(number);
            e.what = "a point edited";
            break;
        }
    }
    e.after = e.before;
    Replace(e.after, changed);
    const std::size_t length = e.before.Bodies().size();
    // Half the readings open inside the edited route, after its first sentence.
    const std::size_t place = PlaceOf(e.before, number, copy), sentences = e.before.blocks[target].Bodies().size();
    e.start = sentences > 1 && in(0, 1) ? place + static_cast<std::size_t>(in(1, static_cast<int>(sentences) - 1))
                                        : static_cast<std::size_t>(in(0, static_cast<int>(length) - 1));
    // The edit comes within the first three passes, half the time after the reading met
    // the route's last sentence and before its first came again.
    const std::size_t toItsEnd = (place + sentences + length - e.start) % length;
    e.editAt = in(0, 1) ? toItsEnd + static_cast<std::size_t>(in(0, static_cast<int>(length - sentences)))
                        : static_cast<std::size_t>(in(0, 3 * static_cast<int>(length)));
    return e;
}

// Seeds 0..count-1 unless TROVIM_MLR_ROUTE_SEEDS asks for others.
std::vector<std::uint32_t> RouteSeeds(std::uint32_t count)
{
    std::uint32_t first = 0, end = count;
    if (const char* text = std::getenv("TROVIM_MLR_ROUTE_SEEDS"); text && *text) {
        const std::string s = text;
        const std::size_t dash = s.find('-');
        if (dash == std::string::npos) {
            end = static_cast<std::uint32_t>(std::stoul(s));
        } else {
            first = static_cast<std::uint32_t>(std::stoul(s.substr(0, dash)));
            end = static_cast<std::uint32_t>(std::stoul(s.substr(dash + 1))) + 1;
        }
    }
    std::vector<std::uint32_t> seeds;
    for (std::uint32_t seed = first; seed < end; ++seed) seeds.push_back(seed);
    return seeds;
}

class MlrRouteVersionsTest : public MlrCommandsTest {
protected:
    // The route download of the receiver's output: what it stored, by number, and what is
    // wrong with it ("" nothing).
    std::string Download(EditedReceiver& e)
    {
        data::ClearRoutes();
        dialogs.asked.clear();
        dialogs.messageAnswers.clear();
        hooks.status.clear();
        textCycle = [&] { return e.NextPass(); };
        giveUpAt = clock.ticks + 30 * 60 * 1000;
        dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
        gps::MlrGetRoutes(-1);
        std::vector<std::string> messages = dialogs.Texts();
        messages.erase(messages.begin());  // the question before the download
        const std::string box = messages.empty() ? "" : messages.front();
        if (clock.ticks >= giveUpAt) return "did not end by itself";
        const std::string lost = "Route sentences damaged in two passes of the GPS output, not received:";
        if (messages.size() > 1 || (!box.empty() && !box.starts_with(lost))) return "said " + box;
        if (box.empty() != (hooks.status[0] == "Routes Received"))
            return "status \"" + hooks.status[0] + "\" with box \"" + box + "\"";
        std::string fault;
        for (std::size_t n = 0; n < data::RouteTable.size(); ++n) {
            const data::RouteRecord& rr = data::RouteTable[n];
            if (rr.RoutePointCount <= 0) continue;
            sim::MlrNoiseRoute stored{static_cast<int>(n), {}};
            for (int p = 1; p <= rr.RoutePointCount; ++p)
                stored.points.push_back(rr.Wprr[static_cast<std::size_t>(p)].Name);
            const sim::MlrNoiseRoute *old = e.before.Route(stored.number), *now = e.after.Route(stored.number);
            if (!(old && *old == stored) && !(now && *now == stored))
                fault += "\n  stored " + Described(stored) + ", no version of it";
        }
        // The bytes the download took: a route read whole, in either version, is stored or named.
        const std::string read = e.handed.substr(0, e.handed.size() - wire->toHost.size());
        for (const sim::MlrNoiseRoute& now : e.after.blocks) {
            char named[16];
            std::snprintf(named, sizeof named, "of Route %02d", now.number);
            if (data::RouteTable[static_cast<std::size_t>(now.number)].RoutePointCount > 0 ||
                box.find(named) != std::string::npos)
                continue;
            for (const sim::MlrNoiseRoute* version : {e.before.Route(now.number), &now}) {
                std::string whole;
                for (const std::string& b : version->Bodies()) whole += sim::NmeaLine(b);
                if (read.find(whole) == std::string::npos) continue;
                fault += "\n  lost " + Described(*version) + ", read whole, in silence";
                break;
            }
        }
        return fault;
    }
};

// Routes of one to six sentences, some sent twice a cycle, one edited while the download
// reads: its first and last sentences given other points (the reading opening inside it
// and the edit coming between its last sentence and its first), a route sent twice a cycle
// gaining a sentence, or a point edited. Seeds 0..299.
TEST_F(MlrRouteVersionsTest, EachRouteStoredIsOneVersionReadWholeAndNoneIsLostInSilence)
{
    std::vector<std::string> failed;
    for (const std::uint32_t seed : RouteSeeds(300)) {
        EditedReceiver e = MakeReceiver(seed);
        const std::string fault = Download(e);
        if (fault.empty()) continue;
        std::string what = "seed " + std::to_string(seed) + " (" + e.what + ", from " + std::to_string(e.start) +
                           ", edited after " + std::to_string(e.editAt) + "):" + fault + "\n  before:";
        for (const std::string& b : e.before.Bodies()) what += "\n    " + b;
        what += "\n  after:";
        for (const std::string& b : e.after.Bodies()) what += "\n    " + b;
        failed.push_back(what);
    }
    std::string first;
    for (std::size_t i = 0; i < failed.size() && i < 5; ++i) first += "\n" + failed[i];
    EXPECT_TRUE(failed.empty()) << failed.size() << " seeds fail, the first ones:" << first;
}

}  // namespace
