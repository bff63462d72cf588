// Magnetic declination: reads the built-in World Magnetic Model sets once, picks the
// set for the date, extrapolates it and synthesises the field at the position.
#include "geodesy/magnetic_variation.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/magnetic_models.h"
#include "platform/clock.h"

namespace geodesy {
namespace {

constexpr double kModelYears = 5.0;          // validity of one model from its epoch
constexpr double kExtrapolationYears = 5.0;  // allowed beyond the newest model's end
constexpr double kMagneticVariationDegToRad = 0.01745329;  // as in the classic synthesis routine
constexpr double kMagneticVariationRadToDeg = 57.29578;

struct Model {
    double epoch = 0;
    int nmax = 0;
    // g(1,0), g(1,1), h(1,1), g(2,0), ... (index 0 unused); main field and yearly change.
    std::vector<double> gh, dgh;
};

int CoefficientCount(int nmax) { return nmax * (nmax + 2); }

// One ".COF" text: header "epoch name date", then "n m g h gdot hdot" lines in
// degree/order sequence, ended by a line of 9s. False for any departure from that.
bool ParseModel(const char* text, Model& model)
{
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line)) return false;
    std::istringstream header(line);
    if (!(header >> model.epoch)) return false;
    std::vector<double> gh(1), dgh(1);
    int expectN = 1, expectM = 0;
    while (std::getline(in, line)) {
        if (line.rfind("9999", 0) == 0) break;
        std::istringstream row(line);
        int n, m;
        double g, h, gd, hd;
        if (!(row >> n >> m >> g >> h >> gd >> hd)) return false;
        if (n != expectN || m != expectM) return false;
        gh.push_back(g);
        dgh.push_back(gd);
        if (m > 0) {
            gh.push_back(h);
            dgh.push_back(hd);
        }
        model.nmax = n;
        if (++expectM > expectN) {
            ++expectN;
            expectM = 0;
        }
    }
    if (model.nmax < 1 || expectM != 0 || int(gh.size()) != CoefficientCount(model.nmax) + 1) return false;
    model.gh = std::move(gh);
    model.dgh = std::move(dgh);
    return true;
}

const std::vector<Model>& Models()
{
    static const std::vector<Model> models = [] {
        std::vector<Model> list;
        for (const auto& embedded : EmbeddedMagneticModels()) {
            Model m;
            if (ParseModel(embedded.text, m)) list.push_back(std::move(m));
        }
        return list;
    }();
    return models;
}

// The model whose five years hold the date; the newest also for five years past them.
const Model* ModelFor(double decimalYear)
{
    const auto& models = Models();
    if (models.empty() || !(decimalYear >= models.front().epoch)) return nullptr;
    for (std::size_t i = 0; i < models.size(); ++i) {
        const Model& m = models[i];
        const bool newest = i + 1 == models.size();
        if (!newest && decimalYear >= models[i + 1].epoch) continue;
        const double end = m.epoch + kModelYears + (newest ? kExtrapolationYears : 0);
        if (decimalYear > end || (!newest && decimalYear >= m.epoch + kModelYears)) return nullptr;
        return &m;
    }
    return nullptr;
}

// Spherical-harmonic synthesis of the main field at a geodetic position (degrees, km),
// from Schmidt semi-normalised coefficients, by the recursions of the classic
// field-synthesis routine; x north, y east, z down in nT.
void Synthesise(const std::vector<double>& gh, int nmax, double lat, double lon, double altKm, double& outX,
                double& outY, double& outZ)
{
    // WGS 84 axes squared (km^2), the ellipsoid the World Magnetic Model is defined on.
    constexpr double a = 6378.137, b = 6356.7523142, a2 = a * a, b2 = b * b;
    constexpr double re = 6371.2;  // reference radius, km
    const int npq = nmax * (nmax + 3) / 2;
    std::vector<double> p(npq + 1), q(npq + 1), sl(nmax + 1), cl(nmax + 1);

    double slat = std::sin(lat * kMagneticVariationDegToRad);
    double cosLat = lat;
    if (90.0 - lat < 0.001)
        cosLat = 89.999;
    else if (90.0 + lat < 0.001)
        cosLat = -89.999;
    double clat = std::cos(cosLat * kMagneticVariationDegToRad);
    sl[1] = std::sin(lon * kMagneticVariationDegToRad);
    cl[1] = std::cos(lon * kMagneticVariationDegToRad);

    // Geodetic to geocentric.
    const double aa = a2 * clat * clat, bb = b2 * slat * slat, cc = aa + bb, dd = std::sqrt(cc);
    const double r = std::sqrt(altKm * (altKm + 2.0 * dd) + (a2 * aa + b2 * bb) / cc);
    const double cd = (altKm + dd) / r;
    const double sd = (a2 - b2) / dd * slat * clat / r;
    const double s0 = slat;
    slat = slat * cd - clat * sd;
    clat = clat * cd + s0 * sd;
    const double ratio = re / r;

    p[1] = 2.0 * slat;
    p[2] = 2.0 * clat;
    p[3] = 4.5 * slat * slat - 1.5;
    p[4] = 3.0 * std::sqrt(3.0) * clat * slat;
    q[1] = -clat;
    q[2] = slat;
    q[3] = -3.0 * clat * slat;
    q[4] = std::sqrt(3.0) * (slat * slat - clat * clat);

    double x = 0, y = 0, z = 0, rr = 0;
    int l = 1, n = 0, m = 1;
    for (int k = 1; k <= npq; ++k) {
        if (n < m) {
            m = 0;
            ++n;
            rr = std::pow(ratio, n + 2);
        }
        const double fn = n, fm = m;
        if (k >= 5) {
            if (m == n) {
                const double a = std::sqrt(1.0 - 0.5 / fm);
                const int j = k - n - 1;
                p[k] = (1.0 + 1.0 / fm) * a * clat * p[j];
                q[k] = a * (clat * q[j] + slat / fm * p[j]);
                sl[m] = sl[m - 1] * cl[1] + cl[m - 1] * sl[1];
                cl[m] = cl[m - 1] * cl[1] - sl[m - 1] * sl[1];
            } else {
                const double a = std::sqrt(fn * fn - fm * fm);
                const double b = std::sqrt((fn - 1.0) * (fn - 1.0) - fm * fm) / a;
                const double e = (2.0 * fn - 1.0) / a;
                const int i = k - n, j = k - 2 * n + 1;
                p[k] = (fn + 1.0) * (e * slat / fn * p[i] - b / (fn - 1.0) * p[j]);
                q[k] = e * (slat * q[i] - clat / fn * p[i]) - b * q[j];
            }
        }
        const double g = rr * gh[l];
        if (m == 0) {
            x += g * q[k];
            z -= g * p[k];
            l += 1;
        } else {
            const double hh = rr * gh[l + 1];
            const double t = g * cl[m] + hh * sl[m];
            x += t * q[k];
            z -= t * p[k];
            if (clat > 0)
                y += (g * sl[m] - hh * cl[m]) * fm * p[k] / ((fn + 1.0) * clat);
            else
                y += (g * sl[m] - hh * cl[m]) * q[k] * slat;
            l += 2;
        }
        ++m;
    }
    // Back to the geodetic frame.
    outX = x * cd + z * sd;
    outZ = z * cd - x * sd;
    outY = y;
}

// Civil date of a day count since 30 Dec 1899 (the system's date-time value).
void DateOfDayCount(double dateTime, int& day, int& month, int& year)
{
    // Days since 1970-01-01, then the proleptic Gregorian civil-from-days algorithm.
    long z = static_cast<long>(std::floor(dateTime)) - 25569 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

bool ComputeMagneticField(double decimalYear, double altitudeKm, double lat, double lon, MagneticField& field)
{
    const Model* model = ModelFor(decimalYear);
    if (!model) return false;
    const double t = decimalYear - model->epoch;
    std::vector<double> gh(model->gh.size());
    for (std::size_t i = 1; i < gh.size(); ++i) gh[i] = model->gh[i] + t * model->dgh[i];

    double x, y, z;
    Synthesise(gh, model->nmax, lat, lon, altitudeKm, x, y, z);
    field.x = x;
    field.y = y;
    field.z = z;
    field.h = std::sqrt(x * x + y * y);
    field.f = std::sqrt(field.h * field.h + z * z);
    constexpr double kThreshold = 0.0001;
    field.inclination = field.declination = 0;
    // Within a hair of a dip pole the declination is undetermined and left at 0.
    if (field.f >= kThreshold) {
        field.inclination = std::atan2(z, field.h) * kMagneticVariationRadToDeg;
        if (field.h >= kThreshold) {
            const double d = field.h + x < kThreshold ? 3.141592654 : 2.0 * std::atan2(y, field.h + x);
            field.declination = d * kMagneticVariationRadToDeg;
        }
    }
    return std::isfinite(field.declination) && std::isfinite(field.inclination);
}

double DecimalYearOf(int day, int month, int year)
{
    static constexpr int kFirstDay[12] = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const bool afterFebruary = leap && month > 2;
    const int dayNumber = kFirstDay[month - 1] + day - 1 + (afterFebruary ? 1 : 0);
    return year + dayNumber / (afterFebruary ? 366.0 : 365.0);
}

double ComputeDeclination(int day, int month, int year, double lat, double lon)
{
    if (!(lat <= 80.0 && lat >= -80.0 && lon <= 180.0 && lon >= -180.0)) return kNoMagneticVariation;
    MagneticField field;
    if (!ComputeMagneticField(DecimalYearOf(day, month, year), 0.0, lat, lon, field)) return kNoMagneticVariation;
    return field.declination;
}

double GetMagneticVariation(double lat, double lon)
{
    try {
        int day, month, year;
        DateOfDayCount(platform::GetClock().Now(), day, month, year);
        return ComputeDeclination(day, month, year, lat, lon);
    } catch (...) {
        return kNoMagneticVariation;
    }
}

}  // namespace geodesy
