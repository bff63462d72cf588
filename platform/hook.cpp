#include "platform/hook.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace platform {

namespace {

// A debug build stops on an unjoined call; a release build logs it, and the benchmarks,
// the fuzz replays and the tests turn stopping on.
#ifdef NDEBUG
constexpr bool kCallsLoggedAtStart = true;
#else
constexpr bool kCallsLoggedAtStart = false;
#endif
// No reset: how each program's main (a test program's, a benchmark's) wants unjoined calls.
bool callsLogged = kCallsLoggedAtStart;
// No reset: set once by each test program's main.
std::atomic<UnjoinedCallReport> callReport{nullptr};

// Left alive at exit: seams in static storage may end after this table would.
struct Registry {
    std::mutex lock;
    std::set<SeamRecord*> live;
};
Registry& TheRegistry()
{
    static Registry* registry = new Registry;  // No reset: the live seams themselves
    return *registry;
}

void Enter(SeamRecord* seam)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    r.live.insert(seam);
}

}  // namespace

void SetUnjoinedCallsLogged(bool logged) { callsLogged = logged; }
bool UnjoinedCallsLogged() { return callsLogged; }
UnjoinedCallReport SetUnjoinedCallReport(UnjoinedCallReport report) { return callReport.exchange(report); }

void UnjoinedCall(const char* name)
{
    std::fprintf(stderr, "trovim: call of the unjoined seam %s\n", name);
    if (callsLogged) return;
    if (const UnjoinedCallReport report = callReport.load()) return report(name);
    std::abort();
}

SeamRecord::SeamRecord(const char* name) : name_(name) { Enter(this); }
SeamRecord::SeamRecord(const SeamRecord& other) : name_(other.name_) { Enter(this); }

SeamRecord::~SeamRecord()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    r.live.erase(this);
}

void EmptyAllSeams()
{
    Registry& r = TheRegistry();
    std::set<SeamRecord*> seams;
    {
        std::lock_guard<std::mutex> hold(r.lock);
        seams = r.live;
    }
    // Unlocked while a seam lets go of its filler, whose end may end other seams.
    for (SeamRecord* seam : seams) {
        {
            std::lock_guard<std::mutex> hold(r.lock);
            if (!r.live.contains(seam)) continue;
        }
        seam->Empty();
    }
}

std::vector<SeamState> LiveSeams()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    std::vector<SeamState> seams;
    for (const SeamRecord* seam : r.live) seams.push_back({seam->Name(), seam->Filled()});
    return seams;
}

}  // namespace platform
