// Each key is spelled once: one visit of the fields serves reading and writing.
#include "mapview/grid_defaults.h"

#include "core/settings_store.h"
#include "mapview/map_grids.h"

namespace mapview {

namespace {

// Moves the grid defaults between the settings file and the grid structures. VisitLatLon and
// VisitOther each name their fields with key and default, and the IniField passed in decides
// whether that walk reads or writes, so both directions use the same keys. Loading ends by parsing
// the interval texts, since only the texts are stored. Writing also stores the clip flag, which
// neither load function reads.
constexpr const char* kSection = "Map Grid Defaults";

// Reads (write = false) or writes every field under its key with its default.
struct IniField {
    bool write;
    void operator()(const char* key, std::string& value, const std::string& def) const
    {
        // Only reading cuts the text to ten characters; writing stores it whole, so a longer text
        // comes back shortened.
        if (write)
            core::WriteIniString(kSection, key, value);
        else
            value = core::ReadIniString(kSection, key, def).substr(0, 10);
    }
    void operator()(const char* key, int& value, int def) const
    {
        if (write)
            core::WriteIniInteger(kSection, key, value);
        else
            value = core::ReadIniInteger(kSection, key, def);
    }
    void operator()(const char* key, bool& value, bool def) const
    {
        if (write)
            core::WriteIniBool(kSection, key, value);
        else
            value = core::ReadIniBool(kSection, key, def);
    }
};

void VisitLatLon(core::TLatLonGridSettings& g, const IniField& f)
{
    f("LL Grid Spacing", g.LineIntervalText, core::ResourceString("No Grid"));
    f("LL Deg Line Color", g.DegreeLineColour, 255);
    f("LL Min Line Color", g.MinuteLineColour, 0xFF0000);
    f("LL Sec Line Color", g.SecondLineColour, 0);
    f("LL Auto Scale", g.AutoScale, true);
    f("LL Label Spacing", g.LabelIntervalText, core::ResourceString("No Labels"));
    f("LL Label FG Color", g.LabelTextColour, 0);
    f("LL Label BG Color", g.LabelBackColour, 0xFFFFFF);
    f("LL Label Size", g.LabelFontSize, 7);
    f("LL Label Screen Show", g.LabelScreenShow, 1);
}

void VisitOther(core::TOtherGridSettings& g, const IniField& f)
{
    f("GR Grid Spacing", g.LineIntervalText, core::ResourceString("No Grid"));
    f("GR KM Line Color", g.KmLineColour, 0xFF0000);
    f("GR M Line Color", g.MetreLineColour, 255);
    f("GR Auto Scale", g.AutoScale, true);
    f("GR Label Spacing", g.LabelIntervalText, core::ResourceString("No Labels"));
    f("GR Label FG Color", g.LabelTextColour, 0);
    f("GR Label BG Color", g.LabelBackColour, 0xFFFFFF);
    f("GR Label Size", g.LabelFontSize, 8);
    f("GR Label Screen Show", g.LabelScreenShow, 1);
    f("GR Label No Meters", g.LabelNoMetres, false);
    f("GR Label Last 3", g.LabelLast3Digits, false);
}

}  // namespace

void LoadLatLonGridDefaults(core::TLatLonGridSettings& grid)
{
    // The visit fills in only the interval texts, so the parse has to come after it.
    VisitLatLon(grid, IniField{false});
    ParseGridIntervals(grid);
}

void LoadOtherGridDefaults(core::TOtherGridSettings& grid)
{
    VisitOther(grid, IniField{false});
    // The two label options exclude each other. If the settings file has both switched on, the
    // last-three-digits option wins.
    if (grid.LabelNoMetres && grid.LabelLast3Digits) grid.LabelNoMetres = false;
    ParseGridIntervals(grid);
}

void WriteGridDefaults(const core::TLatLonGridSettings& latLon, const core::TOtherGridSettings& other,
                       bool clipToNeatLine)
{
    // The visitors take fields they can change, because reading assigns to them. The const set-ups
    // are therefore copied first; in write mode the copies keep their values.
    core::TLatLonGridSettings ll = latLon;
    core::TOtherGridSettings gr = other;
    VisitLatLon(ll, IniField{true});
    VisitOther(gr, IniField{true});
    core::WriteIniBool(kSection, "Clip to Neat Line", clipToNeatLine);
}

}  // namespace mapview
