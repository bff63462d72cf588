// Datum conversion and UTM, each timed in the same run as an independent implementation
// doing the same work: PROJ's cart + helmert pipeline on arrays, GeographicLib's UTMUPS.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <GeographicLib/UTMUPS.hpp>
#include <chrono>
#include <string>
#include <vector>

#include "geodesy/datum_conversion.h"
#include "geodesy/transverse_mercator.h"

namespace {

using Clock = std::chrono::steady_clock;
// A square of 64 by 64, matching the 64 used in Positions.
constexpr int Points = 4096;
// Index numbers handed to the geodesy functions; they have to agree with the datum table there, or
// the comparison with the PROJ pipeline no longer covers the same conversion.
constexpr int Ed50 = 32, Wgs84 = 118;

// A grid with latitude from 36.0 to 54.9 varying fastest and longitude from -8.0 to 20.35. Point
// 130 is 130 % 64 = 2 and 130 / 64 = 2, giving 36.6, -7.1.
struct Positions {
    std::vector<double> lat, lon;
    Positions() {
        for (int i = 0; i < Points; ++i) {
            lat.push_back(36.0 + (i % 64) * 0.3);
            lon.push_back(-8.0 + (i / 64) * 0.45);
        }
    }
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// European 1950 (International 1924, -87, -98, -121) to WGS 84.
void BM_ConvertDatumVsProj(benchmark::State& state) {
    const Positions p;
    PJ_CONTEXT* context = proj_context_create();
    // The steps turn geodetic positions on the International ellipsoid into cartesian ones, shift
    // them, and go back to geodetic on WGS 84.
    PJ* pj = proj_create(context,
                         "+proj=pipeline +step +proj=cart +ellps=intl "
                         "+step +proj=helmert +x=-87 +y=-98 +z=-121 +step +inv +proj=cart +ellps=WGS84");
    std::vector<double> lat(Points), lon(Points), h(Points);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        // ConvertDatum works on the array elements themselves, so every iteration starts from the
        // unshifted positions again. The copying stays outside the timed span.
        lat = p.lat;
        lon = p.lon;
        auto start = Clock::now();
        for (int i = 0; i < Points; ++i) geodesy::ConvertDatum(Ed50, Wgs84, lat[i], lon[i]);
        benchmark::DoNotOptimize(lat.data());
        ours += Seconds(Clock::now() - start);

        // PROJ's cart step takes radians, and the transformation overwrites its arrays, height
        // included. Refilling them here keeps the unit conversion out of PROJ's time.
        for (int i = 0; i < Points; ++i) {
            lat[i] = proj_torad(p.lat[i]);
            lon[i] = proj_torad(p.lon[i]);
            h[i] = 0;
        }
        start = Clock::now();
        // Longitude is passed as x and latitude as y. The whole array goes through one call,
        // against one call per point on our side; the null pointer with count 0 means no time
        // coordinate.
        proj_trans_generic(pj, PJ_FWD, lon.data(), sizeof(double), Points, lat.data(),
                           sizeof(double), Points, h.data(), sizeof(double), Points, nullptr, 0, 0);
        benchmark::DoNotOptimize(lat.data());
        theirs += Seconds(Clock::now() - start);
    }
    proj_destroy(pj);
    proj_context_destroy(context);
    // The library chooses the number of iterations, so the rates are worked out from the total of
    // points over all of them.
    const double calls = double(state.iterations()) * Points;
    state.counters["ours_per_second"] = calls / ours;
    state.counters["proj_per_second"] = calls / theirs;
    state.counters["ratio_convert_datum"] = ours / theirs;
}
BENCHMARK(BM_ConvertDatumVsProj)->Unit(benchmark::kMicrosecond);

// Forward and inverse UTM of the same positions.
void BM_UtmVsGeographicLib(benchmark::State& state) {
    const Positions p;
    std::string zone;
    double ours = 0, theirs = 0, sink = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < Points; ++i) {
            double e, n, lat, lon;
            // The two calls order their arguments differently: the inverse takes latitude before
            // easting and longitude after northing.
            geodesy::LatLonToUtm(zone, e, n, p.lat[i], p.lon[i], Wgs84);
            geodesy::UtmToLatLon(zone, "", lat, e, n, lon, Wgs84);
            // Adding up the results of both libraries, with DoNotOptimize after the loop, keeps
            // the compiler from dropping the calculations.
            sink += lat + lon;
        }
        ours += Seconds(Clock::now() - start);

        start = Clock::now();
        for (int i = 0; i < Points; ++i) {
            int z;
            bool north;
            double x, y, lat, lon;
            // Forward chooses the zone for each point, 29 to 34 over this grid, and Reverse is
            // given that zone and hemisphere back.
            GeographicLib::UTMUPS::Forward(p.lat[i], p.lon[i], z, north, x, y);
            GeographicLib::UTMUPS::Reverse(z, north, x, y, lat, lon);
            sink += lat + lon;
        }
        theirs += Seconds(Clock::now() - start);
    }
    benchmark::DoNotOptimize(sink);
    const double calls = double(state.iterations()) * Points;
    state.counters["ours_per_second"] = calls / ours;
    state.counters["geographiclib_per_second"] = calls / theirs;
    state.counters["ratio_utm"] = ours / theirs;
}
BENCHMARK(BM_UtmVsGeographicLib)->Unit(benchmark::kMicrosecond);

}  // namespace
