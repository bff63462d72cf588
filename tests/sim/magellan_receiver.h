// A simulated Magellan handheld for the receiver tests, written from the sentence
// protocol: "$PMGN..." sentences with their XOR checksum, the commands HANDON/HANDOFF,
// VERSION, WAYPOINT, ROUTE, TRACK, DELETE and END, the "$PMGNCSM" acknowledgements and
// the ",UNA" refusal. It shares no code with the program.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// "$" + body + "*" + XOR checksum + CR LF.
std::string MagellanLine(std::string_view body);

class MagellanReceiver {
public:
    // Bytes from the host; answers what the receiver sends back at once.
    std::string Feed(std::string_view bytes);

    std::string product = "018";
    // Stored sentence bodies sent on request ("PMGNWPL,...", "PMGNRTE,...", "PMGNTRK,...").
    std::vector<std::string> waypoints, routes, track;

    // What the host sent: every complete line (checksum checked), and the data sentences
    // it uploaded (bodies of PMGNWPL/RTE/TRK), the commands (text after "PMGNCMD,").
    std::vector<std::string> fromHost, uploads, commands;
    std::vector<std::string> acksFromHost;  // the checksum fields the host acknowledged
    int badChecksums = 0;
    bool handshake = true;

    // Faults.
    bool silent = false;         // answers nothing
    bool refuseUploads = false;  // answers data sentences with ",UNA"
    int stopAfter = -1;          // >= 0: a download sends only this many sentences, then stops
    // Line noise: the download sentence of that index (from 0) goes out as these bytes.
    std::map<std::size_t, std::string> damaged;

private:
    void Handle(const std::string& body, std::string& out);
    void SendList(const std::vector<std::string>& list, std::string& out);
    std::string partial_;
};

}  // namespace sim
