// Least-squares fits and statistics of TCurveFit, and the great-circle distance.
#include "kits/num/Orv_math2.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace orv;

// The abscissas 1000 to 1080 lie far from zero; the fit must still give slope k = -0.5, intercept
// d = 3 and a residual measure q near 0.
TEST(CurveFit, LineAndParabolaRecoverExactData) {
    TCurveFit fit;
    for (int i = 0; i < 9; ++i)
        fit.EnterStatValue(1000 + i * 10.0, 3.0 - 0.5 * (1000 + i * 10.0));
    double k, d, q;
    EXPECT_TRUE(fit.CalcLinFit(k, d, q));
    EXPECT_NEAR(k, -0.5, 1e-12);
    EXPECT_NEAR(d, 3.0, 1e-9);
    EXPECT_NEAR(q, 0, 1e-9);

    // Init discards all pairs entered so far.
    fit.Init();
    EXPECT_EQ(fit.NumData(), 0);
    for (int i = 0; i < 7; ++i) {
        const double x = 10.0 + 150.0 * i;
        // Seven exact points of 12 + 0.02x - 3e-5x² at x = 10 to 910 in steps of 150 must give
        // back all three coefficients.
        fit.EnterStatValue(x, 12.0 + 0.02 * x - 3e-5 * x * x);
    }
    double c0, c1, c2;
    EXPECT_TRUE(fit.CalcParabolFit(c0, c1, c2, q));
    EXPECT_NEAR(c0, 12.0, 1e-9);
    EXPECT_NEAR(c1, 0.02, 1e-12);
    EXPECT_NEAR(c2, -3e-5, 1e-15);
}

TEST(CurveFit, DegenerateInputGivesNoNaN) {
    TCurveFit fit;
    double k = 9, d = 9, q = 9, c0 = 9, c1 = 9, c2 = 9;
    // With no data the fits return false and write 0 to their outputs instead of NaN.
    EXPECT_FALSE(fit.CalcLinFit(k, d, q)); // no pair
    EXPECT_EQ(k, 0);
    EXPECT_EQ(d, 0);
    EXPECT_FALSE(fit.CalcParabolFit(c0, c1, c2, q));
    EXPECT_EQ(c0, 0);

    // A single pair (5, 7) cannot give a slope, so the result is false with slope 0 and intercept
    // 7.
    fit.EnterStatValue(5, 7); // one pair: a constant
    EXPECT_FALSE(fit.CalcLinFit(k, d, q));
    EXPECT_EQ(k, 0);
    EXPECT_EQ(d, 7);

    // With pairs (5, 7) and (5, 9), the intercept is their mean 8; both residuals are ±1, and q
    // comes out as 1.
    fit.EnterStatValue(5, 9); // equal abscissas: the mean
    EXPECT_FALSE(fit.CalcLinFit(k, d, q));
    EXPECT_EQ(d, 8);
    EXPECT_EQ(q, 1);

    // The points (0, 1) and twice (2, 5) fix only a line, y = 1 + 2x, so the parabola fit returns
    // false with c2 = 0.
    fit.Init(); // two distinct abscissas: a parabola falls back to the line
    fit.EnterStatValue(0, 1);
    fit.EnterStatValue(2, 5);
    fit.EnterStatValue(2, 5);
    EXPECT_FALSE(fit.CalcParabolFit(c0, c1, c2, q));
    EXPECT_NEAR(c0, 1, 1e-12);
    EXPECT_NEAR(c1, 2, 1e-12);
    EXPECT_EQ(c2, 0);
}

TEST(CurveFit, StatisticsInTheirOrder) {
    TCurveFit fit;
    // y - x: 1, -1, 3, -3 -> RMS sqrt(5), max 3.
    fit.EnterStatValue(0, 1);
    fit.EnterStatValue(2, 1);
    fit.EnterStatValue(4, 7);
    fit.EnterStatValue(6, 3);
    int n;
    double mx, my, sx, sy, r, rms, mx2;
    // Deviations of x from 3 are -3, -1, 1, 3, whose squares sum to 20. For y they are -2, -2, 4,
    // 0, summing to 24 squared. The products sum to 12, so sx = √(20/3), sy = √(24/3), r = 12 /
    // √(20·24), and mx2 is the largest |y - x| = 3.
    fit.CalcStatistics(n, mx, my, sx, sy, r, rms, mx2);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(mx, 3);
    EXPECT_EQ(my, 3);
    EXPECT_NEAR(sx, std::sqrt(20.0 / 3), 1e-12);
    EXPECT_NEAR(sy, std::sqrt(24.0 / 3), 1e-12);
    EXPECT_NEAR(r, 12.0 / std::sqrt(20.0 * 24.0), 1e-12);
    EXPECT_NEAR(rms, std::sqrt(5.0), 1e-12);
    EXPECT_EQ(mx2, 3);

    TCurveFit empty;
    // An empty fit reports count 0 and rms 0, and its correlation is a number, not NaN.
    empty.CalcStatistics(n, mx, my, sx, sy, r, rms, mx2);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(rms, 0);
    EXPECT_FALSE(std::isnan(r));
}

TEST(GreatCircle, KnownDistances) {
    const double r = 6378000.0;
    // The arguments are radius, then latitude and longitude of each point: a quarter of the
    // equator gives r·π/2, and pole to pole gives r·π.
    EXPECT_NEAR(SphereGreatCircleDist(r, 0, 0, 0, 90), r * M_PI / 2, 1e-6);
    EXPECT_NEAR(SphereGreatCircleDist(r, 90, 0, -90, 0), r * M_PI, 1e-6);
    EXPECT_NEAR(SphereGreatCircleDist(r, 10, 20, 10, 20), 0, 1e-9);
    // 179.5 and -179.5 lie 1 degree apart across the 180° meridian, so the distance is r·π/180.
    EXPECT_NEAR(SphereGreatCircleDist(r, 0, 179.5, 0, -179.5), r * M_PI / 180, 1e-6);
    EXPECT_NEAR(SphereGreatCircleDist(r, 0, 0, 0, 180), r * M_PI, 1e-6); // antipodes
}
