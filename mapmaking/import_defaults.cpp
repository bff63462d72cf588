// The import defaults and their settings.
#include "mapmaking/import_defaults.h"

#include <cstdio>

#include "core/settings_store.h"
#include "core/string_helpers.h"

namespace mapmaking {

namespace {

TImportDefaults defaults;

constexpr const char* Section = "DRG Import";

// The "pj" keys with the default each one carries and its decimals.
struct ProjectionKey {
    const char* key;
    double TImportDefaults::*field;
    int decimals;
};
constexpr ProjectionKey ProjectionKeys[] = {
    {"pjlat1", &TImportDefaults::DrgStdParallel1, 9},    {"pjlat2", &TImportDefaults::DrgStdParallel2, 9},
    {"pjlon0", &TImportDefaults::DrgCentralMeridian, 9}, {"pjlat0", &TImportDefaults::DrgOriginLat, 9},
    {"pjx0", &TImportDefaults::DrgFalseEasting, 2},      {"pjy0", &TImportDefaults::DrgFalseNorthing, 2},
    {"pjk0", &TImportDefaults::DrgScaleFactor, 9},
};

std::string Fixed16(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%16.*f", decimals, value);
    return text;
}

}  // namespace

const std::array<const char*, GridKindCount>& GridKindNames()
{
    static constexpr std::array<const char*, GridKindCount> names = {
        "Lat/Lon",   "UTM",        "TM User Grid", "BNG",          "Irish Grid",   "NZ Grid",
        "Swedish Grid", "Swiss Grid", "France I",  "France II",    "France III",   "France IV",
        "Italy 1 Grid", "Italy 2 Grid", "VICMAP-TM", "VICGRID",    "Albers Projection", "Montana SP 2500"};
    return names;
}

TImportDefaults& ImportDefaults() { return defaults; }
void ResetImportDefaults() { defaults = TImportDefaults{}; }

TImportDefaultsSettings ReadImportDefaultsSettings()
{
    TImportDefaultsSettings s;
    s.Datum = core::ReadIniString(Section, "Default Datum", s.Datum);
    s.Zone = core::ReadIniString(Section, "Default ZONE", s.Zone);
    s.Hemisphere = core::ReadIniString(Section, "Hemisphere", s.Hemisphere);
    core::TryStrToInt(core::Truncated(core::ReadIniString(Section, "Projection", "0"), 20), s.GridKind);
    s.AlwaysAsk = core::UpperCaseText(core::ReadIniString(Section, "Always Ask", "No")) == "YES";
    return s;
}

void WriteImportDefaultsSettings(const TImportDefaultsSettings& s)
{
    core::WriteIniString(Section, "Default Datum", s.Datum);
    core::WriteIniString(Section, "Default ZONE", s.Zone);
    core::WriteIniString(Section, "Hemisphere", s.Hemisphere);
    core::WriteIniString(Section, "Projection", std::to_string(s.GridKind));
    core::WriteIniString(Section, "Always Ask", s.AlwaysAsk ? "YES" : "NO");
}

void ReadImportProjectionSettings(TImportDefaults& d)
{
    const TImportDefaults initial;
    for (const ProjectionKey& k : ProjectionKeys)
        d.*k.field = core::TextToFloat(core::ReadIniString(Section, k.key, Fixed16(initial.*k.field, k.decimals)));
}

void WriteImportProjectionSettings(const TImportDefaults& d)
{
    for (const ProjectionKey& k : ProjectionKeys) core::WriteIniString(Section, k.key, Fixed16(d.*k.field, k.decimals));
}

}  // namespace mapmaking
