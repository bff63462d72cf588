// A list windows' hook that records what they ask of the Find Map window and the map,
// installed for the life of the object.
#pragma once

#include "windows/list_hooks.h"
#include "tests/support/idle_hosts.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingListHooks final : public testing_support::IdleListHooks {
public:
    struct Request {
        std::string key;  // Find Map's kind key; empty for centring
        double lat = 0, lon = 0;
        bool operator==(const Request&) const = default;
    };
    RecordingListHooks() { windows::InstallListHooks(this); }
    ~RecordingListHooks() override { windows::InstallListHooks(nullptr); }
    RecordingListHooks(const RecordingListHooks&) = delete;
    RecordingListHooks& operator=(const RecordingListHooks&) = delete;

    bool FindMapFor(const char* key, double lat, double lon) override
    {
        requests.push_back({key, lat, lon});
        return true;
    }
    bool CentreMapOn(double lat, double lon) override
    {
        requests.push_back({"", lat, lon});
        return true;
    }

    std::vector<Request> requests;
};

}  // namespace testsupport
