// Zoom lists, zoom values and zoom steps.
#include "mapview/zoom_steps.h"

#include "core/string_helpers.h"
#include "core/units.h"

#include <algorithm>
#include <cmath>

namespace mapview {

namespace {

// Large zooms only while the zoomed image stays under 32767 pixels on both sides.
void AddLargeZooms(std::vector<std::string>& items, int width, int height)
{
    // Each limit times its zoom stays just below the bound: 8190 at 400 % is 32760. An image of
    // 9000 x 5000 is offered 250 and 300 but not 400, as its width alone rules that out.
    static const struct {
        const char* text;
        int limit;
    } kLarge[] = {{"250", 13100}, {"300", 10920}, {"400", 8190}, {"500", 6553}, {"750", 4368}};
    for (const auto& large : kLarge)
        if (width < large.limit && height < large.limit) items.emplace_back(large.text);
}

std::string WholePercent(double level) { return std::to_string(core::RoundHalfEven(level)); }

}  // namespace

// Entries must run from the smallest zoom to the largest, because ZoomStepIndex takes the next
// entry as the closer zoom. When several source flags are set, the first one tested decides.
std::vector<std::string> ZoomListTexts(const ZoomListSource& s)
{
    std::vector<std::string> items;
    auto add = [&](std::initializer_list<const char*> texts) {
        for (const char* t : texts) items.emplace_back(t);
    };
    if (s.fromKvf2Levels) {
        // Runs from the last level down to index 1, so level 0 is left out and a list of one level
        // adds nothing. 50 is skipped because the fixed entries below already contain it.
        for (std::size_t i = s.kvf2Levels.size(); i-- > 1;) {
            const double level = s.kvf2Levels[i];
            if (level == 2.5)
                items.emplace_back("2.5");
            else if (level != 50.0 && level != 75.0)
                items.push_back(WholePercent(level));
        }
        add({"40", "50", "60", "70", "80", "90", "100", "125", "150", "175", "200", "250", "300", "400", "500",
             "750"});
        return items;
    }
    if (s.fromKvfLevels) {
        // Unlike the loop above, this one includes index 0. 2.5 is written out because rounding
        // half to even would turn it into "2".
        for (std::size_t i = s.kvfLevels.size(); i-- > 0;)
            items.push_back(s.kvfLevels[i] == 2.5 ? std::string("2.5") : WholePercent(s.kvfLevels[i]));
        add({"125", "150", "175", "200"});
        AddLargeZooms(items, s.imageWidth, s.imageHeight);
        return items;
    }
    if (s.mrsid || s.bandImage) {
        if (s.mrsid)
            add({"6.25", "12.5", "25", "50"});
        else
            add({"2.5", "5", "10", "20", "25", "33", "50"});
        add({"100", "125", "150", "175", "200"});
        AddLargeZooms(items, s.imageWidth, s.imageHeight);
        return items;
    }
    if (!s.nzOrRik) add({"2.5", "5", "10", "20"});
    add({"25", "33", "50", "75", "100", "125", "150", "175", "200"});
    if (s.nzOrRik)
        add({"250", "300", "400", "500"});
    else
        AddLargeZooms(items, s.imageWidth, s.imageHeight);
    return items;
}

ZoomSetting SettleZoom(const std::string& text, bool integerStepReader)
{
    ZoomSetting r;
    const double value = core::TextToFloat(text);
    // Text that gives no finite number becomes 0 and ends as 1 % below. The clamp bounds huge
    // values before the fraction is cut off.
    double z = std::isfinite(value) ? std::trunc(std::clamp(value, -1e9, 1e9)) : 0.0;
    if (z > 2000) {
        z = 100;
        r.textReset = true;
    }
    // The truncation has removed the fractions of the listed zooms, and these lines put them back:
    // "12.5" became 12 and is 12.5 again. Typing plain 12 therefore gives 12.5 too.
    if (z == 33) z = 33.33333;
    if (z == 2) z = 2.5;
    if (z == 12) z = 12.5;
    if (z == 6) z = 6.25;
    if (z == 3) z = 3.125;
    if (z < 1) z = 1;
    r.scaleFactor = 100.0 / z;
    // The percentage is recomputed from the whole step so that both values agree: 40 % asks for
    // 2.5, which rounds to step 2 and is settled as 50 %. Above 100 % the factor stays fractional,
    // such as 0.5 for 200 %.
    if (integerStepReader && z <= 100) {
        const int step = std::max(1, core::RoundHalfEven(100.0 / z));
        r.scaleFactor = step;
        z = 100.0 / step;
    }
    r.percent = z;
    return r;
}

int ZoomStepIndex(const std::vector<std::string>& items, int selected, bool zoomIn)
{
    // A zoom that is not in the list steps from "100"; without that entry there is no step.
    if (selected < 0 || selected >= int(items.size())) {
        const auto hundred = std::find(items.begin(), items.end(), "100");
        if (hundred == items.end()) return -1;
        selected = int(hundred - items.begin());
    }
    const int next = zoomIn ? selected + 1 : selected - 1;
    return next >= 0 && next < int(items.size()) ? next : -1;
}

int CentredPositionAfterZoom(int oldPosition, int oldRange, int newRange, int clientSize)
{
    // An empty old range has no centre to keep: the view starts at the top-left.
    if (oldRange <= 0) return 0;
    // Keeps the map point in the middle of the view: position 200 with client size 600 in a range
    // of 1000 is 0.5, so a new range of 2000 gives 1000 - 300 = 700. The result is not clamped and
    // can be negative when the new range is small.
    const double fraction = (oldPosition + clientSize / 2) / double(oldRange);
    return int(std::trunc(newRange * fraction)) - clientSize / 2;
}

}  // namespace mapview
