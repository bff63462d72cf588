// Calibration polynomial fits and their evaluation, checked against mappings worked out by
// hand.
#include "data/least_squares.h"

#include "data/map_calibration.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

namespace {

using data::TCalPolynomial;

// Grid from pixel: E = 500000 + 10x - 2y, N = 6000000 + x - 10y.
double AffineE(double x, double y) { return 500000 + 10 * x - 2 * y; }
double AffineN(double x, double y) { return 6000000 + x - 10 * y; }

struct Blocks {
    TCalPolynomial e, n, x, y;
};

int FitLinear(const std::vector<int>& px, const std::vector<int>& py, Blocks& b)
{
    std::vector<double> es, ns;
    for (std::size_t i = 0; i < px.size(); ++i) {
        es.push_back(AffineE(px[i], py[i]));
        ns.push_back(AffineN(px[i], py[i]));
    }
    return data::FitLinearCalibration(int(px.size()), px, py, es, ns, b.e, b.n, b.x, b.y);
}

TEST(FitLinearCalibration, ThreePointsExactAndMorePointsLeastSquares)
{
    for (const auto& pts : {std::vector<std::pair<int, int>>{{0, 0}, {1000, 0}, {0, 800}},
                            std::vector<std::pair<int, int>>{{0, 0}, {1000, 0}, {0, 800}, {1000, 800},
                                                             {500, 400}, {10, 790}}}) {
        std::vector<int> px, py;
        for (auto [x, y] : pts) px.push_back(x), py.push_back(y);
        Blocks b;
        ASSERT_EQ(FitLinear(px, py, b), data::FitOk);
        EXPECT_NEAR(b.e.c[0], 500000, 1e-6);
        EXPECT_NEAR(b.e.c[1], 10, 1e-9);
        EXPECT_NEAR(b.e.c[2], -2, 1e-9);
        EXPECT_EQ(b.e.c[3], 0.0);
        EXPECT_NEAR(b.n.c[1], 1, 1e-9);
        EXPECT_NEAR(b.n.c[2], -10, 1e-9);
        // Forward blocks invert the affine map: evaluate at a point's grid value.
        EXPECT_EQ(data::EvalBilinearCalX(b.x, 100, AffineE(321, 123), AffineN(321, 123)), 321);
        EXPECT_EQ(data::EvalBilinearCalY(b.y, 100, AffineE(321, 123), AffineN(321, 123)), 123);
        EXPECT_EQ(data::EvalBilinearCalX(b.x, 50, AffineE(320, 123), AffineN(320, 123)), 160);
        EXPECT_NEAR(data::BilinearCalPixelToGridX(321, 123, b.e, b.n, b.x, b.y), AffineE(321, 123), 1e-4);
        EXPECT_NEAR(data::BilinearCalPixelToGridY(321, 123, b.e, b.n, b.x, b.y), AffineN(321, 123), 1e-4);
    }
}

TEST(FitPolynomialOneWay, LeastSquaresPlaneOfFourCorners)
{
    // u = 1 only at (1,1): the best plane is -0.25 + 0.5x + 0.5y (residuals ±0.25, summing
    // to zero against 1, x and y).
    data::CalFitPoints p;
    p.count = 4;
    const double xs[] = {0, 1, 0, 1}, ys[] = {0, 0, 1, 1}, us[] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) p.x[i] = xs[i], p.y[i] = ys[i], p.u[i] = us[i], p.v[i] = 2 * us[i], p.weight[i] = 1;
    data::PolynomialCoefficients u{}, v{};
    ASSERT_EQ(data::FitPolynomialOneWay(p, u, v, 1), data::FitOk);
    EXPECT_NEAR(u[0], -0.25, 1e-12);
    EXPECT_NEAR(u[1], 0.5, 1e-12);
    EXPECT_NEAR(u[2], 0.5, 1e-12);
    EXPECT_NEAR(v[0], -0.5, 1e-12);
    // A point of weight 0 does not take part: three points left make an exact fit.
    p.weight[3] = 0;
    ASSERT_EQ(data::FitPolynomialOneWay(p, u, v, 1), data::FitOk);
    EXPECT_NEAR(u[0], 0.0, 1e-12);
    EXPECT_NEAR(u[1], 0.0, 1e-12);
}

TEST(FitPolynomialOneWay, ThirdOrderExactFromTenPoints)
{
    // u = 1 + a³ - 2ab² + b³ over ten points in general position.
    data::CalFitPoints p;
    p.count = 10;
    const double pts[10][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 1}, {1, 2}, {3, 0}, {0, 3}, {2, 3}, {3, 2}, {4, 4}};
    for (int i = 0; i < 10; ++i) {
        const double a = pts[i][0], b = pts[i][1];
        p.x[i] = a, p.y[i] = b, p.u[i] = 1 + a * a * a - 2 * a * b * b + b * b * b, p.v[i] = a, p.weight[i] = 1;
    }
    data::PolynomialCoefficients u{}, v{};
    ASSERT_EQ(data::FitPolynomialOneWay(p, u, v, 3), data::FitOk);
    const double expected[10] = {1, 0, 0, 0, 0, 0, 1, 0, -2, 1};
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(u[k], expected[k], 1e-9) << "term " << k + 1;
}

TEST(FitCalibration, FailuresReturnCodeAndKeepBlocks)
{
    // The blocks of an earlier second-order map, every coefficient set.
    const auto earlier = [] {
        Blocks b;
        for (TCalPolynomial* block : {&b.e, &b.n, &b.x, &b.y}) block->c = {7, 6, 5, 4, 3, 2};
        return b;
    };
    const auto expectBlocks = [](const Blocks& b, const std::array<double, 6>& c) {
        for (const TCalPolynomial* block : {&b.e, &b.n, &b.x, &b.y}) EXPECT_EQ(block->c, c);
    };
    // A failed first-order fit keeps the earlier blocks but clears c3 of all four, so that
    // their bilinear evaluation is first order.
    for (const auto& [px, py, code] : {std::tuple{std::vector<int>{0, 1, 2}, std::vector<int>{0, 1, 2}, data::FitSingular},
                                       std::tuple{std::vector<int>{0, 100}, std::vector<int>{0, 50}, data::FitTooFewPoints}}) {
        Blocks b = earlier();
        EXPECT_EQ(FitLinear(px, py, b), code);
        expectBlocks(b, {7, 6, 5, 0, 3, 2});
        EXPECT_EQ(data::EvalBilinearCalX(b.x, 100, 10, 20), 7 + 6 * 10 + 5 * 20);
    }
    // Five points for six second-order terms: nothing changes.
    Blocks b = earlier();
    std::vector<int> px = {0, 100, 0, 100, 50}, py = {0, 0, 100, 100, 30};
    std::vector<double> es(5, 1.0), ns(5, 2.0);
    EXPECT_EQ(data::FitQuadraticCalibration(5, px, py, es, ns, b.e, b.n, b.x, b.y), data::FitTooFewPoints);
    expectBlocks(b, {7, 6, 5, 4, 3, 2});
    data::CalFitPoints p;
    data::PolynomialCoefficients c{};
    EXPECT_EQ(data::FitPolynomialPair(p, c, c, c, c, 4), data::FitBadOrder);
}

TEST(FitQuadraticCalibration, SixPointsExact)
{
    // A gently curved map: E = 1000 + 2x + 0.001x², N = 5000 - 3y + 0.0005xy.
    auto e = [](double x) { return 1000 + 2 * x + 0.001 * x * x; };
    auto n = [](double x, double y) { return 5000 - 3 * y + 0.0005 * x * y; };
    std::vector<int> px = {0, 400, 0, 400, 200, 100}, py = {0, 0, 300, 300, 150, 250};
    std::vector<double> es, ns;
    for (int i = 0; i < 6; ++i) es.push_back(e(px[i])), ns.push_back(n(px[i], py[i]));
    Blocks b;
    ASSERT_EQ(data::FitQuadraticCalibration(6, px, py, es, ns, b.e, b.n, b.x, b.y), data::FitOk);
    const double expectedE[6] = {1000, 2, 0, 0.001, 0, 0}, expectedN[6] = {5000, 0, -3, 0, 0.0005, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(b.e.c[k], expectedE[k], 1e-9) << k;
        EXPECT_NEAR(b.n.c[k], expectedN[k], 1e-9) << k;
    }
}

TEST(PixelToGrid, RefinementAimsAtThePixelInBothPasses)
{
    // Forward x = E + 0.001E², y = N; reverse only the first-order guess E = x, N = y.
    // From pixel 100: E = 100, then 100 + 100 - (100 + 10) = 90, then 90 + 100 - 98.1 = 91.9
    // (the exact inverse is 91.608).
    TCalPolynomial eb, nb, xb, yb;
    eb.c = {0, 1, 0, 0, 0, 0};
    nb.c = {0, 0, 1, 0, 0, 0};
    xb.c = {0, 1, 0, 0.001, 0, 0};
    yb.c = {0, 0, 1, 0, 0, 0};
    EXPECT_NEAR(data::QuadraticCalPixelToGridX(100, 40, eb, nb, xb, yb), 91.9, 1e-9);
    EXPECT_NEAR(data::QuadraticCalPixelToGridY(100, 40, eb, nb, xb, yb), 40.0, 1e-9);
}

TEST(EvalCal, RoundsHalfToEven)
{
    TCalPolynomial b;
    b.c = {2.5, 0, 0, 0, 0, 0};
    EXPECT_EQ(data::EvalBilinearCalX(b, 100, 0, 0), 2);
    b.c[0] = 3.5;
    EXPECT_EQ(data::EvalQuadraticCalY(b, 100, 0, 0), 4);
    b.c = {0, 1, 0, 0, 0, 0};
    EXPECT_EQ(data::EvalBilinearCalX(b, 50, 301, 0), 150);  // 150.5
    EXPECT_EQ(data::PolynomialTerm(11, 2, 3), 0.0);
    EXPECT_EQ(data::PolynomialTerm(8, 2, 3), 12.0);
}

}  // namespace
