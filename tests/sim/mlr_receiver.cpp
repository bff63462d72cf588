// The simulated MLR receiver.
#include "tests/sim/mlr_receiver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sim {

namespace {

// Most significant byte first. Only the low `bytes` bytes survive, so 0x01020304 in 3 bytes gives
// 02 03 04.
std::string Be(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// Scales a full circle to 2^32, so 45 degrees becomes 0x20000000 and -90 becomes 0xC0000000. The
// signed step gives southern and western angles their two's complement form.
std::uint32_t Angle(double degrees)
{
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(degrees * 4294967296.0 / 360.0)));
}

}  // namespace

unsigned NmeaChecksum(std::string_view body)
{
    unsigned x = 0;
    // Unsigned bytes keep the sum within 0-255, so it always fits the two hex digits NmeaLine
    // prints.
    for (unsigned char c : body) x ^= c;
    return x;
}

std::string NmeaLine(std::string_view body)
{
    char sum[3];
    std::snprintf(sum, sizeof sum, "%02X", NmeaChecksum(body));
    return "$" + std::string(body) + "*" + sum + "\r\n";
}

// The count is a single byte, so a frame can state at most 255 records.
std::string MlrFrame(char kind, const std::vector<std::string>& records)
{
    std::string f = {static_cast<char>(0x8B), 0, kind, 1, 0, static_cast<char>(records.size())};
    for (const std::string& r : records) f += r;
    return f + std::string("\x12\x34\x56\x78", 4);
}

// The explicit lengths are needed because the literals contain zero bytes, at which a plain C
// string would end.
std::string MlrDebutFrame() { return std::string("\x8B\0\0\0\0\0DEBUT\0\0", 13); }
std::string MlrFinFrame() { return std::string("\x8B\0\0\0\0\0FIN\0\0", 11); }

std::string MlrWaypointRecord(const std::string& name, std::uint32_t time, double lat, double lon,
                              std::uint32_t decimetres)
{
    // Pads a short name with blanks and cuts a long one, so that the record keeps its fixed 22
    // bytes.
    std::string r = (name + "      ").substr(0, 6);
    return r + Be(time, 4) + Be(Angle(lat), 4) + Be(Angle(lon), 4) + Be(decimetres, 3) + std::string(1, '\0');
}

std::string MlrTrackRecord(std::uint32_t time, double lat, double lon, std::uint32_t decimetres, bool newSegment)
{
    return std::string(2, '\0') + Be(time, 4) + Be(Angle(lat), 4) + Be(Angle(lon), 4) + Be(decimetres, 3) +
           std::string(1, newSegment ? '\1' : '\0');
}

// An unfinished line waits in partial_ for the next call. Requests must match exactly, checksum
// digits included, and one only marks a dump as pending: Idle builds it.
std::string MlrReceiver::Feed(std::string_view bytes)
{
    for (char c : bytes) {
        if (c == '\r') continue;
        if (c != '\n') {
            partial_ += c;
            continue;
        }
        fromHost.push_back(partial_);
        if (partial_ == "$PMLR,24,02,0301,039B") pendingDump_ = 'W';
        if (partial_ == "$PMLR,24,02,0101,0399") pendingDump_ = 'T';
        // currentBaud is the speed of the last Idle call, so Idle must have run at the new speed
        // before this line arrives.
        if (partial_ == "$PMLR,06,00,02A9") endBaud = currentBaud;
        partial_.clear();
    }
    return {};
}

std::string MlrReceiver::Idle(int baud, std::int64_t nowMs)
{
    currentBaud = baud;
    if (pendingDump_ && baud == 38400) {
        const std::vector<std::string>& records = pendingDump_ == 'W' ? waypointRecords : trackRecords;
        std::vector<std::string> frames = {MlrDebutFrame()};
        // The DEBUT frame is not counted. With 0 the dump is DEBUT alone, and -1 never matches.
        auto stopped = [&] { return static_cast<int>(frames.size()) - 1 == stopAfterFrames; };
        for (std::size_t i = 0; i < records.size() && !stopped(); i += recordsPerFrame) {
            const std::size_t end = std::min(records.size(), i + recordsPerFrame);
            std::string frame = MlrFrame(pendingDump_, std::vector<std::string>(
                                                           records.begin() + static_cast<std::ptrdiff_t>(i),
                                                           records.begin() + static_cast<std::ptrdiff_t>(end)));
            // The frame is not in the list yet, so size - 1 is its own index among the record
            // frames.
            if (static_cast<int>(frames.size()) - 1 == cutFrame) frame.erase(cutAt, cutBytes);
            frames.push_back(frame);
        }
        if (!stopped()) frames.push_back(MlrFinFrame());
        dumpStartedAt = nowMs;
        std::int64_t at = nowMs;
        for (std::size_t f = 0; f < frames.size(); ++f)
            for (std::size_t b = 0; b < frames[f].size(); ++b) {
                // A silence moves `at` for good, delaying this byte and all later ones. Here frame
                // 1 is the first record frame, whereas cutFrame calls it 0.
                for (const Silence& s : silences)
                    if (s.frame == f && s.at == b) at += s.ms;
                dump_ += frames[f][b];
                due_.push_back(at);
            }
        pendingDump_ = 0;
    }
    // dump_ and due_ run in parallel, one time per byte, and must be shortened together. Bytes
    // left over go out in later calls, at whatever speed.
    std::size_t n = 0;
    while (n < due_.size() && due_[n] <= nowMs) ++n;
    std::string out = dump_.substr(0, n);
    dump_.erase(0, n);
    due_.erase(due_.begin(), due_.begin() + static_cast<std::ptrdiff_t>(n));
    return out;
}

std::string MlrReceiver::TextCycle(const std::string& output)
{
    std::string out;
    // Runs on over both send calls of a pass: after three waypoints the first route has index 3.
    std::size_t index = 0;
    const int pass = passes_++;
    const bool noisy = damagedPasses < 0 || pass < damagedPasses;
    const bool running = runPasses < 0 || pass < runPasses;
    auto line = [&](const std::string& body) {
        if (withoutChecksums) return "$" + body + "\r\n";
        std::string sentence = NmeaLine(body);
        return sentence.insert(sentence.size() - 2, afterChecksum);
    };
    auto send = [&](const std::vector<std::string>& bodies) {
        for (const std::string& b : bodies) {
            const std::size_t at = index++;
            const std::string* noise = nullptr;
            // Noise for this very pass wins over noise by index, and that over noise by body. The
            // chosen bytes replace the whole sentence, line end included.
            if (static_cast<std::size_t>(pass) < noiseByPass.size() && noiseByPass[pass].count(at))
                noise = &noiseByPass[pass].at(at);
            else if (noisy && damagedText.count(at))
                noise = &damagedText.at(at);
            else if (noisy && damagedBodies.count(b))
                noise = &damagedBodies.at(b);
            std::string sent = noise ? *noise : line(b);
            // Doubled before other lines are put in front, so those go out once while noise goes
            // out twice.
            if (std::find(sentTwice.begin(), sentTwice.end(), at) != sentTwice.end()) sent += sent;
            const auto other = otherBefore.find(at);
            if (other != otherBefore.end()) sent = line(other->second) + sent;
            if (const auto own = ownLinesBefore.find(at); own != ownLinesBefore.end()) sent = own->second + "\r\n" + sent;
            // With texts {"A", "", "B"}, pass 4 takes entry 1 and sends nothing. A list needs at
            // least one entry, as its size is the divisor.
            if (const auto own = ownLinesByPass.find(at); own != ownLinesByPass.end())
                if (const std::string& text = own->second[static_cast<std::size_t>(pass) % own->second.size()]; !text.empty())
                    sent = text + "\r\n" + sent;
            interleavedSent_.resize(interleaved.size());
            ++recordsSent_;
            for (std::size_t k = 0; k < interleaved.size(); ++k) {
                // With every = 3 and four sentences a pass, the lines come before index 2 in pass
                // 0, index 1 in pass 1 and index 0 in pass 2.
                if (recordsSent_ % interleaved[k].every != 0) continue;
                std::string lines;
                for (const std::string& body : interleaved[k].bodies(interleavedSent_[k]++)) lines += line(body);
                sent = lines + sent;
            }
            // The "$" comes off whatever now stands first, which may be a line put before the
            // record. The flag outlives the call, so a run after a pass's last sentence reaches
            // into the next pass.
            if (dollarLost_ && !sent.empty() && sent[0] == '$') sent.erase(0, 1);
            dollarLost_ = false;
            if (running && std::find(runTogether.begin(), runTogether.end(), at) != runTogether.end()) {
                // Counts from the start of the assembled text, including lines put in front. The
                // cap drops the line end even when runCut is large.
                sent.resize(runCut > 0 ? std::min(runCut, sent.size() - 2) : sent.size() - 2);
                sent += runJunk;
                dollarLost_ = true;
            }
            // Sentences before startAt are still built, so that the index, the counters and
            // dollarLost_ advance as if they had been sent.
            if (pass > 0 || at >= startAt) out += sent;
        }
    };
    if (output == "wpts") {
        std::vector<std::string> waypoints =
            changeAtPass >= 0 && pass >= changeAtPass && !changedWaypoints.empty() ? changedWaypoints : textWaypoints;
        // The list is built afresh each pass, so pass 2 adds N00001 and N00002 again. Each added
        // waypoint moves the routes' indices up by one.
        for (int k = 1; growsEveryPass && k <= pass; ++k) {
            char body[64];
            std::snprintf(body, sizeof body, "GPWPL,45%02d.%03d,N,12215.000,W,N%05d0", k / 1000 % 60, k % 1000, k);
            waypoints.push_back(body);
        }
        send(waypoints);
        send(changeAtPass >= 0 && pass >= changeAtPass && !changedRoutes.empty() ? changedRoutes : textRoutes);
    } else if (output == "track") {
        send(textTrack);
    } else {
        // Bypasses send, so no noise, mixed-in line or checksum setting affects it.
        out += NmeaLine("GPRMC,083015,A,4530.000,N,12215.000,W,0.0,0.0,140704,,");
    }
    // startCut counts from the first byte kept after startAt, and the min lets a cut longer than
    // the pass give an empty string instead of throwing.
    return pass == 0 ? out.substr(std::min(startCut, out.size())) : out;
}

}  // namespace sim
