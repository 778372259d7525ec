// Conversions between map-image pixels and geographic positions under each calibration model.
//
// Sections: helpers - pixel to position - graticule interpolation - position to pixel - UTM grid
// helpers - position within the map.
#include "geomap/GeoMapCalibration.h"

#include <cmath>
#include <numbers>

namespace orv {

namespace {
constexpr double kPi = std::numbers::pi;

// Multiplies in 64 bits before converting, so 70000 × 70000 = 4.9e9 does not wrap as a 32-bit
// product would.
double PixelProduct(int32_t A, int32_t B) {
    return static_cast<double>(static_cast<int64_t>(A) * static_cast<int64_t>(B));
}

// Rounds a pixel coordinate, halves to even; false when the value is not a finite number inside
// the 32-bit range, so that a degenerate calibration never produces a wrapped pixel.
bool RoundPixel(double Value, int32_t& Pixel) {
    const double r = std::nearbyint(Value);
    // Written as a negated range test so that NaN, for which every comparison is false, is
    // rejected as well as infinities. In the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return false;
    Pixel = static_cast<int32_t>(r);
    return true;
}

// Both coordinates must round successfully; on failure neither output is changed.
bool RoundPixels(double X, double Y, int32_t& PixelX, int32_t& PixelY) {
    int32_t x, y;
    if (!RoundPixel(X, x) || !RoundPixel(Y, y))
        return false;
    PixelX = x;
    PixelY = y;
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Pixel to position
// ---------------------------------------------------------------------------------------------

namespace {
// p1 + p2 x + p3 y.
double FirstOrder(const TStaticArray<double, 1, 3>& P, int32_t X, int32_t Y) {
    return P[1] + P[2] * X + P[3] * Y;
}
// p1 + p2 x + p3 y + p4 x^2 + p5 x y + p6 y^2 with exact integer products.
double SecondOrder(const TStaticArray<double, 1, 6>& P, int32_t X, int32_t Y) {
    return P[1] + P[2] * X + P[3] * Y + P[4] * PixelProduct(X, X) + P[5] * PixelProduct(X, Y) +
           P[6] * PixelProduct(Y, Y);
}
} // namespace

// The latitude (Latitude true) or the longitude at a pixel; false where the model gives none.
bool TGeoMapCalibration::PixelToPosition(bool Latitude, int32_t X, int32_t Y, double& Value) const {
    // Row 1 of each coefficient table gives latitude and row 2 gives longitude. For cmParabolicIp,
    // latitude comes from parallels, whose curves are y over x, and longitude from meridians,
    // whose curves are x over y.
    const int row = Latitude ? 1 : 2;
    switch (CalibModel) {
    case cmParabolicIp:
        if (!(Latitude ? GraticuleToPosition(1.0, X, Y, Value)
                       : GraticuleToPosition(0.0, Y, X, Value)))
            return false;
        break;
    case cmBiquadraticPn:
        Value = SecondOrder(CalParsPLSP[row], X, Y);
        break;
    case cmConicConformal:
        if (Latitude) {
            const double dx = X - ConicPars[1], dy = Y - ConicPars[2];
            // Latitude grows linearly with the distance from the apex (ConicPars[1],
            // ConicPars[2]). Longitude grows linearly with the angle atan(dx / dy).
            Value = ConicPars[3] * std::sqrt(dx * dx + dy * dy) + ConicPars[4];
        } else {
            if (Y == ConicPars[2])
                return false; // on the apex row the angle is not defined
            Value =
                ConicPars[5] * std::atan((X - ConicPars[1]) / (Y - ConicPars[2])) + ConicPars[6];
        }
        break;
    case cmMillerCylindrical:
        // A zero scale would divide by zero in either formula.
        if (MillercylPar[row][1] == 0)
            return false;
        Value =
            Latitude
                ? (std::atan(std::exp((Y - MillercylPar[1][2]) / MillercylPar[1][1])) - kPi / 4) *
                      143.2394487827058 // 180 / (0.4 pi)
                : (X - MillercylPar[2][2]) / MillercylPar[2][1] / kPi * 180;
        break;
    case cmEquiRect:
        Value = FirstOrder(EquRectPLSP[row], X, Y);
        break;
    case cmUTM: {
        // Under UTM, the first-order tables give grid metres, with row 1 as northing and row 2 as
        // easting. These are turned into a position using the map's own zone, hemisphere and
        // ellipsoid.
        const double northing = FirstOrder(EquRectPLSP[1], X, Y);
        const double easting = FirstOrder(EquRectPLSP[2], X, Y);
        double lat, lon;
        UTMToLatLong(easting, northing, CalibData.UTMZone, CalibData.UTMSouth, CalibData.Ellipsoid,
                     lat, lon);
        Value = Latitude ? lat : lon;
        break;
    }
    default:
        return false;
    }
    // A NaN or infinite result from any model reports failure, so callers receive Valid false.
    return std::isfinite(Value);
}

// On failure the result is 0 with Valid false, so 0 alone does not show success.
double TGeoMapCalibration::CalcLatitude(int32_t X, int32_t Y, bool& Valid) const {
    double value = 0;
    Valid = PixelToPosition(true, X, Y, value);
    return Valid ? value : 0;
}

double TGeoMapCalibration::CalcLongitude(int32_t X, int32_t Y, bool& Valid) const {
    double value = 0;
    Valid = PixelToPosition(false, X, Y, value);
    return Valid ? value : 0;
}

// ---------------------------------------------------------------------------------------------
// Graticule interpolation
// ---------------------------------------------------------------------------------------------

namespace {
// Keeps the nearest and second-nearest candidates; equal distances keep the earlier row.
struct TNearestTracker {
    // Rows start at 1, so a First or Second of 0 means no candidate was offered. 1e20 stands for
    // no distance yet.
    int First = 0, Second = 0;
    double FirstDist = 1e20, SecondDist = 1e20;
    void Offer(int Row, double Dist) {
        // Example: offers (row 2, 5), (row 4, 3), (row 7, 3) end with First = 4 and Second = 7.
        // Row 7 ties row 4 and displaces only row 2.
        if (Dist < FirstDist) {
            Second = First;
            SecondDist = FirstDist;
            First = Row;
            FirstDist = Dist;
        } else if (Dist < SecondDist) {
            Second = Row;
            SecondDist = Dist;
        }
    }
};
} // namespace

// Rows of the given kind (1.0 parallels, 0.0 meridians) whose fitted curve passes nearest to the
// pixel: for parallels the curve y(x) at column Along compared with row Across, for meridians the
// curve x(y) at row Along compared with column Across.
TGeoMapCalibration::TNearestRows TGeoMapCalibration::NearestCurves(double Kind, int32_t Along,
                                                                   int32_t Across) const {
    TNearestTracker t;
    const double along2 = PixelProduct(Along, Along);
    for (int row = 1; row <= FGratMat.NrOfRows(); ++row) {
        // In FGratMat, column 1 is the kind, column 2 the line value and columns 3..5 the curve a
        // + b·t + c·t². Only rows marked fitted, stored at index row - 1, are candidates.
        if (FGratMat.GetVal(1, row) != Kind || !FGratRowFitted[static_cast<size_t>(row - 1)])
            continue;
        const double curve = FGratMat.GetVal(3, row) + FGratMat.GetVal(4, row) * Along +
                             FGratMat.GetVal(5, row) * along2;
        t.Offer(row, std::fabs(Across - curve));
    }
    return {t.First, t.Second};
}

TGeoMapCalibration::TNearestRows TGeoMapCalibration::NearestValues(double Kind,
                                                                   double Value) const {
    TNearestTracker t;
    for (int row = 1; row <= FGratMat.NrOfRows(); ++row) {
        if (FGratMat.GetVal(1, row) != Kind || !FGratRowFitted[static_cast<size_t>(row - 1)])
            continue;
        t.Offer(row, std::fabs(Value - FGratMat.GetVal(2, row)));
    }
    return {t.First, t.Second};
}

bool TGeoMapCalibration::GraticuleToPosition(double Kind, int32_t Along, int32_t Across,
                                             double& Value) const {
    const TNearestRows rows = NearestCurves(Kind, Along, Across);
    if (rows.First == 0 || rows.Second == 0)
        return false; // fewer than two fitted lines of this kind: the table is not usable
    const double along2 = PixelProduct(Along, Along);
    auto curveAt = [&](int row) {
        return FGratMat.GetVal(3, row) + FGratMat.GetVal(4, row) * Along +
               FGratMat.GetVal(5, row) * along2;
    };
    const double c1 = curveAt(rows.First), c2 = curveAt(rows.Second);
    if (c1 == c2)
        return false; // the two curves meet at this pixel
    const double v1 = FGratMat.GetVal(2, rows.First), v2 = FGratMat.GetVal(2, rows.Second);
    // Linear interpolation across the two nearest curves, which also extrapolates outside them.
    // Example: c1 = 100 with v1 = 47, c2 = 200 with v2 = 46, and Across = 150 give 46 + 1 × (−50)
    // / (−100) = 46.5.
    Value = v2 + (v1 - v2) * (Across - c2) / (c1 - c2);
    return std::isfinite(Value);
}

bool TGeoMapCalibration::GraticuleToPixel(double Lat, double Long, int32_t& X, int32_t& Y) const {
    // Fewer than four rows cannot hold two fitted lines of each kind.
    if (FGratMat.NrOfRows() < 4)
        return false;
    const TNearestRows meridians = NearestValues(0.0, Long);
    const TNearestRows parallels = NearestValues(1.0, Lat);
    if (meridians.Second == 0 || parallels.Second == 0)
        return false;
    const int a = meridians.First, b = meridians.Second;
    const int c = parallels.First, d = parallels.Second;
    const double valueA = FGratMat.GetVal(2, a), valueB = FGratMat.GetVal(2, b);
    const double valueC = FGratMat.GetVal(2, c), valueD = FGratMat.GetVal(2, d);
    if (valueA == valueB || valueC == valueD)
        return false; // two nearest lines with one value: no interpolation
    double p[3], m[3];
    for (int k = 0; k < 3; ++k) {
        const double ck = FGratMat.GetVal(3 + k, c), dk = FGratMat.GetVal(3 + k, d);
        // p becomes the parallel curve y(x) interpolated to Lat, and m the meridian curve x(y)
        // interpolated to Long. Their crossing is the pixel.
        p[k] = dk + (ck - dk) * (Lat - valueD) / (valueC - valueD);
        const double ak = FGratMat.GetVal(3 + k, a), bk = FGratMat.GetVal(3 + k, b);
        m[k] = bk + (ak - bk) * (Long - valueB) / (valueA - valueB);
    }
    // Intersection by fixed-point iteration: 15 rounds, no convergence test.
    double xp = 500, yp = 0;
    bool diverged = false;
    for (int round = 0; round < 15; ++round) {
        yp = p[0] + p[1] * xp + p[2] * xp * xp;
        xp = m[0] + m[1] * yp + m[2] * yp * yp;
        // Divergence is declared only when both coordinates pass 50000. Rounding still runs
        // afterwards, so X and Y can hold the last iterate even when the call returns false.
        if (std::fabs(xp) > 50000 && std::fabs(yp) > 50000) {
            diverged = true;
            break;
        }
    }
    if (!RoundPixels(xp, yp, X, Y))
        return false;
    return !diverged;
}

// ---------------------------------------------------------------------------------------------
// Position to pixel
// ---------------------------------------------------------------------------------------------

bool TGeoMapCalibration::CalcPixelCoords(double Lat, double Long, int32_t& X, int32_t& Y) const {
    const double phi = Lat, lambda = Long;
    switch (CalibModel) {
    case cmParabolicIp:
        return GraticuleToPixel(phi, lambda, X, Y);
    case cmBiquadraticPn: {
        const auto& s1 = CalParsSPPL[1];
        const auto& s2 = CalParsSPPL[2];
        // The SPPL tables map a position to a pixel: s1 gives X and s2 gives Y, from the terms φ,
        // λ, φ², λφ and λ².
        return RoundPixels(s1[1] + s1[2] * phi + s1[3] * lambda + s1[4] * phi * phi +
                               s1[5] * lambda * phi + s1[6] * lambda * lambda,
                           s2[1] + s2[2] * phi + s2[3] * lambda + s2[4] * phi * phi +
                               s2[5] * lambda * phi + s2[6] * lambda * lambda,
                           X, Y);
    }
    case cmConicConformal: {
        if (ConicPars[3] == 0 || ConicPars[5] == 0) {
            X = Y = 0;
            return true;
        }
        // This inverts the pixel formulas: t is dx / dy, and r is the distance from the apex. r /
        // sqrt(t² + 1) is therefore |dy|, and its sign is chosen by the hemisphere. Example: t = 0
        // places x in the apex column ConicPars[1].
        const double t = std::tan((lambda - ConicPars[6]) / ConicPars[5]);
        const double r = (phi - ConicPars[4]) / ConicPars[3];
        const double offset = r / std::sqrt(t * t + 1);
        int32_t y;
        if (!RoundPixel(phi < 0 ? ConicPars[2] - offset : ConicPars[2] + offset, y))
            return false;
        int32_t x;
        // X is derived from the rounded Y, so the pair lies on the ray through the apex as closely
        // as whole pixels allow.
        if (!RoundPixel(ConicPars[1] + (y - ConicPars[2]) * t, x))
            return false;
        X = x;
        Y = y;
        return true;
    }
    case cmMillerCylindrical:
        // This inverts the latitude formula of PixelToPosition: 0.4π, scaled per degree, plus π/4
        // inside tan, then the same scale and offset.
        return RoundPixels(MillercylPar[2][1] * (lambda / 180) * kPi + MillercylPar[2][2],
                           MillercylPar[1][1] * std::log(std::tan(phi / 180 * 1.2566370614359172 +
                                                                  0.7853981633974483)) +
                               MillercylPar[1][2],
                           X, Y);
    case cmEquiRect:
        return RoundPixels(EquRectSPPL[1][1] + EquRectSPPL[1][2] * phi + EquRectSPPL[1][3] * lambda,
                           EquRectSPPL[2][1] + EquRectSPPL[2][2] * phi + EquRectSPPL[2][3] * lambda,
                           X, Y);
    case cmUTM: {
        // The position is projected in its own zone, whatever zone the map is calibrated in.
        int32_t zone;
        double easting, northing;
        LatLongToUTM(phi, lambda, CalibData.Ellipsoid, zone, easting, northing);
        // Row 1 of EquRectSPPL gives X and row 2 gives Y, each from northing and easting.
        return RoundPixels(
            EquRectSPPL[1][1] + EquRectSPPL[1][2] * northing + EquRectSPPL[1][3] * easting,
            EquRectSPPL[2][1] + EquRectSPPL[2][2] * northing + EquRectSPPL[2][3] * easting, X, Y);
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// UTM grid helpers
// ---------------------------------------------------------------------------------------------

bool TGeoMapCalibration::CalcPixelCoordsUTM(double Northing, double Easting, int32_t& X,
                                            int32_t& Y) const {
    // The outputs are zeroed first, so a non-UTM model returns false with pixel (0, 0).
    X = Y = 0;
    if (CalibModel != cmUTM)
        return false;
    const auto& q = EquRectSPPL;
    return RoundPixels(q[1][1] + q[1][2] * Northing + q[1][3] * Easting,
                       q[2][1] + q[2][2] * Northing + q[2][3] * Easting, X, Y);
}

int32_t TGeoMapCalibration::CalcUTMyFromNorthingX(double Northing, int32_t X) const {
    const auto& q = EquRectSPPL;
    if (q[1][3] == 0)
        return 0;
    // Solves the X equation for easting at the given northing, then evaluates the Y equation
    // there. A zero coefficient or failed rounding returns 0, which looks the same as pixel row 0.
    const double easting = (X - q[1][1] - q[1][2] * Northing) / q[1][3];
    int32_t y = 0;
    return RoundPixel(q[2][1] + q[2][2] * Northing + q[2][3] * easting, y) ? y : 0;
}

int32_t TGeoMapCalibration::CalcUTMxFromEastingY(double Easting, int32_t Y) const {
    const auto& q = EquRectSPPL;
    if (q[2][2] == 0)
        return 0;
    // Mirrors CalcUTMyFromNorthingX: solves the Y equation for northing, then evaluates X.
    const double northing = (Y - q[2][1] - q[2][3] * Easting) / q[2][2];
    int32_t x = 0;
    return RoundPixel(q[1][1] + q[1][2] * northing + q[1][3] * Easting, x) ? x : 0;
}

// ---------------------------------------------------------------------------------------------
// Position within the map
// ---------------------------------------------------------------------------------------------

bool PositionInMap(double Latit, double Longit, const TCornerArray& Corners) {
    // The sign of this cross product tells on which side of the edge from B to A the point lies.
    auto side = [&](const TCoords& A, const TCoords& B) {
        return (A.Latit - B.Latit) * (B.Longit - Longit) +
               (A.Longit - B.Longit) * (Latit - B.Latit);
    };
    const TCoords& c0 = Corners[gcoTopLeft];
    const TCoords& c1 = Corners[gcoBottomLeft];
    const TCoords& c2 = Corners[gcoBottomRight];
    const TCoords& c3 = Corners[gcoTopRight];
    const double ref = side(c3, c0);
    // True only when the point lies strictly on the same side of the other three edges as of the
    // edge from top-right to top-left. A point exactly on an edge gives 0 and counts as outside.
    return side(c0, c1) * ref > 0 && side(c1, c2) * ref > 0 && side(c2, c3) * ref > 0;
}

} // namespace orv
