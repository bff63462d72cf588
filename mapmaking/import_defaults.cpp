// The import defaults and their settings.
#include "mapmaking/import_defaults.h"

#include <string_view>
#include <utility>
#include <vector>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "platform/state_reset.h"

namespace mapmaking {

namespace {

// The one shared instance for the run; ImportDefaults() hands out a reference to it, so a change
// made through that reference is seen by later callers.
TImportDefaults defaults;

constexpr const char* Section = "DRG Import";

// The projection parameter keys with the field that holds each one (whose initial value is
// its default here) and its decimals.
struct ProjectionKey {
    const core::TextKey& key;
    double TImportDefaults::*field;
    int decimals;
};
// A row added here is picked up by the settings reader, the settings writer and
// VectorFileOptionsOf alike, since they all loop over this table.
constexpr ProjectionKey ProjectionKeys[] = {
    {core::keys::ProjectionLat1, &TImportDefaults::DrgStdParallel1, 9},
    {core::keys::ProjectionLat2, &TImportDefaults::DrgStdParallel2, 9},
    {core::keys::ProjectionLon0, &TImportDefaults::DrgCentralMeridian, 9},
    {core::keys::ProjectionLat0, &TImportDefaults::DrgOriginLat, 9},
    {core::keys::ProjectionX0, &TImportDefaults::DrgFalseEasting, 2},
    {core::keys::ProjectionY0, &TImportDefaults::DrgFalseNorthing, 2},
    {core::keys::ProjectionK0, &TImportDefaults::DrgScaleFactor, 9},
};

std::string Fixed16(double value, int decimals) { return core::PointFixed(value, decimals, 16); }

// The texts the settings keep the defaults in, by key ("Always Ask" aside).
using KeptText = std::pair<const core::TextKey*, std::string>;
// Shared by the writer and VectorFileOptionsOf, so both work from the same texts, with the same
// rounding.
std::vector<KeptText> KeptTexts(const TImportDefaults& d)
{
    std::vector<KeptText> kept = {
        {&core::keys::ImportDatum, d.DrgDefaultDatum},
        {&core::keys::ImportZone, d.DrgDefaultZone},
        {&core::keys::ImportHemisphere, d.DrgDefaultHemisphere},
        {&core::keys::ImportProjection, std::to_string(d.DrgDefaultGridKind)},
    };
    for (const ProjectionKey& k : ProjectionKeys) kept.emplace_back(&k.key, Fixed16(d.*k.field, k.decimals));
    return kept;
}

}  // namespace

const std::array<const char*, GridKindCount>& GridKindNames()
{
    // The order must follow GridKind, because the position is the value kept in the settings:
    // entry 16 is "Albers Projection" (AlbersGrid) and 17 is "Montana SP 2500" (MontanaGrid).
    static constexpr std::array<const char*, GridKindCount> names = {
        "Lat/Lon",   "UTM",        "TM User Grid", "BNG",          "Irish Grid",   "NZ Grid",
        "Swedish Grid", "Swiss Grid", "France I",  "France II",    "France III",   "France IV",
        "Italy 1 Grid", "Italy 2 Grid", "VICMAP-TM", "VICGRID",    "Albers Projection", "Montana SP 2500"};
    return names;
}

TImportDefaults& ImportDefaults() { return defaults; }
// Assigns in place, so references from ImportDefaults() stay valid; DrgAskOnce also returns to
// false and DrgGridKind to -1.
void ResetImportDefaults() { defaults = TImportDefaults{}; }
const platform::StateReset importDefaultsReset{"mapmaking/import_defaults", ResetImportDefaults};

TImportDefaultsSettings ReadImportDefaultsSettings()
{
    TImportDefaultsSettings s;
    // The member's initial value serves as the fallback, which keeps the defaults in the struct
    // alone.
    s.Datum = core::ReadSetting(core::keys::ImportDatum, s.Datum);
    s.Zone = core::ReadSetting(core::keys::ImportZone, s.Zone);
    s.Hemisphere = core::ReadSetting(core::keys::ImportHemisphere, s.Hemisphere);
    core::TryStrToInt(core::Truncated(core::ReadSetting(core::keys::ImportProjection), 20), s.GridKind);
    // Case does not matter, so "yes" turns it on, but any other text, such as "1", reads as false.
    s.AlwaysAsk = core::UpperCaseText(core::ReadIniString(Section, "Always Ask", "No")) == "YES";
    return s;
}

void ReadImportProjectionSettings(TImportDefaults& d)
{
    // Fallbacks come from a fresh object, not from d, so a missing first parallel gives 34
    // whatever d held before.
    const TImportDefaults initial;
    for (const ProjectionKey& k : ProjectionKeys)
        d.*k.field = core::TextToFloat(core::ReadSetting(k.key, Fixed16(initial.*k.field, k.decimals)));
}

// DrgAskOnce and DrgGridKind are not written, as they belong to the current run or import.
void WriteImportDefaultsSettings(const TImportDefaults& d)
{
    for (const auto& [key, text] : KeptTexts(d)) core::WriteSetting(*key, text);
    core::WriteIniString(Section, "Always Ask", d.DrgAlwaysAsk ? "YES" : "NO");
}

// Builds the options from d through the settings' text form without touching the settings, so
// unsaved values work too.
data::VectorFileOptions VectorFileOptionsOf(const TImportDefaults& d)
{
    const std::vector<KeptText> kept = KeptTexts(d);
    return data::VectorFileOptionsFromTexts([&kept](const core::TextKey& key) {
        // Compares section and name by their characters, so a key matches even when it is a
        // different TextKey object.
        for (const auto& [k, text] : kept)
            if (std::string_view(k->section) == key.section && std::string_view(k->name) == key.name) return text;
        // Keys outside the four import texts and seven projection values get their own default
        // text.
        return core::DefaultText(key);
    });
}

}  // namespace mapmaking
