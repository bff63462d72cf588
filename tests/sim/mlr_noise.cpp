// Seeded scenarios of the MLR receiver's text output on a noisy line.
#include "tests/sim/mlr_noise.h"

#include "tests/sim/mlr_receiver.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace sim {

namespace {

constexpr std::string_view kSymbols = "0123456789ABCDEFGHIJ";
constexpr std::string_view kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";
// Heads that a name may end in: a reader that looks for heads inside a line must not
// split a record there.
constexpr std::string_view kHeads[] = {"GPWPL", "GPRTE", "GPRMC", "GPGGA", "GPGSA", "GPGSV"};

std::string Padded(const std::string& text, std::size_t width) { return (text + std::string(width, ' ')).substr(0, width); }

std::string Minutes(int value, int degreeDigits)
{
    const int v = std::abs(value);
    char text[16];
    std::snprintf(text, sizeof text, "%0*d%02d.%03d", degreeDigits, v / 60000, v % 60000 / 1000, v % 1000);
    return text;
}

std::vector<std::string_view> Fields(std::string_view body)
{
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        const std::size_t comma = body.find(',', at);
        fields.push_back(body.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
        if (comma == std::string_view::npos) return fields;
        at = comma + 1;
    }
}

bool Number(std::string_view text, bool point)
{
    if (text.empty() || std::count(text.begin(), text.end(), '.') > (point ? 1 : 0)) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// The field counts (head included) of the other kinds that a receiver without checksums
// mixes in; a line of such a kind with another count is damaged.
bool KnownOtherCount(std::string_view head, std::size_t count, bool& known)
{
    known = true;
    if (head == "GPRMC") return count >= 12 && count <= 14;  // with the mode, and the navigational status since 4.1
    if (head == "GPGGA") return count == 15;
    if (head == "GPGSA") return count == 18;
    // Satellites in view in fours, none at all (the oldest form), a signal's number after them.
    if (head == "GPGSV") return count >= 4 && count <= 21 && count % 4 <= 1;
    if (head == "GPGLL") return count >= 5 && count <= 8;  // the oldest receivers send four fields, the newest seven
    if (head == "PMLR") return true;
    known = false;
    return false;
}

// Whether a line ends as a record's sentence does from one of its fields on: a longitude's
// hemisphere and a waypoint's identifier (a name in 6 characters, its symbol, a comment),
// or a route sentence's kind letter, its route in 2 digits and 1-5 names.
bool RecordEnd(std::string_view line)
{
    const std::vector<std::string_view> f = Fields(line);
    auto text = [](std::string_view field, std::size_t shortest, std::size_t longest) {
        return field.size() >= shortest && field.size() <= longest &&
               std::all_of(field.begin(), field.end(),
                           [](char c) { return kNameCharacters.find(c) != std::string_view::npos; });
    };
    const std::size_t n = f.size();
    if (n >= 3 && (f[n - 2] == "E" || f[n - 2] == "W") && text(f[n - 1], 7, 29)) return true;
    for (std::size_t names = 1; names <= 5 && names + 3 <= n; ++names) {
        const std::string_view letter = f[n - names - 2], route = f[n - names - 1];
        if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z' && route.size() == 2 && Number(route, false) &&
            std::all_of(f.end() - static_cast<std::ptrdiff_t>(names), f.end(),
                        [&](std::string_view name) { return text(name, 1, 6); }))
            return true;
    }
    return false;
}

// Whether a damaged line that comes the same in every pass shows by its form that it is
// not a line of the receiver's own: it lacks its "$", holds a checksum or a record's head
// or end, or is a known kind out of its form. Any other line may be the receiver's own.
bool FormMark(const std::string& line)
{
    if (line.empty() || line[0] != '$' || line.find('*') != std::string::npos || line.find("GPWPL") != std::string::npos ||
        line.find("GPRTE") != std::string::npos || RecordEnd(line))
        return true;
    const std::vector<std::string_view> f = Fields(std::string_view(line).substr(1));
    bool known = false;
    const bool count = KnownOtherCount(f[0], f.size(), known);
    return known && !count;
}

// Whether a sentence (from its "$" to the next "$" or the line's end) reads as a sound
// one, its body (without "$" and checksum) in `body`. A receiver sends checksums on its
// records and every other kind or on none, but the kinds it may leave them off, which a
// reader judges by their form (`byForm`): with checksums one without is cut short. Blanks
// may follow a checksum.
bool Sound(std::string_view sentence, bool checksums, const std::vector<std::string>& byForm, std::string& body)
{
    if (sentence.empty() || sentence[0] != '$') return false;
    const std::size_t star = sentence.find('*');
    if (star != std::string_view::npos) {
        while (sentence.size() > star + 3 && sentence.back() == ' ') sentence.remove_suffix(1);
        auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
        if (!checksums || star + 3 != sentence.size() || !hex(sentence[star + 1]) || !hex(sentence[star + 2])) return false;
        body = std::string(sentence.substr(1, star - 1));
        return NmeaChecksum(body) == std::stoul(std::string(sentence.substr(star + 1)), nullptr, 16);
    }
    body = std::string(sentence.substr(1));
    const std::vector<std::string_view> f = Fields(body);
    if (checksums && std::find(byForm.begin(), byForm.end(), f[0]) == byForm.end()) return false;
    if (f[0] == "GPWPL") {
        return f.size() == 6 && Number(f[1], true) && (f[2] == "N" || f[2] == "S") && Number(f[3], true) &&
               (f[4] == "E" || f[4] == "W") && !f[5].empty() && f[5].size() <= 29;
    }
    if (f[0] == "GPRTE") {
        if (f.size() < 6 || f.size() > 10 || !Number(f[1], false) || !Number(f[2], false) ||
            (f[3] != "C" && f[3] != "W") || f[4].size() != 2 || !Number(f[4], false))
            return false;
        return std::all_of(f.begin() + 5, f.end(), [](std::string_view n) { return !n.empty() && n.size() <= 6; });
    }
    bool known = false;
    const bool count = KnownOtherCount(f[0], f.size(), known);
    return known && count;
}

// The lines of the bytes, split at each line feed with carriage returns dropped, or
// split at either.
std::vector<std::string> Lines(const std::string& bytes, bool atEither)
{
    std::vector<std::string> lines(1);
    for (char c : bytes) {
        if (c == '\n' || (atEither && c == '\r')) {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back() += c;
        }
    }
    std::erase(lines, std::string());
    return lines;
}

std::string Literal(const std::string& bytes)
{
    std::string out = "  \"";
    bool hexBefore = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const bool hexDigit = std::isxdigit(c) != 0;
        if (hexBefore && hexDigit) out += "\" \"";
        hexBefore = false;
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n\"";
            if (i + 1 < bytes.size()) out += "\n  \"";
            continue;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char text[8];
            std::snprintf(text, sizeof text, "\\x%02X", c);
            out += text;
            hexBefore = true;
        }
        if (i + 1 == bytes.size()) out += '"';
    }
    return bytes.empty() ? "  \"\"" : out;
}

}  // namespace

std::string MlrNoiseWaypoint::Body() const
{
    return "GPWPL," + Minutes(lat, 2) + (lat < 0 ? ",S," : ",N,") + Minutes(lon, 3) + (lon < 0 ? ",W," : ",E,") +
           Padded(name, 6) + kSymbols[static_cast<std::size_t>(symbol)] + (padded ? Padded(comment, 22) : comment);
}

bool MlrNoiseWaypoint::SameAs(const MlrNoiseWaypoint& o) const
{
    return name == o.name && lat == o.lat && lon == o.lon && symbol == o.symbol && comment == o.comment;
}

std::vector<std::string> MlrNoiseRoute::Bodies() const
{
    std::vector<std::string> bodies;
    const std::size_t count = (points.size() + 4) / 5;
    char route[4];
    std::snprintf(route, sizeof route, "%02d", number);
    for (std::size_t s = 0; s < count; ++s) {
        std::string body = "GPRTE," + std::to_string(count) + "," + std::to_string(s + 1) + ",C," + route;
        for (std::size_t p = s * 5; p < std::min(points.size(), s * 5 + 5); ++p) body += "," + Padded(points[p], 6);
        bodies.push_back(body);
    }
    return bodies;
}

std::size_t MlrNoiseList::Sentences(bool ofRoutes) const
{
    std::size_t n = 0;
    for (const MlrNoiseRoute& r : routes) n += r.Bodies().size();
    return ofRoutes ? n : waypoints.size();
}

std::vector<std::string> MlrNoiseList::Bodies() const
{
    std::vector<std::string> bodies;
    for (const MlrNoiseWaypoint& w : waypoints) bodies.push_back(w.Body());
    for (const MlrNoiseRoute& r : routes)
        for (const std::string& b : r.Bodies()) bodies.push_back(b);
    return bodies;
}

MlrNoise::MlrNoise(std::uint32_t s, Shape shape) : seed(s), rng_(s)
{
    if (shape == Shape::Growing) {
        checksums = Chance(0.5);
        noise = Noise::FirstPass;
        growing_ = true;
        for (int i = 0; i < 3; ++i) start_.waypoints.push_back(NewWaypoint(start_));
        otherChance_ = Int(0, 30) / 100.0;
        return;
    }
    routes = Chance(0.45);
    checksums = !Chance(0.25);
    const int kind = Int(0, 9);
    noise = kind < 2 ? Noise::Off : kind < 4 ? Noise::FirstPass : Noise::Any;
    // Lists of 50 cost the most reading: a few of them.
    const int size = Int(0, 19);
    const int waypoints = size < 5 ? 1 : size < 10 ? 2 : size < 18 ? 6 : 50;
    for (int i = 0; i < waypoints; ++i) start_.waypoints.push_back(NewWaypoint(start_));
    const int routeCount = routes ? (Chance(0.15) ? 0 : Int(1, 4)) : Int(0, 2);
    for (int i = 0; i < routeCount; ++i) start_.routes.push_back(NewRoute(start_));
    otherChance_ = Chance(0.2) ? 0.0 : Int(2, 30) / 100.0;
    if (checksums) blankAfterChecksums = Chance(0.1);
    if (checksums && Chance(0.2)) {
        uncheckedKinds = {"GPGLL"};
        if (Chance(0.5)) uncheckedKinds.push_back("GPGGA");
        otherChance_ = Int(30, 50) / 100.0;
    }
    if (Chance(0.15)) {
        static const char* const kOdd[] = {
            "$PGRME,15.0,M,45.0,M,25.0,M", "$GPGLL,4916.45,N,12311.12,W", "$GPGSV,1,1,00",
            "$PGRMT,GPS 12 VER 4.57,P,P,R,R,P,,23,R", "$PGRMM,WGS 84", "$PSLIB,,,J",
        };
        for (int n = Int(1, 3); n > 0; --n) {
            const std::string line = kOdd[Int(0, static_cast<int>(std::size(kOdd)) - 1)];
            if (std::find(ownOddLines.begin(), ownOddLines.end(), line) != ownOddLines.end()) continue;
            ownOddLines.push_back(line);
            oddBefore_[static_cast<std::size_t>(Int(0, static_cast<int>(start_.waypoints.size())))] = {line};
        }
    }
    // A run of two or three records again later, with a record between the copies on both
    // sides (else the run is longer).
    const int n = static_cast<int>(start_.waypoints.size());
    if (n >= 6 && Chance(0.15)) {
        repeatedRun = true;
        const int m = Int(2, 3), p = Int(0, n - m - 1), q = Int(p + m + 1, p == 0 ? n - 1 : n);
        const std::vector<MlrNoiseWaypoint> run(start_.waypoints.begin() + p, start_.waypoints.begin() + p + m);
        start_.waypoints.insert(start_.waypoints.begin() + q, run.begin(), run.end());
        for (int i = 0; i < m; ++i) {
            runPlaces_.push_back(static_cast<std::size_t>(p + i));
            runPlaces_.push_back(static_cast<std::size_t>(q + i));
        }
    }
    if (noise == Noise::Any) {
        noisyPasses_ = Int(1, 6);
        noiseChance_ = Int(30, 90) / 100.0;
        if (Chance(0.15)) persistent_ = Int(0, static_cast<int>(start_.Bodies().size()) - 1);
        if (Chance(0.25)) {
            const int kind = Int(0, 2);
            repeated = kind == 0 ? Repeat::Twice : kind == 1 ? Repeat::EveryPass : Repeat::Some;
            repeatTarget_ = static_cast<std::size_t>(Int(0, static_cast<int>(start_.Bodies().size()) - 1));
            repeatStart_ = Int(0, 2);
            while (repeated == Repeat::Some && (std::popcount(repeatPasses_) < 2 || std::popcount(repeatPasses_) > 4))
                repeatPasses_ = static_cast<unsigned>(Int(0, 31));
            // Twice after two clean passes that show the record at its place.
            if (repeated == Repeat::Twice && Chance(0.5)) {
                repeatStart_ = 3;
                quietBefore_ = true;
                persistent_ = -1;
            }
            // The record alone, from a line of its own, from a known kind's sentence (mostly so
            // where the noise strikes some passes).
            const int from = repeated == Repeat::Some && Chance(0.6) ? 2 : Int(0, 2);
            if (from == 1) {
                OwnLineBeforeTarget();
                repeatFromBefore_ = true;
            } else if (from == 2 && !oddBefore_.count(repeatTarget_)) {
                repeatBefore_ = "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W";
                repeatFromBefore_ = true;
            }
        }
        // One change at a boundary at most: a pass read from the middle of the output spans
        // one boundary, and two changes on both sides of where reading began make a mix that
        // only two whole passes read could show, which a clean line must not pay for.
        // An edited record where reading began would move where the passes begin, perhaps
        // into the run.
        if (Chance(0.5) && !repeatedRun && !quietBefore_)
            for (int e = Int(1, 2); e > 0; --e) {
                const int at = Int(1, 4);
                if (std::find(editPasses_.begin(), editPasses_.end(), at) == editPasses_.end()) editPasses_.push_back(at);
            }
    }
    if (shape == Shape::ChangedOnce) {
        noise = Noise::FirstPass;
        repeated = Repeat::None;
        persistent_ = -1;
        quietBefore_ = false;
        repeatFromBefore_ = false;
        repeatBefore_.clear();
        firstLineDamaged_ = true;
        editPasses_.assign(static_cast<std::size_t>(Int(2, 6)), 1);
    }
    AddOwnLineShapes();
}

void MlrNoise::OwnLineBeforeTarget()
{
    std::vector<std::string>& texts = oddBefore_[repeatTarget_];
    if (texts.size() == 1) return;
    texts = {"$PGRME,15.0,M,45.0,M,25.0,M"};
    if (std::find(ownOddLines.begin(), ownOddLines.end(), texts[0]) == ownOddLines.end())
        ownOddLines.push_back(texts[0]);
}

// Drawn from a generator of their own, so that the scenarios of every other seed stay as
// they were: the remains of a line of the receiver's own run into the record after it in
// three or more of the first five passes (the first skipped too), the line opened just
// after that record; and the receiver's own lines sent in some cycles only, or with a text
// that changes from cycle to cycle. Not the one limit the downloads name: the same remains
// in the first three passes that show the record's place, which then bear each other out.
void MlrNoise::AddOwnLineShapes()
{
    std::mt19937 shapes(seed ^ 0x5bd1e995u);
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(shapes); };
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(shapes); };
    if (repeated == Repeat::Some && chance(0.5)) {
        repeatBefore_.clear();
        OwnLineBeforeTarget();
        repeatFromBefore_ = true;
        openAfterTarget_ = !repeatedRun && chance(0.5);
        auto struck = [&](unsigned bits) { return (repeatPasses_ & bits) == bits; };
        do repeatPasses_ = static_cast<unsigned>(pick(0, 31));
        while (std::popcount(repeatPasses_) < 3 || struck(0b01110) || (!openAfterTarget_ && struck(0b00111)));
    }
    if (ownOddLines.empty()) return;
    for (auto& [place, texts] : oddBefore_) {
        if (repeatFromBefore_ && place == repeatTarget_) continue;
        const int shape = pick(0, 5);
        if (shape == 0)
            texts = {texts[0], ""};
        else if (shape == 1)
            texts = {"", texts[0]};
        else if (shape == 2)
            texts = {"", "", texts[0]};
    }
    const std::size_t place = static_cast<std::size_t>(pick(0, static_cast<int>(start_.waypoints.size())));
    if (chance(0.4) && !oddBefore_.count(place)) {
        oddBefore_[place] = {"$PGRMM,WGS 84", "$PGRMM,NAD27 CONUS", "$PGRMM,EUROPEAN 1950"};
        std::erase_if(ownOddLines, [](const std::string& line) { return line.starts_with("$PGRMM"); });
        ownOddLines.insert(ownOddLines.end(), oddBefore_[place].begin(), oddBefore_[place].end());
    }
    // A line of its own that the receiver sends the same every cycle at two or three places
    // (its position error every few records).
    if (chance(0.4)) {
        const auto line = std::find_if(oddBefore_.begin(), oddBefore_.end(), [&](const auto& odd) {
            return odd.second.size() == 1 && !(repeatFromBefore_ && odd.first == repeatTarget_);
        });
        if (line == oddBefore_.end()) return;
        const std::vector<std::string> texts = line->second;
        for (int n = pick(1, 2); n > 0; --n)
            oddBefore_.try_emplace(static_cast<std::size_t>(pick(0, static_cast<int>(start_.waypoints.size()))), texts);
    }
}

int MlrNoise::Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

bool MlrNoise::Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

std::string MlrNoise::Junk()
{
    static constexpr char kJunk[] = {'\0', '\x13', '\x7f', '\xff', '\x8b', '#', '~', '!', '*', '$', ',', 'A', '7', ' '};
    std::string junk;
    for (int n = Int(1, 3); n > 0; --n) junk += kJunk[Int(0, static_cast<int>(sizeof kJunk) - 1)];
    return junk;
}

std::string MlrNoise::NewName(const MlrNoiseList& list)
{
    for (;;) {
        std::string name;
        const int kind = Int(0, 9);
        if (kind == 0) {
            for (int n = Int(1, 6); n > 0; --n) name += static_cast<char>('0' + Int(0, 9));
        } else if (kind == 1) {
            name = std::string(1, kNameCharacters[static_cast<std::size_t>(Int(0, 35))]) +
                   std::string(kHeads[Int(0, static_cast<int>(std::size(kHeads)) - 1)]);
        } else if (kind == 2 && !list.waypoints.empty()) {  // a name two records share
            name = list.waypoints[static_cast<std::size_t>(Int(0, static_cast<int>(list.waypoints.size()) - 1))].name;
        } else {
            const int length = Int(1, 6);
            for (int n = 0; n < length; ++n) {
                const bool edge = n == 0 || n == length - 1;  // no blank or hyphen to start, no blank to end
                name += kNameCharacters[static_cast<std::size_t>(Int(0, edge ? 35 : 37))];
            }
        }
        // The track output names its records "TR" + 4 digits or "TRC" + 3 (the map profile
        // "PD"); a download reads a waypoint of such a name as the wrong output setting.
        auto digits = [&](std::size_t from) {
            return name.size() == 6 && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from), name.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
        };
        const std::string two = name.substr(0, 2);
        if ((two == "TR" || two == "PD") && (digits(2) || (name[2] == 'C' && digits(3)))) continue;
        return name;
    }
}

MlrNoiseWaypoint MlrNoise::NewWaypoint(const MlrNoiseList& list)
{
    for (;;) {
        MlrNoiseWaypoint w;
        w.name = NewName(list);
        w.lat = Int(0, 89 * 60000 + 59999) * (Chance(0.5) ? -1 : 1);
        w.lon = Int(0, 179 * 60000 + 59999) * (Chance(0.5) ? -1 : 1);
        w.symbol = Int(0, 19);
        if (Chance(0.5)) {
            for (int n = Int(1, 22); n > 0; --n) w.comment += kNameCharacters[static_cast<std::size_t>(Int(0, 37))];
            w.comment.erase(w.comment.find_last_not_of(' ') + 1);
        }
        w.padded = Chance(0.3);
        // 0,0 is no position at all; two records of one cycle are never the same sentence.
        if ((w.lat == 0 && w.lon == 0) ||
            std::any_of(list.waypoints.begin(), list.waypoints.end(), [&](const MlrNoiseWaypoint& o) { return o.SameAs(w); }))
            continue;
        return w;
    }
}

MlrNoiseRoute MlrNoise::NewRoute(const MlrNoiseList& list)
{
    MlrNoiseRoute r;
    for (;;) {
        r.number = Int(1, 99);
        if (std::none_of(list.routes.begin(), list.routes.end(), [&](const MlrNoiseRoute& o) { return o.number == r.number; }))
            break;
    }
    for (int n = Int(1, 12); n > 0; --n)
        r.points.push_back(Chance(0.7) ? list.waypoints[static_cast<std::size_t>(Int(0, static_cast<int>(list.waypoints.size()) - 1))].name
                                       : NewName(list));
    return r;
}

// One change of the receiver's list: a record edited in its place, added, or deleted.
// Records keep their order.
std::string MlrNoise::Edit(MlrNoiseList& list)
{
    const bool route = (routes ? Chance(0.6) : Chance(0.15));
    const int op = Int(0, 2);
    if (route) {
        std::vector<MlrNoiseRoute>& rs = list.routes;
        if (op == 1 || rs.empty()) {
            const int at = Int(0, static_cast<int>(rs.size()));
            rs.insert(rs.begin() + at, NewRoute(list));
            return "route " + std::to_string(rs[static_cast<std::size_t>(at)].number) + " added";
        }
        const std::size_t at = static_cast<std::size_t>(Int(0, static_cast<int>(rs.size()) - 1));
        const std::string number = std::to_string(rs[at].number);
        if (op == 2) {
            rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(at));
            return "route " + number + " deleted";
        }
        const MlrNoiseRoute before = rs[at];
        std::vector<std::string>& points = rs[at].points;
        while (rs[at] == before) {
            const std::size_t p = static_cast<std::size_t>(Int(0, static_cast<int>(points.size()) - 1));
            const int change = Int(0, 2);
            if (change == 0 || points.size() == 1) points.insert(points.begin() + static_cast<std::ptrdiff_t>(p), NewName(list));
            else if (change == 1) points.erase(points.begin() + static_cast<std::ptrdiff_t>(p));
            else points[p] = NewName(list);
        }
        return "route " + number + " edited";
    }
    std::vector<MlrNoiseWaypoint>& ws = list.waypoints;
    if (op == 1 || ws.size() < 2) {
        const int at = Int(0, static_cast<int>(ws.size()));
        ws.insert(ws.begin() + at, NewWaypoint(list));
        return "waypoint " + std::to_string(at) + " added";
    }
    const std::size_t at = static_cast<std::size_t>(Int(0, static_cast<int>(ws.size()) - 1));
    if (op == 2) {
        ws.erase(ws.begin() + static_cast<std::ptrdiff_t>(at));
        return "waypoint " + std::to_string(at) + " deleted";
    }
    for (;;) {  // the same name in the same place, at another position or with another comment
        MlrNoiseWaypoint w = ws[at];
        const MlrNoiseWaypoint fresh = NewWaypoint(list);
        if (Chance(0.5)) w.lat = fresh.lat, w.lon = fresh.lon;
        else w.comment = fresh.comment;
        if (std::any_of(ws.begin(), ws.end(), [&](const MlrNoiseWaypoint& o) { return o.SameAs(w); })) continue;
        ws[at] = w;
        return "waypoint " + std::to_string(at) + " edited";
    }
}

// A sentence of another kind, as receivers send them between their records, with a checksum
// when the records have one. Without a checksum only the kinds a reader knows come, each
// with all its fields: a line of an unknown kind, or of a known head and another field
// count, may be a record's remains and is damage. With checksums also kinds nobody lists
// come.
MlrNoise::Line MlrNoise::OtherSentence()
{
    ++clock_;
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d", 8 + clock_ / 3600 % 12, clock_ / 60 % 60, clock_ % 60);
    const std::string t = time;
    const std::string kinds[] = {
        "GPRMC," + t + ",A,4530.000,N,12215.000,W,0.0,0.0,140704,,",
        "GPRMC," + t + ",A,4530.000,N,12215.000,W,0.0,0.0,140704,,,A",
        "GPGGA," + t + ",4530.000,N,12215.000,W,1,05,1.5,10.0,M,,,,",
        "GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1",
        "GPGSV,2,1,07,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00",
        "GPGSV,2,2,07,14,25,170,00,16,57,208,39,18,67,296,40",
        "PMLR,30,01," + t,
        "GPTXT,01,01,02,ANTSTATUS=OK",
        "GPDTM,W84,,0.0,N,0.0,E,0.0,W84",
        "GNGGA," + t + ",4530.000,N,12215.000,W,1,08,1.0,10.0,M,,,,",
        "PGRME,15.0,M,45.0,M,25.0,M",
        "PGRMZ,246,f,3",
        "PSLIB,,,J",
        "GPGLL,4530.000,N,12215.000,W," + t + ",A",
    };
    // A kind of the receiver's own lines comes only as those do.
    for (;;) {
        const std::string& body = kinds[Int(0, checksums ? 13 : 5)];
        const std::string head = "$" + body.substr(0, body.find(','));
        if (std::none_of(ownOddLines.begin(), ownOddLines.end(),
                         [&](const std::string& own) { return own.substr(0, own.find(',')) == head; }))
            return {Sentence(body), "", false};
    }
}

bool MlrNoise::Unchecked(const std::string& body) const
{
    return std::find(uncheckedKinds.begin(), uncheckedKinds.end(), body.substr(0, body.find(','))) != uncheckedKinds.end();
}

std::string MlrNoise::Sentence(const std::string& body) const
{
    if (!checksums || Unchecked(body)) return "$" + body + "\r\n";
    std::string line = NmeaLine(body);
    if (blankAfterChecksums) line.insert(line.size() - 2, " ");
    return line;
}

// Noise must leave a mark (nobody can tell the rest): in the lines it went out as, every
// record sentence that did not come whole leaves a line that is not a sound sentence, and
// no line reads as a record sentence that was not sent. Both hold for a reader that ends
// lines at line feeds and for one that ends them at carriage returns too; a "$" starts a
// sentence wherever it stands, since none is part of a record, but inside a sentence
// whose checksum holds it is text. `firstLost`: the first line's record must not come
// whole either. `repeatedNoise`: the same bytes come at the same place in more than one
// pass, so only a line's form shows it is not the receiver's own, unless another pass
// shows what it hid: noise repeated in two passes only is shown by the pass after them (a
// reader counts a line of its own only once a third pass bears it out at its place), and
// route sentences that a dropout took in every pass by their route's count of sentences.
bool MlrNoise::Detectable(const std::vector<Line>& sent, const std::string& received, bool firstLost,
                          bool repeatedNoise) const
{
    std::vector<std::string> records;
    for (const Line& l : sent)
        if (l.record) records.push_back(l.body);
    // A receiver with checksums may leave them off any other kind: a reader tells one cut
    // where its checksum stood only by a checksum that kind came with before.
    std::vector<std::string> byForm = uncheckedKinds;
    for (const char* kind : {"GPRMC", "GPGGA", "GPGSA", "GPGSV", "GPGLL", "PMLR"})
        if (std::find(checkedKinds_.begin(), checkedKinds_.end(), kind) == checkedKinds_.end()) byForm.push_back(kind);
    // Nor does a record without one show damage before a record came with one: noise that
    // strikes every pass may keep the reader from ever seeing one.
    auto checked = [&](const char* kind) { return std::find(checkedKinds_.begin(), checkedKinds_.end(), kind) != checkedKinds_.end(); };
    if (repeatedNoise && !checked("GPWPL") && !checked("GPRTE")) byForm.insert(byForm.end(), {"GPWPL", "GPRTE"});
    const bool formShows = repeatedNoise && repeated != Repeat::Twice;
    // Whether the route sentences lost leave each of their routes with a sentence that came.
    auto countShows = [&](const std::vector<std::string>& came) {
        std::map<std::string, int> lostOf;
        bool lost = false;
        for (const std::string& r : records) {
            if (std::find(came.begin(), came.end(), r) != came.end()) continue;
            const std::vector<std::string_view> f = Fields(r);
            if (!routes || f[0] != "GPRTE" || ++lostOf[std::string(f[4])] >= std::stoi(std::string(f[1]))) return false;
            lost = true;
        }
        return lost;
    };
    for (const bool atEither : {false, true}) {
        bool marked = false;
        std::vector<std::string> came;
        for (const std::string& line : Lines(received, atEither)) {
            // A checksum that holds makes its line one sentence, whatever "$" its text holds.
            // A line just as the receiver sends it of its own is no mark.
            std::string body;
            const bool own = std::find(ownOddLines.begin(), ownOddLines.end(), line) != ownOddLines.end();
            const bool sound = line[0] == '$' && Sound(line, checksums, byForm, body);
            if (!own && (!sound || (line.find('*') == std::string::npos && std::count(line.begin(), line.end(), '$') != 1)) &&
                (!formShows || FormMark(line)))
                marked = true;
            for (std::size_t at = line.find('$'); at != std::string::npos; at = line.find('$', at + 1)) {
                const std::size_t next = line.find('$', at + 1);
                if (!Sound(std::string_view(line).substr(at, next == std::string::npos ? std::string::npos : next - at),
                           checksums, byForm, body) ||
                    (!body.starts_with("GPWPL") && !body.starts_with("GPRTE")))
                    continue;
                if (std::find(records.begin(), records.end(), body) == records.end()) return false;
                came.push_back(body);
            }
        }
        marked = marked || (formShows && countShows(came));
        for (const std::string& r : records)
            if (!marked && std::find(came.begin(), came.end(), r) == came.end()) return false;
        if (firstLost && std::find(came.begin(), came.end(), sent.front().body) != came.end()) return false;
    }
    return true;
}

// Noise on the lines from `first` (only lines from `usable` on are touched): its bytes in
// place of the lines it spans, described in `what`, of the kind the aim asks for. A receiver without checksums gets only
// noise that leaves a visible mark: lines run together with the next sentence's head
// still in the line, a line without its "$", a line cut before the waypoint's identifier
// or the route sentence's first name.
bool MlrNoise::AddNoise(const std::vector<Line>& lines, std::size_t first, std::size_t usable, Aim aim,
                        bool repeatedNoise, std::map<std::size_t, Damage>& damage, std::string& what)
{
    enum Kind {
        DropOne, DropRun, DropAcross, DropToChecksum, DropIntoName, Insert, Flip, Cut, RunTogether, DollarLost, RouteNumberCut,
        Twice
    };
    static constexpr Kind kWithChecksums[] = {DropOne,    DropRun, DropAcross, DropToChecksum, Insert,
                                              Flip,       Cut,     RunTogether, DollarLost,    Twice};
    static constexpr Kind kWithout[] = {RunTogether, DollarLost, Cut, RouteNumberCut, Twice};
    if (first < usable || first >= lines.size()) return false;
    Kind kind = checksums ? kWithChecksums[Int(0, aim == Aim::Damage ? 8 : 9)] : kWithout[Int(0, aim == Aim::Damage ? 3 : 4)];
    if (aim == Aim::RunInto) kind = checksums && Chance(0.5) ? DropAcross : RunTogether;
    if (aim == Aim::Across) kind = Chance(0.5) ? DropAcross : checksums ? DropToChecksum : RunTogether;
    if (aim == Aim::IntoName) kind = DropIntoName;
    const bool intoNext = aim == Aim::RunInto || aim == Aim::Across;
    const std::string& t = lines[first].text;
    const int body = static_cast<int>(t.size()) - 2;  // the sentence without its line end
    std::size_t last = first;
    std::string bytes = t;
    std::ostringstream note;
    note << "line " << first << ": ";
    switch (kind) {
    case DropOne: {
        const int at = Int(0, body);  // the carriage return too, never the line feed
        bytes.erase(static_cast<std::size_t>(at), 1);
        note << "byte " << at << " dropped";
        break;
    }
    case DropRun: {
        const int n = Int(2, std::min(16, body));
        const int at = Int(0, body - n);
        bytes.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(n));
        note << n << " bytes dropped at " << at;
        break;
    }
    case DropAcross: {
        // Running into the next line keeps the first line's head.
        last = first + static_cast<std::size_t>(intoNext ? 1 : Int(1, 3));
        if (last >= lines.size()) return false;
        const int from = Int(intoNext ? 7 : 0, static_cast<int>(t.size()) - 1);
        const int to = Int(0, static_cast<int>(lines[last].text.size()) - 3);
        bytes = t.substr(0, static_cast<std::size_t>(from)) + lines[last].text.substr(static_cast<std::size_t>(to));
        note << "bytes dropped from " << from << " to line " << last << " byte " << to;
        break;
    }
    case DropToChecksum: {
        // From inside the line to the checksum's end of it or of the next line: nothing but
        // the missing checksum may show what was lost.
        last = first + static_cast<std::size_t>(aim == Aim::Across || !Chance(0.7) ? 1 : 0);
        if (last >= lines.size()) return false;
        const std::string& end = lines[last].text;
        const int from = Int(1, body - 1);
        const int kept = Int(0, 2);  // checksum digits kept
        const std::size_t to = end.size() - 2 - static_cast<std::size_t>(kept);
        if (last == first && static_cast<int>(to) <= from) return false;
        bytes = t.substr(0, static_cast<std::size_t>(from)) + end.substr(to);
        note << "bytes dropped from " << from << " to " << (last == first ? "" : "the next line's ") << kept
             << " checksum digits before its end";
        break;
    }
    case DropIntoName: {
        // From inside the line into the next one's last field, or to its end: what is left
        // holds nothing of a record's form.
        last = first + 1;
        if (last >= lines.size()) return false;
        const std::string& next = lines[last].text;
        const int from = Int(7, body - 1);
        const int name = static_cast<int>(next.rfind(',')) + 2, end = static_cast<int>(next.size()) - 3;
        if (!checksums && name > end) return false;
        const std::size_t to = checksums ? next.size() - 2 : static_cast<std::size_t>(Int(name, end));
        bytes = t.substr(0, static_cast<std::size_t>(from)) + next.substr(to);
        note << "bytes dropped from " << from << " to line " << last << " byte " << to;
        break;
    }
    case Insert: {
        const int at = Int(0, body);
        const std::string junk = Junk();
        bytes.insert(static_cast<std::size_t>(at), junk);
        note << junk.size() << " bytes inserted at " << at;
        break;
    }
    case Flip:
        for (int n = Int(1, 2); n > 0; --n) {
            const int at = Int(0, body - 1);
            const char c = static_cast<char>(bytes[static_cast<std::size_t>(at)] ^ (1 << Int(0, 6)));
            if (c == '\r' || c == '\n') return false;
            bytes[static_cast<std::size_t>(at)] = c;
            note << "byte " << at << " flipped ";
        }
        break;
    case Cut: {
        // Without checksums a record is cut before its identifier or its first name, which
        // follow the fifth comma.
        int end = body - 1;
        if (!checksums && lines[first].record) {
            std::size_t comma = 0;
            for (int n = 0; n < 5; ++n) comma = t.find(',', comma + 1);
            end = static_cast<int>(comma) + 1;
        }
        const int at = Int(1, end);
        bytes = t.substr(0, static_cast<std::size_t>(at)) + "\r\n";
        note << "cut after " << at << " bytes";
        break;
    }
    case RunTogether: {
        last = first + 1;
        if (last >= lines.size()) return false;
        bytes = t.substr(0, static_cast<std::size_t>(body));
        if (Chance(0.4)) {
            bytes.resize(static_cast<std::size_t>(Int(1, body - 1)));
            note << "cut after " << bytes.size() << " bytes, ";
        }
        if (Chance(0.2)) {
            bytes += "\r";  // only the line feed lost
            note << "line feed lost, ";
        } else {
            note << "line end lost, ";
        }
        if (checksums && Chance(0.3)) {
            const std::string junk = Junk();
            bytes += junk;
            note << junk.size() << " bytes of junk, ";
        }
        const bool dollar = Chance(0.5);
        bytes += lines[last].text.substr(dollar ? 0 : 1);
        note << (dollar ? "run into the next line" : "run into the next line without its $");
        break;
    }
    case DollarLost:
        bytes.erase(0, 1);
        note << "$ lost";
        break;
    case RouteNumberCut: {
        // From inside a route sentence's route number into its names: without a checksum
        // only the route number's form shows it.
        if (!lines[first].body.starts_with("GPRTE")) return false;
        std::size_t comma = 0;
        for (int n = 0; n < 4; ++n) comma = t.find(',', comma + 1);
        const int from = static_cast<int>(comma) + 2, to = Int(from + 1, body - 1);
        bytes = t.substr(0, static_cast<std::size_t>(from)) + t.substr(static_cast<std::size_t>(to));
        note << "bytes dropped from the route number's second digit to byte " << to;
        break;
    }
    case Twice:
        bytes += t;
        note << "sent twice";
        break;
    }
    for (std::size_t l = first; l <= last; ++l)
        if (damage.count(l)) return false;
    for (const auto& [from, d] : damage)
        if (from < first && d.last >= first) return false;
    if (!Detectable(std::vector<Line>(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                      lines.begin() + static_cast<std::ptrdiff_t>(last) + 1),
                    bytes, aim == Aim::Damage, repeatedNoise))
        return false;
    damage[first] = {last, bytes};
    what = note.str();
    return true;
}

std::string MlrNoise::NextCycle()
{
    const int pass = static_cast<int>(lists.size());
    MlrNoiseList list = lists.empty() ? start_ : lists.back();
    std::string note;
    for (int at : editPasses_)
        if (at == pass) note += Edit(list) + "; ";
    if (growing_ && pass > 0) {
        const int at = Int(0, static_cast<int>(list.waypoints.size()));
        list.waypoints.insert(list.waypoints.begin() + at, NewWaypoint(list));
        note += "waypoint " + std::to_string(at) + " added; ";
    }
    lists.push_back(list);

    std::vector<Line> lines;
    std::vector<std::size_t> readLines;  // the lines of the records the download reads: waypoints, or all
    const std::vector<std::string> bodies = list.Bodies();
    std::size_t repeatLine = lines.size();  // the line of the record the repeated noise strikes
    for (std::size_t i = 0; i <= bodies.size(); ++i) {
        if (const auto odd = oddBefore_.find(i); odd != oddBefore_.end()) {
            const std::string& text = odd->second[static_cast<std::size_t>(pass) % odd->second.size()];
            if (!text.empty()) lines.push_back({text + "\r\n", "", false});
        }
        const bool target = repeated != Repeat::None && i == repeatTarget_;
        if (!(target && repeatFromBefore_) && Chance(otherChance_)) lines.push_back(OtherSentence());
        if (target && !repeatBefore_.empty()) lines.push_back({Sentence(repeatBefore_), "", false});
        if (target) repeatLine = lines.size();
        if (i == bodies.size()) break;
        if (routes || i < list.waypoints.size()) readLines.push_back(lines.size());
        lines.push_back({Sentence(bodies[i]), bodies[i], true});
    }

    // The port opens somewhere in the first pass, mostly inside a sentence; with a run in
    // the list, where the first record the download reads whole lies outside it in this
    // pass, and no noise comes before that record.
    std::size_t from = 0, usable = 0, cut = 0;
    if (pass == 0 && firstLineDamaged_) {
        // The first line the port meets whole is a record of the download's kind, outside
        // a run the list holds twice (as is the record after it), and it comes damaged.
        std::vector<std::size_t> outsideRuns;
        for (std::size_t k = 0; k < readLines.size(); ++k)
            if (std::find(runPlaces_.begin(), runPlaces_.end(), k) == runPlaces_.end() &&
                std::find(runPlaces_.begin(), runPlaces_.end(), k + 1) == runPlaces_.end())
                outsideRuns.push_back(readLines[k]);
        from = usable = outsideRuns[static_cast<std::size_t>(Int(0, static_cast<int>(outsideRuns.size()) - 1))];
        note += "port opened at line " + std::to_string(from) + "; ";
    } else if (pass == 0) {
        for (;;) {
            from = static_cast<std::size_t>(Int(0, static_cast<int>(lines.size()) - 1));
            cut = Chance(0.8) ? static_cast<std::size_t>(Int(1, static_cast<int>(lines[from].text.size()) - 3)) : 0;
            usable = from + (cut > 0 ? 1 : 0);
            if (!repeatedRun) break;
            // A line cut only by its "$" may still be read.
            const auto firstRead = std::lower_bound(readLines.begin(), readLines.end(), from);
            if (firstRead == readLines.end() || (cut > 0 && *firstRead == from && firstRead + 1 == readLines.end()))
                continue;
            auto inRun = [&](std::vector<std::size_t>::const_iterator line) {
                const auto place = static_cast<std::size_t>(line - readLines.begin());
                return std::find(runPlaces_.begin(), runPlaces_.end(), place) != runPlaces_.end();
            };
            if (inRun(firstRead) || (cut > 0 && *firstRead == from && inRun(firstRead + 1))) continue;
            usable = (cut > 0 && *firstRead == from ? *(firstRead + 1) : *firstRead) + 1;
            break;
        }
        if (openAfterTarget_ && repeatLine + 1 < lines.size()) {
            from = usable = repeatLine + 1;
            cut = 0;
        }
        note += "port opened at line " + std::to_string(from) + ", " + std::to_string(cut) + " bytes in; ";
    }

    std::map<std::size_t, Damage> damage;
    const bool strikes = repeated == Repeat::Some
                             ? pass < 5 && (repeatPasses_ >> pass & 1) != 0
                             : pass >= repeatStart_ && (repeatFrom_ < 0 || repeated == Repeat::EveryPass || pass == repeatFrom_ + 1);
    const bool repeating = repeated != Repeat::None && repeatLine < lines.size() && strikes;
    if (repeating) {
        const std::size_t first = repeatLine - (repeatFromBefore_ ? 1 : 0);
        auto texts = [&](std::size_t last) {
            std::vector<std::string> t;
            for (std::size_t l = first; l <= last && l < lines.size(); ++l) t.push_back(lines[l].text);
            return t;
        };
        if (repeatFrom_ < 0) {
            // Noise in two passes right after one that held the record whole, between records
            // of the download that held nothing else there, shows by that pass even where its
            // line may be the receiver's own by its form. A reader takes the receiver's own
            // lines for its own only once it read them whole before: two clean passes.
            const std::size_t read = routes ? bodies.size() : lists.back().waypoints.size();
            const bool shown = repeated == Repeat::Twice && pass >= 3 && targetWhole_ && !noisy[pass - 1] &&
                               !noisy[pass - 2] && !repeatedRun &&
                               editPasses_.empty() && repeatTarget_ >= 1 && repeatTarget_ + 2 <= read;
            for (int attempt = 0; attempt < 30; ++attempt) {
                std::string what;
                const Aim aim = !repeatFromBefore_ ? Aim::Damage : shown ? Aim::IntoName : Aim::Across;
                if (AddNoise(lines, first, usable, aim, !shown, damage, what)) {
                    repeatFrom_ = pass;
                    repeatDamage_ = damage[first];
                    repeatTexts_ = texts(repeatDamage_.last);
                    note += what + " (repeated); ";
                    break;
                }
            }
        } else if (texts(first + repeatTexts_.size() - 1) == repeatTexts_) {  // the same lines as it first struck
            damage[first] = {first + repeatTexts_.size() - 1, repeatDamage_.bytes};
            note += "the same noise again; ";
        }
    }
    int ops = 0;
    if (firstLineDamaged_ && pass == 0) {
        // The line keeps its "$" (without it the line reads as one the port opened inside),
        // and loses some of its sentence (bytes after a checksum that holds are noise beside
        // a whole sentence).
        const std::string& text = lines[from].text;
        const std::size_t star = text.find('*');
        const std::string_view sentence = std::string_view(text).substr(0, star == std::string::npos ? text.size() - 2 : star + 3);
        for (int attempt = 0; attempt < 30; ++attempt) {
            std::string what;
            if (!AddNoise(lines, from, usable, Aim::Damage, false, damage, what)) continue;
            if (damage[from].bytes.starts_with('$') && damage[from].bytes.find(sentence) == std::string::npos) {
                note += what + "; ";
                break;
            }
            damage.clear();
        }
    } else if (noise == Noise::FirstPass && pass == 0) {
        ops = Int(1, 3);
    }
    if (noise == Noise::Any && pass < noisyPasses_ && Chance(noiseChance_)) ops = Int(1, 3);
    if (quietBefore_ && (pass == 1 || pass == 2)) ops = 0;
    // Noise that starts in a sentence of another kind and runs into a record hides what
    // is left of the record in a line of that kind: a quarter of the noise does so where
    // it can.
    std::vector<std::size_t> beforeRecords;
    for (std::size_t l = usable; l + 1 < lines.size(); ++l)
        if (!lines[l].record && lines[l + 1].record) beforeRecords.push_back(l);
    for (int op = 0; op < ops && usable < lines.size(); ++op)
        for (int attempt = 0; attempt < 30; ++attempt) {
            std::string what;
            const bool into = !beforeRecords.empty() && Chance(0.25);
            const auto at = into ? beforeRecords[static_cast<std::size_t>(Int(0, static_cast<int>(beforeRecords.size()) - 1))]
                                 : static_cast<std::size_t>(Int(static_cast<int>(usable), static_cast<int>(lines.size()) - 1));
            if (AddNoise(lines, at, usable, into ? Aim::RunInto : Aim::Any, false, damage, what)) {
                note += what + "; ";
                break;
            }
        }
    if (persistent_ >= 0) {
        std::size_t target = 0;
        for (int seen = -1; target < lines.size(); ++target)
            if (lines[target].record && ++seen == persistent_) break;
        for (int attempt = 0; attempt < 30 && target < lines.size() && !damage.count(target); ++attempt) {
            std::string what;
            if (AddNoise(lines, target, usable, Aim::Damage, true, damage, what)) note += what + " (in every pass); ";
        }
    }
    noisy.push_back(!damage.empty());

    std::string out;
    bool targetWhole = false;
    for (std::size_t l = from; l < lines.size(); ++l) {
        const auto d = damage.find(l);
        if (d != damage.end()) {
            out += d->second.bytes;
            l = d->second.last;
            continue;
        }
        out += lines[l].text.substr(l == from ? cut : 0);
        const std::string& text = lines[l].text;
        const std::string kind = text.substr(1, text.find(',') - 1);
        if (!(l == from && cut > 0) && text.find('*') != std::string::npos &&
            std::find(checkedKinds_.begin(), checkedKinds_.end(), kind) == checkedKinds_.end())
            checkedKinds_.push_back(kind);
        if (lines[l].record && !(l == from && cut > 0) && lines[l].body.starts_with(routes ? "GPRTE" : "GPWPL"))
            wholeOwnEnds_.push_back(sent_ + out.size());
        if (l == repeatLine && !(l == from && cut > 0)) targetWhole = true;
    }
    sent_ += out.size();
    targetWhole_ = targetWhole;
    passes_.push_back(out);
    notes_.push_back(note);
    return out;
}

int MlrNoise::WholeOwnSentences(std::size_t bytes) const
{
    return static_cast<int>(std::count_if(wholeOwnEnds_.begin(), wholeOwnEnds_.end(),
                                          [&](std::size_t end) { return end <= bytes; }));
}

std::size_t MlrNoise::OwnLineCycles() const
{
    std::size_t cycles = 0;
    for (const auto& [place, texts] : oddBefore_) cycles = std::max(cycles, texts.size());
    return cycles;
}

std::size_t MlrNoise::OwnLinePlaces() const { return oddBefore_.size(); }

std::size_t MlrNoise::OwnLineTexts() const
{
    std::vector<std::string> texts;
    for (const auto& [place, byCycle] : oddBefore_)
        for (const std::string& text : byCycle)
            if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
    return texts.size();
}

std::string MlrNoise::Describe() const
{
    static const char* const kNoise[] = {"noise off", "noise in the first pass only", "noise in any pass"};
    std::ostringstream out;
    out << "seed " << seed << ": " << (routes ? "routes" : "waypoints") << " download, receiver "
        << (checksums ? "with" : "without") << " checksums" << (blankAfterChecksums ? " and a blank after each" : "")
        << ", " << kNoise[static_cast<int>(noise)] << (repeatedRun ? ", a run of records twice in the list" : "") << "\n";
    for (const std::string& kind : uncheckedKinds) out << "sends " << kind << " without a checksum\n";
    if (repeated == Repeat::Some) {
        out << "noise repeated in passes";
        for (int p = 0; p < 5; ++p)
            if (repeatPasses_ >> p & 1) out << " " << p;
        out << " of the first five";
    } else if (repeated != Repeat::None) {
        out << "noise repeated " << (repeated == Repeat::Twice ? "in two passes" : "in every pass");
    }
    if (repeated != Repeat::None)
        out << " at record "
            << repeatTarget_ << (repeatFromBefore_ ? ", from the line before it" : "") << "\n";
    for (const auto& [place, texts] : oddBefore_) {
        out << "own line before record " << place << ", by cycle in turn:";
        for (const std::string& text : texts) out << " \"" << text << "\"";
        out << "\n";
    }
    if (openAfterTarget_) out << "the line opens after the record the repeated noise strikes\n";
    // A download that never ends reads for a long time: its first passes show the fault.
    constexpr std::size_t kShown = 8;
    for (std::size_t p = 0; p < std::min(passes_.size(), kShown); ++p) {
        out << "pass " << p << (noisy[p] ? " (noisy)" : "") << ": " << notes_[p] << "\n";
        if (p == 0 || lists[p].Bodies() != lists[p - 1].Bodies())
            for (const std::string& body : lists[p].Bodies()) out << "    " << body << "\n";
        out << Literal(passes_[p]) << "\n";
    }
    if (passes_.size() > kShown) out << "... and " << passes_.size() - kShown << " passes more\n";
    return out.str();
}

}  // namespace sim
