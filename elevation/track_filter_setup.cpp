// Track filter set-up files and the filter run.
#include "elevation/track_filter_setup.h"

#include <fstream>

#include "core/string_helpers.h"
#include "core/units.h"
#include "data/atomic_file.h"
#include "data/track_store.h"

namespace elevation {
namespace {

// The seven texts in file order.
std::string* Fields(TrackFilterSetup& s, int i)
{
    // Pointers into the caller's set-up, so an assignment through the result changes it; i must be
    // 0 to 6.
    std::string* fields[7] = {&s.MaxDistance,  &s.MaxUnit, &s.MinDistance, &s.MinUnit,
                              &s.MaxDeviation, &s.DevUnit, &s.MaxAngle};
    return fields[i];
}

// Positions 1, 3 and 5 are the units; position 6, the angle, has none.
bool IsUnitField(int i) { return i % 2 == 1; }

}  // namespace

void WriteTrackFilterSetup(const std::string& path, const TrackFilterSetup& setup)
{
    data::AtomicFileWriter out(path);
    out.WriteLine(kTrackFilterHeader);
    // Fields wants a set-up it may change, so the const one is copied.
    TrackFilterSetup copy = setup;
    for (int i = 0; i < 7; ++i) {
        const std::string& text = *Fields(copy, i);
        out.WriteLine(IsUnitField(i) ? core::DistanceUnitKeyword(text) : text);
    }
    out.Commit();
}

bool ReadTrackFilterSetup(const std::string& path, TrackFilterSetup& setup)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    // The header line is read just to step past it.
    core::ReadTextLine(in, line);
    for (int i = 0; i < 7; ++i) {
        // Emptied so that a line missing at the end does not repeat the text before it.
        line.clear();
        core::ReadTextLine(in, line);
        *Fields(setup, i) = IsUnitField(i) ? core::DistanceUnitKeyword(line) : line;
    }
    return true;
}

bool RunTrackFilter(int from, int to, const TrackFilterSetup& setup)
{
    if (from == to) return false;
    auto metres = [](const std::string& value, const std::string& unit) {
        return core::UnitToMeters(unit, core::TextToFloat(value));
    };
    // The angle goes through without a unit conversion, unlike the three distances.
    data::FilterTrack(from, to, metres(setup.MaxDistance, setup.MaxUnit), metres(setup.MinDistance, setup.MinUnit),
                      metres(setup.MaxDeviation, setup.DevUnit), core::TextToFloat(setup.MaxAngle));
    return true;
}

}  // namespace elevation
