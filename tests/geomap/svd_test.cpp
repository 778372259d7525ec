// The singular value decomposition and the least-squares solver of the calibration fits.
#include "geomap/Svd.h"

#include "kits/core/Orv_orvbase.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace orv;

namespace {
TMatrix MatrixOf(int Rows, int Cols, std::initializer_list<double> RowMajor) {
    TMatrix m(Cols, Rows);
    auto it = RowMajor.begin();
    for (int r = 1; r <= Rows; ++r)
        for (int c = 1; c <= Cols; ++c)
            m.SetVal(c, r, *it++);
    return m;
}

// Restores the progress globals after a test that sets them.
struct TProgressGuard {
    ~TProgressGuard() {
        AbortMathProc = false;
        MathFeedBackProc = nullptr;
    }
};
} // namespace

TEST(Svd, KnownSingularValuesAndReconstruction) {
    // [[1,1],[0,1]] has singular values (sqrt(5) +- 1) / 2; a zero row makes it tall.
    const TMatrix a = MatrixOf(3, 2, {1, 1, 0, 1, 0, 0});
    TMatrix u = a, v;
    std::vector<double> w;
    ASSERT_TRUE(SingularValueDecomp(u, w, v));
    std::vector<double> sorted = w;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NEAR(sorted[0], (std::sqrt(5.0) - 1) / 2, 1e-15);
    EXPECT_NEAR(sorted[1], (std::sqrt(5.0) + 1) / 2, 1e-15);

    // A tall, full matrix: U diag(w) V^T gives A back, V is orthonormal, w are not negative.
    const TMatrix b = MatrixOf(5, 3, {2, -1, 0.5, 0, 3, 1, 4, 1, -2, 1, 1, 1, -3, 0.25, 7});
    u = b;
    ASSERT_TRUE(SingularValueDecomp(u, w, v));
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 3; ++c) {
            double s = 0;
            for (int k = 1; k <= 3; ++k)
                s += u.GetVal(k, r) * w[static_cast<size_t>(k - 1)] * v.GetVal(k, c);
            EXPECT_NEAR(s, b.GetVal(c, r), 1e-12);
        }
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GE(w[static_cast<size_t>(i - 1)], 0);
        for (int j = 1; j <= 3; ++j) {
            double s = 0;
            for (int k = 1; k <= 3; ++k)
                s += v.GetVal(i, k) * v.GetVal(j, k);
            EXPECT_NEAR(s, i == j ? 1 : 0, 1e-13);
        }
    }
}

TEST(Svd, LeastSquaresOnATallConsistentSystem) {
    // y = 1 + 2x - 0.5z over six rows.
    TMatrix a(3, 6);
    std::vector<double> y;
    const double xs[] = {0, 1, 2, 3, 4, 5}, zs[] = {1, -1, 4, 2, 0, 3};
    for (int r = 0; r < 6; ++r) {
        a.SetVal(1, r + 1, 1);
        a.SetVal(2, r + 1, xs[r]);
        a.SetVal(3, r + 1, zs[r]);
        y.push_back(1 + 2 * xs[r] - 0.5 * zs[r]);
    }
    std::vector<double> c;
    ASSERT_TRUE(SvdLeastSquares(a, y, c));
    EXPECT_NEAR(c[0], 1, 1e-13);
    EXPECT_NEAR(c[1], 2, 1e-13);
    EXPECT_NEAR(c[2], -0.5, 1e-13);
}

TEST(Svd, RankDeficientGivesTheMinimumNormSolution) {
    // The last two columns are equal: y = 1 + 2x has the minimum-norm solution (1, 1, 1).
    TMatrix a(3, 4);
    std::vector<double> y;
    for (int r = 1; r <= 4; ++r) {
        a.SetVal(1, r, 1);
        a.SetVal(2, r, r);
        a.SetVal(3, r, r);
        y.push_back(1 + 2.0 * r);
    }
    std::vector<double> c;
    ASSERT_TRUE(SvdLeastSquares(a, y, c));
    EXPECT_NEAR(c[0], 1, 1e-12);
    EXPECT_NEAR(c[1], 1, 1e-12);
    EXPECT_NEAR(c[2], 1, 1e-12);
}

TEST(Svd, RefusesWideMatrices) {
    TMatrix a(3, 2);
    std::vector<double> c;
    EXPECT_FALSE(SvdLeastSquares(a, {1, 2}, c));
}

TEST(Svd, ReportsProgressPerColumnAndPhaseAndStopsOnAbort) {
    TProgressGuard guard;
    std::vector<double> seen;
    MathFeedBackProc = [&](double Count) { seen.push_back(Count); };
    const double before = ProcStat;
    TMatrix a = MatrixOf(4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10, 1, 0, 1});
    std::vector<double> c;
    ASSERT_TRUE(SvdLeastSquares(a, {1, 2, 3, 4}, c));
    EXPECT_EQ(ProcStat - before, 12); // four phases, one step per column
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen.back(), ProcStat);

    // Abort from the feedback on the fifth step: the solver stops at once and fails.
    seen.clear();
    MathFeedBackProc = [&](double Count) {
        seen.push_back(Count);
        if (seen.size() == 5)
            AbortMathProc = true;
    };
    a = MatrixOf(4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10, 1, 0, 1});
    EXPECT_FALSE(SvdLeastSquares(a, {1, 2, 3, 4}, c));
    EXPECT_EQ(seen.size(), 5u);
}
