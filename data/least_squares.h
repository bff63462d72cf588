// Polynomial calibration transforms between grid coordinates (easting E, northing N) and
// map image pixels, and the least-squares fit behind them. Forms: first order
// c0 + c1*a + c2*b, bilinear adds c3*a*b, second order c0..c5 over 1, a, b, a², ab, b².
// Exact systems reproduce their points to rounding; larger sets are fitted through the
// normal equations solved by Gauss-Jordan elimination with partial pivoting.
#pragma once

#include <array>
#include <span>

namespace data {
struct TCalPolynomial;
}  // namespace data

namespace data {

// Result codes of the fits.
enum FitResult : int {
    FitOk = 1,
    FitTooFewPoints = 0,      // fewer points with weight above 0 than terms
    FitSingular = -1,         // a zero pivot: the points do not determine the polynomial
    FitNoMemory = -2,
    FitBadOrder = -3,         // order outside 1..3
    FitEquationMismatch = -4, // equations and terms differ in an exact system
};

inline constexpr int MaxFitPoints = 30;

// The fit's working set: pixel (x, y), grid (u, v) and a weight (a point takes part when
// its weight is above 0; weights do not scale the sums).
struct CalFitPoints {
    int count = 0;
    std::array<double, MaxFitPoints> x{}, y{}, u{}, v{};
    std::array<int, MaxFitPoints> weight{};
};

// Coefficients of a bivariate polynomial of order up to 3, in term order.
using PolynomialCoefficients = std::array<double, 10>;

// Term k (1..10) of 1, a, b, a², ab, b², a³, a²b, ab², b³; 0 outside.
double PolynomialTerm(int k, double a, double b);
inline constexpr int TermCount(int order) { return (order + 1) * (order + 2) / 2; }

// Two polynomials of (x, y) over the same points: u and v.
int FitPolynomialOneWay(const CalFitPoints& points, PolynomialCoefficients& first,
                        PolynomialCoefficients& second, int order);
// u, v from (x, y), then x, y from (u, v). The second fit only runs when the first succeeds.
int FitPolynomialPair(CalFitPoints& points, PolynomialCoefficients& uBlock,
                      PolynomialCoefficients& vBlock, PolynomialCoefficients& xBlock,
                      PolynomialCoefficients& yBlock, int order);

// Calibration fits from count points (at most 30 used): pixels, eastings and northings in;
// the reverse blocks (E, N from pixel) and forward blocks (pixel x, y from E, N) out. The
// result code is returned (FitOk); the blocks take the fit only when all of it succeeds.
// The first-order fit first sets c3 of all four blocks to 0, whatever the outcome, so that
// they evaluate the same in bilinear form (a fit that succeeds leaves c4 and c5 at 0 too).
int FitLinearCalibration(int count, std::span<const int> pixelX, std::span<const int> pixelY,
                         std::span<const double> easting, std::span<const double> northing,
                         data::TCalPolynomial& eastingBlock,
                         data::TCalPolynomial& northingBlock,
                         data::TCalPolynomial& pixelXBlock,
                         data::TCalPolynomial& pixelYBlock);
int FitQuadraticCalibration(int count, std::span<const int> pixelX, std::span<const int> pixelY,
                            std::span<const double> easting, std::span<const double> northing,
                            data::TCalPolynomial& eastingBlock,
                            data::TCalPolynomial& northingBlock,
                            data::TCalPolynomial& pixelXBlock,
                            data::TCalPolynomial& pixelYBlock);

// Forward evaluation: the form at (E, N) times zoomPercent/100, rounded half to even.
// A first-order fit is evaluated in bilinear form (its c3 is 0).
int EvalBilinearCal(const data::TCalPolynomial& block, double zoomPercent, double e, double n);
int EvalQuadraticCal(const data::TCalPolynomial& block, double zoomPercent, double e, double n);
// The X and Y names: the caller passes the pixel-x or pixel-y block.
inline int EvalBilinearCalX(const data::TCalPolynomial& b, double z, double e, double n)
{
    return EvalBilinearCal(b, z, e, n);
}
inline int EvalBilinearCalY(const data::TCalPolynomial& b, double z, double e, double n)
{
    return EvalBilinearCal(b, z, e, n);
}
inline int EvalQuadraticCalX(const data::TCalPolynomial& b, double z, double e, double n)
{
    return EvalQuadraticCal(b, z, e, n);
}
inline int EvalQuadraticCalY(const data::TCalPolynomial& b, double z, double e, double n)
{
    return EvalQuadraticCal(b, z, e, n);
}

// Pixel to grid through the reverse blocks, refined twice through the forward blocks, so
// that the grid position goes back to the pixel through them even where a least-squares
// fit over scattered points makes the two directions disagree (bilinear form for a
// first-order fit too). Where the reverse blocks alone miss the forward blocks' inverse
// by 13 pixels, the result lies within 0.1 pixel of it.
double BilinearCalPixelToGridX(int x, int y, const data::TCalPolynomial& eastingBlock,
                               const data::TCalPolynomial& northingBlock,
                               const data::TCalPolynomial& pixelXBlock,
                               const data::TCalPolynomial& pixelYBlock);
double BilinearCalPixelToGridY(int x, int y, const data::TCalPolynomial& eastingBlock,
                               const data::TCalPolynomial& northingBlock,
                               const data::TCalPolynomial& pixelXBlock,
                               const data::TCalPolynomial& pixelYBlock);
double QuadraticCalPixelToGridX(int x, int y, const data::TCalPolynomial& eastingBlock,
                                const data::TCalPolynomial& northingBlock,
                                const data::TCalPolynomial& pixelXBlock,
                                const data::TCalPolynomial& pixelYBlock);
double QuadraticCalPixelToGridY(int x, int y, const data::TCalPolynomial& eastingBlock,
                                const data::TCalPolynomial& northingBlock,
                                const data::TCalPolynomial& pixelXBlock,
                                const data::TCalPolynomial& pixelYBlock);

}  // namespace data
