// Numerics kit: great-circle distance, and least-squares fits and statistics of (x, y) pairs.
#pragma once

#include <vector>

namespace orv {

// Great-circle distance on a sphere of the given radius (the result is in the radius's unit);
// latitudes and longitudes in degrees. Haversine form, accurate for short and long distances.
double SphereGreatCircleDist(double Radius, double Lat1, double Long1, double Lat2, double Long2);

// Collects (x, y) pairs and fits lines and parabolas to them by least squares.
//
// The fits never return NaN: with no pair every coefficient is 0; when the abscissas cannot
// determine a coefficient (one pair, or all x equal) the fit falls back to the highest degree the
// pairs support (a parabola to a line, a line to the mean of y), leaves the rest 0 and returns
// false. Quality is the root-mean-square residual of the fit.
class TCurveFit {
public:
    // Empties the collector.
    void Init() { FX.clear(), FY.clear(); }
    void EnterStatValue(double X, double Y);
    int NumData() const { return static_cast<int>(FX.size()); }

    // y = K*x + D.
    bool CalcLinFit(double& K, double& D, double& Quality) const;
    // y = C0 + C1*x + C2*x^2.
    bool CalcParabolFit(double& C0, double& C1, double& C2, double& Quality) const;

    // The count N and, in this order: mean of x, mean of y, standard deviation of x, standard
    // deviation of y (both with N - 1 in the denominator; 0 below two pairs), the correlation of x
    // and y (0 when either deviation is 0), the root-mean-square of y - x, and the largest |y - x|.
    // With no pair every value is 0.
    void CalcStatistics(int& N, double& MeanX, double& MeanY, double& StdDevX, double& StdDevY,
                        double& Correlation, double& RmsDiff, double& MaxAbsDiff) const;

private:
    std::vector<double> FX, FY;
};

} // namespace orv
