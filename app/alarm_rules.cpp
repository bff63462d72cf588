// Waypoint alarm rules.
#include "app/alarm_rules.h"

#include "app/attachments.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"

#include <cmath>
#include <limits>

namespace app {

namespace {
// The search runs on upper-case text, so ext must be given in capitals. It starts at index 1 and
// accepts a match anywhere after that: "bell.wav.old" counts as holding ".WAV", while a name that
// is nothing but ".wav" does not.
bool ContainsAfterFirst(const std::string& name, const char* ext)
{
    const std::size_t at = core::UpperCaseText(name).find(ext, 1);
    return at != std::string::npos;
}

std::string Resolve(const std::string& stored)
{
    const std::string path = core::ResolveAttachedFile(stored);
    // "$$$" is the answer for a file that was not found. The file part of the stored text is then
    // kept, so the plan still carries a name.
    return path == "$$$" ? core::SplitAttachmentName(stored).File : path;
}
}  // namespace

AlarmPlan PlanNavigationAlarm(const std::string& kind, const data::WayPoints& wp)
{
    AlarmPlan plan;
    bool attachments = false;
    if (kind == "wp") {
        if (wp.ProximityMode == 1) {
            plan.Nothing = true;
            return plan;
        }
        // Kinds other than the three tested here leave this false. They get neither picture nor
        // sound, and so end with the warning window.
        attachments = true;
    } else if (kind == "routewp" || kind == "routeend") {
        if (wp.ProximityDistance > 0 && wp.ProximityMode == 2) {
            plan.Nothing = true;
            return plan;
        }
        attachments = wp.ProximityMode == 1 || wp.ProximityMode == 2;
    }
    // A negative or unreadable time would leave the timer stopped and the sound looping for
    // good: it ends the alarm at once instead; a huge one is held to what a timer can count.
    const double ms = std::nearbyint(static_cast<double>(wp.ProximityTime) * 1000.0);
    // Written as !(ms > 0) so that a NaN, which fails each comparison, also gives 0. The limit is
    // tested before the cast because converting a double beyond int's range is undefined. A time
    // of 1.5 gives 1500; 3000000 would give 3000000000 and is held at 2147483647.
    plan.DurationMs = !(ms > 0) ? 0 : ms >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                            : static_cast<int>(ms);
    if (attachments && !core::IsBlank(wp.ProximitySymbolFile) && ContainsAfterFirst(wp.ProximitySymbolFile, ".BMP"))
        plan.PictureFile = Resolve(wp.ProximitySymbolFile);
    if (attachments && !core::IsBlank(wp.ProximityFile)) {
        plan.SoundFile = Resolve(wp.ProximityFile);
        plan.SoundIsWave = ContainsAfterFirst(plan.SoundFile, ".WAV");
    } else {
        plan.ShowWarningWindow = true;
    }
    return plan;
}

// Codes 1 to 7 run clockwise from above the centre, and any other code means above left. The gap
// is 30 on each side used. With L 100, T 200, CW 20, W 50 and H 40, code 1 gives Left 100 + 10 -
// 25 = 85 and Top 200 - 40 - 30 = 130.
PicturePlace PlaceAlarmPicture(int code, int L, int T, int CW, int CH, int W, int H)
{
    switch (code) {
    case 1: return {L + CW / 2 - W / 2, T - H - 30};
    case 2: return {L + CW + 30, T - H - 30};
    case 3: return {L + CW + 30, T + CH / 2 - H / 2};
    case 4: return {L + CW + 30, T + CH + 30};
    case 5: return {L + CW / 2 - W / 2, T + CH + 30};
    case 6: return {L - W - 30, T + CH + 30};
    case 7: return {L - W - 30, T + CH / 2 - H / 2};
    default: return {L - W - 30, T - H - 30};
    }
}

}  // namespace app
