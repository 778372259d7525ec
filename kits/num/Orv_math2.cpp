// Great-circle distance and the least-squares fits of TCurveFit.
#include "kits/num/Orv_math2.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

double SphereGreatCircleDist(double Radius, double Lat1, double Long1, double Lat2, double Long2) {
    constexpr double rad = std::numbers::pi / 180.0;
    // h is the squared sine of half the central angle; example: radius 6371 from (0, 0) to (0, 90)
    // gives h = 0.5 and a distance of 2 * 6371 * pi/4, about 10007.5.
    const double dLat = (Lat2 - Lat1) * rad;
    const double dLong = (Long2 - Long1) * rad;
    const double s1 = std::sin(dLat / 2);
    const double s2 = std::sin(dLong / 2);
    double h = s1 * s1 + std::cos(Lat1 * rad) * std::cos(Lat2 * rad) * s2 * s2;
    // Rounding can push h slightly outside 0..1, where sqrt or asin would give NaN.
    h = std::clamp(h, 0.0, 1.0);
    return 2.0 * Radius * std::asin(std::sqrt(h));
}

void TCurveFit::EnterStatValue(double X, double Y) {
    // X and Y are pushed together and Init clears both, so FX[i] and FY[i] always form one pair.
    FX.push_back(X);
    FY.push_back(Y);
}

namespace {
double Mean(const std::vector<double>& V) {
    double s = 0;
    for (double v : V)
        s += v;
    // An empty vector gives 0 instead of dividing by zero.
    return V.empty() ? 0 : s / static_cast<double>(V.size());
}
} // namespace

bool TCurveFit::CalcLinFit(double& K, double& D, double& Quality) const {
    K = D = Quality = 0;
    const size_t n = FX.size();
    if (n == 0)
        return false;
    // Centred sums keep the fit accurate for abscissas far from 0.
    const double mx = Mean(FX), my = Mean(FY);
    double sxx = 0, sxy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxx += (FX[i] - mx) * (FX[i] - mx);
        sxy += (FX[i] - mx) * (FY[i] - my);
    }
    // sxx > 0 needs at least two distinct abscissas; otherwise the line falls back to K = 0 and D
    // = mean of y.
    const bool determined = n >= 2 && sxx > 0;
    if (determined) {
        // Example: (1, 1) and (2, 3) give mx 1.5, my 2, sxx 0.5 and sxy 1, so K = 2, D = -1 and
        // Quality 0.
        K = sxy / sxx;
        D = my - K * mx;
    } else {
        D = my;
    }
    double ss = 0;
    for (size_t i = 0; i < n; ++i) {
        const double r = FY[i] - (K * FX[i] + D);
        ss += r * r;
    }
    Quality = std::sqrt(ss / static_cast<double>(n));
    return determined;
}

bool TCurveFit::CalcParabolFit(double& C0, double& C1, double& C2, double& Quality) const {
    C0 = C1 = C2 = Quality = 0;
    const size_t n = FX.size();
    double k = 0, d = 0, q = 0;
    // The line fit serves as the fallback and as a gate: it fails below two distinct x, and the
    // parabola is then not tried.
    const bool lineOk = CalcLinFit(k, d, q);
    // In centred and scaled abscissas u = (x - mx) / s the normal equations are well conditioned.
    const double mx = Mean(FX);
    double s = 0;
    // s is the largest distance from the mean, so every u lies in -1..1.
    for (double x : FX)
        s = std::max(s, std::fabs(x - mx));
    bool determined = false;
    if (lineOk && n >= 3 && s > 0) {
        double a[3][4] = {};
        for (size_t i = 0; i < n; ++i) {
            const double u = (FX[i] - mx) / s;
            const double p[3] = {1, u, u * u};
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c)
                    a[r][c] += p[r] * p[c];
                a[r][3] += p[r] * FY[i];
            }
        }
        // a[0][0] adds 1 per pair, so it equals n and sets the relative pivot threshold.
        const double scale = a[0][0];
        // Gaussian elimination with partial pivoting; a pivot that vanishes relative to the
        // matrix means the abscissas cannot determine a parabola (fewer than 3 distinct values).
        determined = true;
        for (int c = 0; c < 3 && determined; ++c) {
            int pivot = c;
            for (int r = c + 1; r < 3; ++r)
                if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                    pivot = r;
            if (std::fabs(a[pivot][c]) <= 1e-12 * scale) {
                determined = false;
                break;
            }
            for (int k2 = 0; k2 < 4; ++k2)
                std::swap(a[c][k2], a[pivot][k2]);
            // Rows above the pivot are eliminated too, leaving a diagonal matrix, so each
            // coefficient is its right-hand side over its diagonal entry.
            for (int r = 0; r < 3; ++r) {
                if (r == c)
                    continue;
                const double f = a[r][c] / a[c][c];
                for (int k2 = c; k2 < 4; ++k2)
                    a[r][k2] -= f * a[c][k2];
            }
        }
        if (determined) {
            const double b0 = a[0][3] / a[0][0];
            const double b1 = a[1][3] / a[1][1];
            const double b2 = a[2][3] / a[2][2];
            // y = b0 + b1*u + b2*u^2 with u = (x - mx)/s, expanded in powers of x.
            C2 = b2 / (s * s);
            C1 = b1 / s - 2.0 * b2 * mx / (s * s);
            C0 = b0 - b1 * mx / s + b2 * mx * mx / (s * s);
        }
    }
    // Takes the line fit's coefficients, which are K = 0 and D = mean of y when that fit also
    // failed.
    if (!determined) {
        C0 = d;
        C1 = k;
        C2 = 0;
    }
    double ss = 0;
    for (size_t i = 0; i < n; ++i) {
        const double r = FY[i] - (C0 + C1 * FX[i] + C2 * FX[i] * FX[i]);
        ss += r * r;
    }
    Quality = n > 0 ? std::sqrt(ss / static_cast<double>(n)) : 0;
    return determined;
}

void TCurveFit::CalcStatistics(int& N, double& MeanX, double& MeanY, double& StdDevX,
                               double& StdDevY, double& Correlation, double& RmsDiff,
                               double& MaxAbsDiff) const {
    const size_t n = FX.size();
    N = static_cast<int>(n);
    MeanX = Mean(FX);
    MeanY = Mean(FY);
    StdDevX = StdDevY = Correlation = RmsDiff = MaxAbsDiff = 0;
    if (n == 0)
        return;
    double sxx = 0, syy = 0, sxy = 0, sdd = 0;
    for (size_t i = 0; i < n; ++i) {
        const double dx = FX[i] - MeanX, dy = FY[i] - MeanY;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
        // The y - x differences feed RmsDiff and MaxAbsDiff and need no fit.
        const double diff = FY[i] - FX[i];
        sdd += diff * diff;
        MaxAbsDiff = std::max(MaxAbsDiff, std::fabs(diff));
    }
    if (n >= 2) {
        StdDevX = std::sqrt(sxx / static_cast<double>(n - 1));
        StdDevY = std::sqrt(syy / static_cast<double>(n - 1));
    }
    // The common denominators cancel, so raw sums give the correlation; both must be positive to
    // avoid a zero divisor.
    if (sxx > 0 && syy > 0)
        Correlation = sxy / std::sqrt(sxx * syy);
    RmsDiff = std::sqrt(sdd / static_cast<double>(n));
}

} // namespace orv
