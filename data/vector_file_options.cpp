// Vector-file options: settings, the options question and the conversions by code.
#include "platform/hook.h"
#include "data/vector_file_options.h"

#include "core/settings_keys.h"
#include "core/string_helpers.h"
#include "geodesy/datums.h"
#include "geodesy/national_grids.h"
#include "geodesy/projection_binding.h"
#include "geodesy/transverse_mercator.h"

namespace data {

namespace {

// Holds how the X and Y of a vector file are read and turns them into latitude and longitude and
// back. Settings texts become a VectorFileOptions record, an installed options window may change
// it, and a separate save call writes it out; asking the user saves nothing by itself. Both
// conversions switch on PositionFormat: formats that need a zone, parameters or an argument order
// of their own have a case, the rest go through a table of functions with one common signature.
// The installed window is the one piece of state kept here.
platform::Hook<ShowVectorOptionsSignature>& OptionsHook()
{
    // Built on the first call, so installing a window during static initialisation does not depend
    // on the order of the source files.
    static platform::Hook<ShowVectorOptionsSignature> hook{"SetShowVectorOptionsHook"};
    return hook;
}

// One projection parameter's key and its field.
struct ParameterKey {
    const core::TextKey& key;
    double VectorFileOptions::*field;
};
// Loading and saving both walk this table, so a parameter added here is read and written alike.
constexpr ParameterKey kParameters[] = {
    {core::keys::ProjectionLat1, &VectorFileOptions::pjlat1}, {core::keys::ProjectionLat2, &VectorFileOptions::pjlat2},
    {core::keys::ProjectionLon0, &VectorFileOptions::pjlon0}, {core::keys::ProjectionLat0, &VectorFileOptions::pjlat0},
    {core::keys::ProjectionX0, &VectorFileOptions::pjx0},     {core::keys::ProjectionY0, &VectorFileOptions::pjy0},
    {core::keys::ProjectionK0, &VectorFileOptions::pjk0},
};

using Inverse = bool (*)(double&, double&, int, double, double);
using Forward = bool (*)(double&, double&, int, double, double);

// Fits the Swedish call to the common Inverse signature; no result is taken from it, so the answer
// is true for any position.
bool SwedishInverse(double& lat, double& lon, int datum, double e, double n)
{
    geodesy::SwedishGridToLatLon(lat, lon, datum, e, n);
    return true;
}
bool SwedishForward(double& e, double& n, int datum, double lat, double lon)
{
    geodesy::LatLonToSwedishGrid(e, n, datum, lat, lon);
    return true;
}

// The grids that take only the datum, by code (codes 6..15 and 17).
struct PlainGrid {
    int code;
    Forward forward;
    Inverse inverse;
};
// Albers (16) is absent because it needs the projection parameters, which these signatures cannot
// carry.
constexpr PlainGrid kPlainGrids[] = {
    {vpSwedish, SwedishForward, SwedishInverse},
    {vpSwiss, geodesy::LatLonToSwissGrid, geodesy::SwissGridToLatLon},
    {vpFranceI, geodesy::LatLonToFrenchLambertI, geodesy::FrenchLambertIToLatLon},
    {vpFranceII, geodesy::LatLonToFrenchLambertII, geodesy::FrenchLambertIIToLatLon},
    {vpFranceIII, geodesy::LatLonToFrenchLambertIII, geodesy::FrenchLambertIIIToLatLon},
    {vpFranceIV, geodesy::LatLonToFrenchLambertIV, geodesy::FrenchLambertIVToLatLon},
    {vpItaly1, geodesy::LatLonToItaly1, geodesy::Italy1ToLatLon},
    {vpItaly2, geodesy::LatLonToItaly2, geodesy::Italy2ToLatLon},
    {vpVicmap, geodesy::LatLonToVicmap, geodesy::VicmapToLatLon},
    {vpVicgrid, geodesy::LatLonToVicgrid, geodesy::VicgridToLatLon},
    {vpMontanaSp, geodesy::LatLonToMontanaSp, geodesy::MontanaSpToLatLon},
};

// Null for a code outside the table, such as 16 or 18; a found entry is static and stays valid.
const PlainGrid* FindPlainGrid(int code)
{
    for (const PlainGrid& g : kPlainGrids)
        if (g.code == code) return &g;
    return nullptr;
}

}  // namespace

int VectorFileOptions::DatumIndex() const { return geodesy::FindDatumIndex(DatumName); }

VectorFileOptions LoadVectorFileOptions()
{
    return VectorFileOptionsFromTexts([](const core::TextKey& key) { return core::ReadSetting(key); });
}

VectorFileOptions VectorFileOptionsFromTexts(const SettingTexts& text)
{
    VectorFileOptions o;
    o.DatumName = core::Truncated(text(core::keys::ImportDatum), 80);
    o.Zone = text(core::keys::ImportZone);
    o.Hemisphere = core::Truncated(text(core::keys::ImportHemisphere), 1);
    // Text that is no number gives 0, latitude/longitude. A number outside the list is kept, and
    // both conversions then answer false.
    o.PositionFormat = core::StrToIntDef(text(core::keys::ImportProjection), 0);
    // Overwrites the record's initial values, so defaults such as pjk0 = 0.9996 survive only if
    // the text source supplies them.
    for (const ParameterKey& p : kParameters) o.*p.field = core::TextToFloat(text(p.key));
    return o;
}

void SaveVectorFileOptions(const VectorFileOptions& o)
{
    core::WriteSetting(core::keys::ImportDatum, o.DatumName);
    core::WriteSetting(core::keys::ImportZone, o.Zone);
    core::WriteSetting(core::keys::ImportHemisphere, o.Hemisphere);
    core::WriteSetting(core::keys::ImportProjection, std::to_string(o.PositionFormat));
    // The decimal sign is stored as a point, whatever FormatGeneral writes.
    for (const ParameterKey& p : kParameters)
        core::WriteSetting(p.key, core::CommaToPoint(core::FormatGeneral(o.*p.field, 15, 0)));
}

void SetShowVectorOptionsHook(ShowVectorOptionsHook hook) { OptionsHook() = std::move(hook); }

bool AskVectorFileOptions(VectorFileKind kind, const std::string& fileName, VectorFileOptions& options)
{
    // Without the options window (an import run by the engine alone) the saved options stand.
    if (!OptionsHook()) return true;
    // The caller's record is changed even when the user then refuses, so keep a copy if the old
    // datum and zone still matter.
    options.DatumName.clear();
    options.Zone.clear();
    return OptionsHook()(kind, fileName, options) == 999;
}

bool VectorGridToLatLon(const VectorFileOptions& o, int datum, double x, double y, double& lat, double& lon)
{
    lat = lon = 0.0;
    switch (o.PositionFormat) {
    case vpLatLon:
        // X is the longitude: x = -120, y = 45 gives latitude 45, longitude -120.
        lat = y, lon = x;
        return true;
    case vpUtm:
        geodesy::UtmToLatLon(o.Zone, o.Hemisphere, lat, x, y, lon, datum);
        return true;
    case vpUserTm:
        return geodesy::UserTmToLatLon(lat, lon, datum, o.pjlat0, o.pjlon0, o.pjk0, o.pjx0, o.pjy0, x, y);
    case vpBng: return geodesy::BngToLatLon(o.Zone, lat, lon, x, y, datum);
    case vpIrishGrid: return geodesy::IrishGridToLatLon(o.Zone, lat, lon, x, y, datum);
    case vpNzmg: return geodesy::NzmgToLatLon(lat, lon, x, y);
    case vpAlbers:
        // The parameter list has no place for the false origin, so it is taken off first: x = 500
        // with pjx0 = 100 projects back from 400.
        return geodesy::ProjectInverse(geodesy::Projection::Albers, datum, {o.pjlat0, o.pjlat1, o.pjlat2, o.pjlon0},
                                       x - o.pjx0, y - o.pjy0, lat, lon);
    default:
        if (const PlainGrid* g = FindPlainGrid(o.PositionFormat)) return g->inverse(lat, lon, datum, x, y);
        return false;
    }
}

bool LatLonToVectorGrid(const VectorFileOptions& o, int datum, double lat, double lon, double& x, double& y)
{
    // Receives the zone the grid calls work out; it is dropped, as callers get just X and Y.
    std::string zone;
    x = y = 0.0;
    switch (o.PositionFormat) {
    case vpLatLon:
        x = lon, y = lat;
        return true;
    case vpUtm:
        // The options' zone goes in, so that a file's positions share one zone.
        geodesy::LatLonToUtmInZone(o.Zone, zone, x, lat, lon, y, datum);
        return true;
    case vpUserTm:
        return geodesy::LatLonToUserTm(x, y, datum, o.pjlat0, o.pjlon0, o.pjk0, o.pjx0, o.pjy0, lat, lon);
    case vpBng: return geodesy::LatLonToBng(zone, x, y, lat, lon, datum);
    case vpIrishGrid: return geodesy::LatLonToIrishGrid(zone, x, y, lat, lon, datum);
    case vpNzmg: return geodesy::LatLonToNzmg(x, y, lat, lon);
    case vpAlbers: {
        const bool ok = geodesy::ProjectForward(geodesy::Projection::Albers, datum,
                                                {o.pjlat0, o.pjlat1, o.pjlat2, o.pjlon0}, lat, lon, x, y);
        // Puts back the false origin that the inverse takes off. It is added after a failure too,
        // so callers must go by the result and not by X and Y.
        x += o.pjx0, y += o.pjy0;
        return ok;
    }
    default:
        if (const PlainGrid* g = FindPlainGrid(o.PositionFormat)) return g->forward(x, y, datum, lat, lon);
        return false;
    }
}

}  // namespace data
