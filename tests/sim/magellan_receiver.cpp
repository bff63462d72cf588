// The simulated Magellan receiver.
#include "tests/sim/magellan_receiver.h"

#include <cstdio>

namespace sim {

namespace {

// Plays the receiver's side of a line-based sentence protocol: it checks incoming lines, logs them
// and answers. Feed assembles lines across calls and passes sound bodies to Handle, which
// acknowledges uploads and commands while the handshake is on and lets SendList stream a stored
// list. Hex2 and Xor produce the checksum text for both checking and sending.
std::string Hex2(unsigned value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

unsigned Xor(std::string_view body)
{
    unsigned x = 0;
    for (unsigned char c : body) x ^= c;
    return x;
}

}  // namespace

// The checksum covers only the body, without "$" and "*": "AB" gives 41 xor 42 = 03, so the line
// is "$AB*03".
std::string MagellanLine(std::string_view body) { return "$" + std::string(body) + "*" + Hex2(Xor(body)) + "\r\n"; }

std::string MagellanReceiver::Feed(std::string_view bytes)
{
    std::string out;
    for (char c : bytes) {
        if (c == '\r') continue;
        if (c != '\n') {
            partial_ += c;
            continue;
        }
        std::string line;
        line.swap(partial_);
        if (line.empty()) continue;  // the blank line after END
        // Logged before any check, so damaged lines and those met while silent are here too.
        fromHost.push_back(line);
        const std::size_t star = line.rfind('*');
        if (line[0] != '$' || star == std::string::npos || line.size() != star + 3) {
            ++badChecksums;
            continue;
        }
        const std::string body = line.substr(1, star - 1);
        // Compared as text, so the host's hex digits must be upper case.
        if (Hex2(Xor(body)) != line.substr(star + 1)) {
            ++badChecksums;
            continue;
        }
        if (!silent) Handle(body, out);
    }
    return out;
}

void MagellanReceiver::Handle(const std::string& body, std::string& out)
{
    const std::string head = body.substr(0, body.find(','));
    const std::string rest = body.find(',') == std::string::npos ? "" : body.substr(body.find(',') + 1);
    if (head == "PMGNCSM") {
        acksFromHost.push_back(rest);
        return;
    }
    if (head == "PMGNWPL" || head == "PMGNRTE" || head == "PMGNTRK") {
        if (refuseUploads) {
            out += MagellanLine("PMGNCMD,UNABLE");
            return;
        }
        // Uploads are only logged; they don't enter the lists that downloads send.
        uploads.push_back(body);
        if (handshake) out += MagellanLine("PMGNCSM," + Hex2(Xor(body)));
        return;
    }
    if (head != "PMGNCMD") return;
    commands.push_back(rest);
    // Switched before the acknowledgement below, so HANDOFF gets none and HANDON does.
    if (rest == "HANDOFF") handshake = false;
    if (rest == "HANDON") handshake = true;
    // With the handshake on, commands are acknowledged like data sentences, before any answer.
    if (handshake) out += MagellanLine("PMGNCSM," + Hex2(Xor(body)));
    if (rest == "VERSION")
        out += MagellanLine("PMGNVER," + product + ",2.11,SIM RECEIVER");
    else if (rest == "WAYPOINT")
        SendList(waypoints, out);
    else if (rest == "ROUTE")
        SendList(routes, out);
    else if (rest == "TRACK,2")
        SendList(track, out);
    else if (rest == "DELETE,WAYPOINTS")
        waypoints.clear();
    else if (rest == "DELETE,ROUTES")
        routes.clear();
    else if (rest == "DELETE,TRACK")
        track.clear();
}

// Downloads run with the handshake off (the host sends HANDOFF first): the whole list
// follows at once, closed by END.
void MagellanReceiver::SendList(const std::vector<std::string>& list, std::string& out)
{
    std::size_t sent = 0;
    for (const std::string& body : list) {
        // Stops without END. The test runs only before a sentence, so a limit equal to the list's
        // length still ends with END.
        if (stopAfter >= 0 && sent == static_cast<std::size_t>(stopAfter)) return;
        const auto noise = damaged.find(sent);
        // Replacement bytes go out as they are, with no "$", checksum or line end added, and still
        // count as one sentence.
        out += noise != damaged.end() ? noise->second : MagellanLine(body);
        ++sent;
    }
    out += MagellanLine("PMGNCMD,END");
}

}  // namespace sim
