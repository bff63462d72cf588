/*
 * Collects reset functions from StateReset objects in one shared list and runs them in an order
 * that does not depend on when each was registered.
 */
#include "platform/state_reset.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

struct Registered {
    const char* name;
    void (*reset)();
    ResetStage stage;
};

// Filled while the program's statics are made, before any reset runs.
std::vector<Registered>& Registry()
{
    // Made on first use, so a StateReset in another source file can register before this file's
    // own statics are set up.
    static std::vector<Registered> registry;
    return registry;
}

}  // namespace

StateReset::StateReset(const char* name, void (*reset)(), ResetStage stage)
{
    // Only the pointer is kept, so the name's text must stay valid for every later reset; a string
    // literal does.
    Registry().push_back({name, reset, stage});
}

void ResetRegisteredState()
{
    std::vector<Registered> resets = Registry();
    std::sort(resets.begin(), resets.end(), [](const Registered& a, const Registered& b) {
        if (a.stage != b.stage) return a.stage < b.stage;
        return std::strcmp(a.name, b.name) < 0;
    });
    for (const Registered& r : resets) r.reset();
}

}  // namespace platform
