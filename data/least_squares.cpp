// Polynomial calibration fits and their evaluation.
#include "data/least_squares.h"

#include "data/map_calibration.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

namespace data {

namespace {

// One linear system of T unknowns with two right-hand sides.
struct LinearSystem {
    // Both setups and the solver take their bounds from size, which also sets the length of m, r1
    // and r2.
    int size;
    std::vector<double> m;  // row-major size x size
    std::vector<double> r1, r2;
    // Everything starts at 0 because SetUpNormalEquations adds each point's share to what is
    // already there.
    explicit LinearSystem(int t) : size(t), m(std::size_t(t) * t, 0.0), r1(t, 0.0), r2(t, 0.0) {}
    double& at(int row, int col) { return m[std::size_t(row) * size + col]; }
};

// Writes one equation per point with weight above 0, so the solution passes through the points
// themselves. The number of such points must equal the number of terms; more or fewer gives
// FitEquationMismatch.
int SetUpExactSystem(const CalFitPoints& p, LinearSystem& s)
{
    int row = 0;
    for (int i = 0; i < p.count; ++i) {
        if (p.weight[i] <= 0) continue;
        // Tested before the row is written, since a row equal to size would lie past the end of
        // the matrix.
        if (row >= s.size) return FitEquationMismatch;
        for (int k = 0; k < s.size; ++k) s.at(row, k) = PolynomialTerm(k + 1, p.x[i], p.y[i]);
        s.r1[row] = p.u[i];
        s.r2[row] = p.v[i];
        ++row;
    }
    return row == s.size ? FitOk : FitEquationMismatch;
}

// Builds the least-squares system: entry (k, l) is the sum over the points of term k times term l,
// and the right-hand sides sum term k times u and term k times v.
void SetUpNormalEquations(const CalFitPoints& p, LinearSystem& s)
{
    // Ten is the term count of order 3, the highest order FitPolynomialOneWay lets through.
    double terms[10];
    for (int i = 0; i < p.count; ++i) {
        if (p.weight[i] <= 0) continue;
        for (int k = 0; k < s.size; ++k) terms[k] = PolynomialTerm(k + 1, p.x[i], p.y[i]);
        for (int k = 0; k < s.size; ++k) {
            // The matrix is symmetric, so only the entries from the diagonal rightwards are summed
            // here.
            for (int l = k; l < s.size; ++l) s.at(k, l) += terms[k] * terms[l];
            s.r1[k] += terms[k] * p.u[i];
            s.r2[k] += terms[k] * p.v[i];
        }
    }
    // The elimination reads whole rows and columns, so the lower triangle has to be filled in
    // before solving.
    for (int k = 0; k < s.size; ++k)
        for (int l = 0; l < k; ++l) s.at(k, l) = s.at(l, k);
}

// Clears each column both above and below its pivot, which leaves a diagonal matrix and needs no
// back substitution. The system is overwritten on the way; the outputs are written only once every
// pivot has been found.
int GaussJordanSolve(LinearSystem& s, PolynomialCoefficients& out1, PolynomialCoefficients& out2)
{
    const int t = s.size;
    for (int i = 0; i < t; ++i) {
        int pivotRow = i;
        // Taking the largest magnitude left in the column keeps the factors for the rows below at
        // 1 or less, which limits the growth of rounding errors.
        for (int k = i + 1; k < t; ++k)
            if (std::fabs(s.at(k, i)) > std::fabs(s.at(pivotRow, i))) pivotRow = k;
        const double pivot = s.at(pivotRow, i);
        // The pivot is the largest remaining magnitude, so a zero here means the rest of the
        // column is zero too.
        if (pivot == 0.0) return FitSingular;
        if (pivotRow != i) {
            for (int c = 0; c < t; ++c) std::swap(s.at(i, c), s.at(pivotRow, c));
            // Both right-hand sides must move with their row. The order of the unknowns does not
            // change, since columns stay in place.
            std::swap(s.r1[i], s.r1[pivotRow]);
            std::swap(s.r2[i], s.r2[pivotRow]);
        }
        for (int k = 0; k < t; ++k) {
            if (k == i) continue;
            const double f = s.at(k, i) / pivot;
            if (f == 0.0) continue;
            // Columns left of i are already dealt with and no longer affect the result, so the
            // subtraction starts at i.
            for (int c = i; c < t; ++c) s.at(k, c) -= f * s.at(i, c);
            s.r1[k] -= f * s.r1[i];
            s.r2[k] -= f * s.r2[i];
        }
    }
    // Terms above the fitted order must read as 0: an order 1 fit sets indexes 0 to 2 and leaves 3
    // to 9 at 0.
    out1.fill(0.0);
    out2.fill(0.0);
    for (int i = 0; i < t; ++i) {
        out1[i] = s.r1[i] / s.at(i, i);
        out2[i] = s.r2[i] / s.at(i, i);
    }
    return FitOk;
}

// Exchanges pixel and grid so that the same one-way fit yields the opposite direction. A second
// call restores the points.
void SwapRoles(CalFitPoints& p)
{
    std::swap(p.x, p.u);
    std::swap(p.y, p.v);
}

int RoundPixel(double v)
{
    // A NaN would pass through clamp, and converting it to int is undefined.
    if (std::isnan(v)) return 0;
    // Clamping comes before the cast because an out-of-range conversion is undefined. In the
    // default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(std::clamp(v, double(INT_MIN), double(INT_MAX))));
}

double Bilinear(const data::TCalPolynomial& b, double a1, double a2)
{
    return b.c[0] + b.c[1] * a1 + b.c[2] * a2 + b.c[3] * a1 * a2;
}

double Quadratic(const data::TCalPolynomial& b, double a1, double a2)
{
    return b.c[0] + b.c[1] * a1 + b.c[2] * a2 + b.c[3] * a1 * a1 + b.c[4] * a1 * a2 +
           b.c[5] * a2 * a2;
}

using Form = double (*)(const data::TCalPolynomial&, double, double);

// Pixel to grid: the reverse blocks give a first value, then two corrections move it by
// how far the forward blocks put it from the pixel, as the reverse blocks measure that:
// E <- E + rev(X0) - rev(fwd(E)). Both passes aim at the given pixel.
void RefinedPixelToGrid(Form form, int x0, int y0, const data::TCalPolynomial& eb,
                        const data::TCalPolynomial& nb, const data::TCalPolynomial& xb,
                        const data::TCalPolynomial& yb, double& e, double& n)
{
    // The first values are kept because both passes measure their correction against them.
    const double e0 = form(eb, x0, y0), n0 = form(nb, x0, y0);
    e = e0;
    n = n0;
    for (int pass = 0; pass < 2; ++pass) {
        // In one dimension, with reverse 2x and forward 0.45e, pixel 10 starts at 20. That maps to
        // 9 and back to 18, so e becomes 22; the next pass adds 0.2, giving 22.2, where the exact
        // inverse is 22.22.
        const double x1 = form(xb, e, n), y1 = form(yb, e, n);
        e += e0 - form(eb, x1, y1);
        n += n0 - form(nb, x1, y1);
    }
}

int FitCalibration(int order, int count, std::span<const int> px, std::span<const int> py,
                   std::span<const double> east, std::span<const double> north,
                   data::TCalPolynomial& eb, data::TCalPolynomial& nb,
                   data::TCalPolynomial& xb, data::TCalPolynomial& yb)
{
    CalFitPoints points;
    const std::size_t available = std::min({px.size(), py.size(), east.size(), north.size()});
    // A negative count is raised to 0 before the conversion, as it would otherwise turn into a
    // huge number and let in every available point. A count of 40 with 35 entries in the shortest
    // span uses 30 points.
    points.count = int(std::min<std::size_t>({std::size_t(std::max(count, 0)), available,
                                              std::size_t(MaxFitPoints)}));
    for (int i = 0; i < points.count; ++i) {
        points.x[i] = px[i];
        points.y[i] = py[i];
        points.u[i] = east[i];
        points.v[i] = north[i];
        // The default weight of 0 would leave the point out of the fit.
        points.weight[i] = 1;
    }
    // The fit goes into local arrays because FitPolynomialPair may fill the first two and then
    // fail on the second direction.
    PolynomialCoefficients e{}, n{}, x{}, y{};
    const int code = FitPolynomialPair(points, e, n, x, y, order);
    if (code != FitOk) return code;
    auto store = [](data::TCalPolynomial& block, const PolynomialCoefficients& c) {
        // The block's own length decides how many of the ten coefficients are copied; orders 1 and
        // 2 use no index above 5.
        std::copy_n(c.begin(), block.c.size(), block.c.begin());
    };
    store(eb, e);
    store(nb, n);
    store(xb, x);
    store(yb, y);
    return FitOk;
}

}  // namespace

// The terms are sorted by degree, so each order uses a leading run of the list: 3, 6 or 10 terms.
double PolynomialTerm(int k, double a, double b)
{
    switch (k) {
        case 1: return 1.0;
        case 2: return a;
        case 3: return b;
        case 4: return a * a;
        case 5: return a * b;
        case 6: return b * b;
        case 7: return a * a * a;
        case 8: return a * a * b;
        case 9: return a * b * b;
        case 10: return b * b * b;
        default: return 0.0;
    }
}

int FitPolynomialOneWay(const CalFitPoints& points, PolynomialCoefficients& first,
                        PolynomialCoefficients& second, int order)
{
    if (order < 1 || order > 3) return FitBadOrder;
    const int t = TermCount(order);
    int used = 0;
    for (int i = 0; i < std::min(points.count, MaxFitPoints); ++i)
        if (points.weight[i] > 0) ++used;
    if (used < t) return FitTooFewPoints;
    // A copy is needed because the input is const and its count may have to be cut to the array
    // length before the setups loop over it.
    CalFitPoints p = points;
    p.count = std::min(p.count, MaxFitPoints);
    try {
        LinearSystem s(t);
        // With as many points as terms the equations are solved directly, which avoids the
        // precision lost by forming normal equations. For order 2, six points take this path and
        // seven take the other.
        if (used == t) {
            const int code = SetUpExactSystem(p, s);
            if (code != FitOk) return code;
        } else {
            SetUpNormalEquations(p, s);
        }
        return GaussJordanSolve(s, first, second);
    } catch (const std::bad_alloc&) {
        return FitNoMemory;
    }
}

// If the second fit fails, uBlock and vBlock already hold the first fit's result, so a caller must
// check the code before using any block.
int FitPolynomialPair(CalFitPoints& points, PolynomialCoefficients& uBlock,
                      PolynomialCoefficients& vBlock, PolynomialCoefficients& xBlock,
                      PolynomialCoefficients& yBlock, int order)
{
    if (order < 1 || order > 3) return FitBadOrder;
    const int code = FitPolynomialOneWay(points, uBlock, vBlock, order);
    if (code != FitOk) return code;
    SwapRoles(points);
    const int second = FitPolynomialOneWay(points, xBlock, yBlock, order);
    // Swapped back before returning, even after a failed second fit, so the caller's points keep
    // their roles.
    SwapRoles(points);
    return second;
}

int FitLinearCalibration(int count, std::span<const int> px, std::span<const int> py,
                         std::span<const double> east, std::span<const double> north,
                         data::TCalPolynomial& eb, data::TCalPolynomial& nb,
                         data::TCalPolynomial& xb, data::TCalPolynomial& yb)
{
    // Maps of this fit are evaluated in bilinear form: a failed fit must not leave a
    // previous map's c3 in use beside its own first-order terms.
    for (data::TCalPolynomial* block : {&eb, &nb, &xb, &yb}) block->c[3] = 0.0;
    // Order 1 has three terms, so at least three points are needed.
    return FitCalibration(1, count, px, py, east, north, eb, nb, xb, yb);
}

int FitQuadraticCalibration(int count, std::span<const int> px, std::span<const int> py,
                            std::span<const double> east, std::span<const double> north,
                            data::TCalPolynomial& eb, data::TCalPolynomial& nb,
                            data::TCalPolynomial& xb, data::TCalPolynomial& yb)
{
    // Order 2 needs at least six points. Unlike the linear fit, a failure here leaves all four
    // blocks as they were.
    return FitCalibration(2, count, px, py, east, north, eb, nb, xb, yb);
}

int EvalBilinearCal(const data::TCalPolynomial& b, double zoomPercent, double e, double n)
{
    // The zoom is applied before rounding, so a rounding error is not magnified: 100.4 at 200
    // percent gives 201, not 200.
    return RoundPixel(Bilinear(b, e, n) * zoomPercent * 0.01);
}

int EvalQuadraticCal(const data::TCalPolynomial& b, double zoomPercent, double e, double n)
{
    return RoundPixel(Quadratic(b, e, n) * zoomPercent * 0.01);
}

// Both coordinates are refined although one is returned, because each correction depends on e and
// n together.
double BilinearCalPixelToGridX(int x, int y, const data::TCalPolynomial& eb,
                               const data::TCalPolynomial& nb,
                               const data::TCalPolynomial& xb,
                               const data::TCalPolynomial& yb)
{
    double e, n;
    RefinedPixelToGrid(Bilinear, x, y, eb, nb, xb, yb, e, n);
    return e;
}

double BilinearCalPixelToGridY(int x, int y, const data::TCalPolynomial& eb,
                               const data::TCalPolynomial& nb,
                               const data::TCalPolynomial& xb,
                               const data::TCalPolynomial& yb)
{
    double e, n;
    RefinedPixelToGrid(Bilinear, x, y, eb, nb, xb, yb, e, n);
    // The same refinement as for X; a caller needing both coordinates runs it twice.
    return n;
}

double QuadraticCalPixelToGridX(int x, int y, const data::TCalPolynomial& eb,
                                const data::TCalPolynomial& nb,
                                const data::TCalPolynomial& xb,
                                const data::TCalPolynomial& yb)
{
    double e, n;
    // The form must match the one the blocks were fitted for, since Bilinear would read c[3] as
    // the factor of the mixed term instead of the first square.
    RefinedPixelToGrid(Quadratic, x, y, eb, nb, xb, yb, e, n);
    return e;
}

double QuadraticCalPixelToGridY(int x, int y, const data::TCalPolynomial& eb,
                                const data::TCalPolynomial& nb,
                                const data::TCalPolynomial& xb,
                                const data::TCalPolynomial& yb)
{
    double e, n;
    RefinedPixelToGrid(Quadratic, x, y, eb, nb, xb, yb, e, n);
    return n;
}

}  // namespace data
