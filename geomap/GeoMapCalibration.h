// The calibration of a map: the records that hold it, and the engine that fits a calibration model
// to them and converts between map-image pixels and geographic positions.
//
// Pixels are map-image pixels, x to the right and y downwards from the top-left pixel; positions
// are degrees, latitude north positive, longitude east positive. Under cmUTM the calibration points
// hold a UTM northing (Latitude field) and easting (Longitude field) in metres.
//
// Models and their fits:
//   cmParabolicIp        graticule lines; one least-squares parabola per line, interpolation
//                        between the two nearest fitted lines;
//   cmBiquadraticPn      second-order polynomials both ways, least squares;
//   cmConicConformal     a grid search for the cone's apex with straight-line fits of latitude
//                        against the distance from it and of longitude against the angle about it;
//   cmMillerCylindrical  straight-line fits in Miller coordinates;
//   cmEquiRect, cmUTM    first-order polynomials both ways, least squares (cmUTM in grid metres);
//   cmUndefined          nothing; every conversion fails.
// The least-squares solver is a singular value decomposition (Golub-Reinsch); small singular values
// are zeroed, which gives the minimum-norm solution for rank-deficient input, and fits with fewer
// points than unknowns are padded with zero rows to the same effect.
//
// Deliberate choices where a formula has no answer: conversions never raise. Where a conversion
// would divide by zero (two nearest graticule curves meeting at the pixel, two nearest lines with
// the same value, a conic pixel on the apex row) or give a pixel outside the 32-bit range, it
// reports failure (valid false, result false) instead of returning NaN or infinity; the two UTM
// grid helpers return 0 then. Graticule lines with fewer than three points keep their row in the
// table (kind and value, coefficients 0) but take no part in the nearest-line searches.
#pragma once

#include "geobasics/Orv_geobasics.h"
#include "kits/num/Orv_matrix.h"
#include "platform/geometry.h"
#include "platform/staticarray.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

enum TCalibModel : uint8_t {
    cmParabolicIp = 0,
    cmBiquadraticPn = 1,
    cmConicConformal = 2,
    cmMillerCylindrical = 3,
    cmEquiRect = 4,
    cmUTM = 5,
    cmUndefined = 6,
};

enum TGratLineKind : uint8_t { gtlMeridian = 0, gtlParallel = 1 };

enum TCorners : uint8_t { gcoTopLeft = 0, gcoBottomLeft = 1, gcoBottomRight = 2, gcoTopRight = 3 };

struct TCoords {
    double Latit = 0;
    double Longit = 0;
    friend bool operator==(const TCoords&, const TCoords&) = default;
};

using TCornerArray = TStaticArray<TCoords, 0, 3>; // indexed by TCorners

// One calibration point.
struct TCalQuad {
    double Latitude = 0;  // under cmUTM the northing in metres
    double Longitude = 0; // under cmUTM the easting in metres
    int32_t MapX = 0;
    int32_t MapY = 0;
    friend bool operator==(const TCalQuad&, const TCalQuad&) = default;
};

// One graticule line with up to 10 pixels on it.
struct TCalibLine {
    TGratLineKind LineType = gtlMeridian;
    double LineValue = 0;  // longitude of a meridian, latitude of a parallel
    int32_t NumPoints = 0; // valid entries of CalPoints, 0..10
    TStaticArray<TPoint, 1, 10> CalPoints;
    friend bool operator==(const TCalibLine&, const TCalibLine&) = default;
};

constexpr int32_t kMaxCalLines = 25;
constexpr int32_t kMaxLinePoints = 10;
constexpr int32_t kMaxCalQuads = 200;

// The calibration of one map. Copies are deep; a new record is all zero (no lines, no points,
// UTMZone 0, UTMSouth false, gelWGS84, empty strings).
struct TCalibData {
    std::string MapFName; // file name of the map image
    std::string Caption;
    TCornerArray Corners;  // positions of the image corners, computed by the fit
    double Resolution = 0; // metres per pixel across the middle of the image; 0 if unknown
    int32_t NumCalLines = 0;
    TStaticArray<TCalibLine, 1, kMaxCalLines> CalLines;
    int32_t NumCalQuads = 0;
    TStaticArray<TCalQuad, 1, kMaxCalQuads> CalQuads;
    int32_t UTMZone = 0; // 1..60 under cmUTM; -1 after clearing, 0 in a new record
    bool UTMSouth = false;
    TGeoEllipsoid Ellipsoid = gelWGS84;
    friend bool operator==(const TCalibData&, const TCalibData&) = default;
};

// True when the position lies strictly inside the quadrilateral of the corners (taken as convex in
// the latitude/longitude plane, in the order top-left, bottom-left, bottom-right, top-right);
// positions on an edge are outside.
bool PositionInMap(double Latit, double Longit, const TCornerArray& Corners);

// A 1-based matrix of model parameters, P[row][column].
template <int Rows, int Columns>
using TParams = TStaticArray<TStaticArray<double, 1, Columns>, 1, Rows>;

// The fitted state of a calibration and its conversions. TGeoMap keeps one; the fits read CalibData
// and write only the parameters (CalcExtentsAndResolution writes the corners and the resolution).
class TGeoMapCalibration {
public:
    TGeoMapCalibration();

    TCalibModel CalibModel = cmUndefined;
    TCalibData CalibData;

    // Model parameters (see the header comment of each fit).
    TParams<2, 3> EquRectPLSP{};  // pixel -> position, first order: row 1 latitude, row 2 longitude
    TParams<2, 3> EquRectSPPL{};  // position -> pixel, first order: row 1 x, row 2 y
    TParams<2, 6> CalParsPLSP{};  // pixel -> position, second order
    TParams<2, 6> CalParsSPPL{};  // position -> pixel, second order
    TParams<2, 2> MillercylPar{}; // [1]: y against Miller latitude; [2]: x against longitude (rad)
    TStaticArray<double, 1, 6> ConicPars{}; // apex x0, y0; latitude on r; longitude on angle

    // The graticule table: 5 columns (kind 1.0 parallel / 0.0 meridian, value, c0, c1, c2), one row
    // per calibration line; one all-zero row when the table is not usable.
    const TMatrix& GratMat() const { return FGratMat; }

    // Fits.
    bool RecalcGratMat();
    void CalcEquiRectCalibration();
    void CalcBiquadraticCalibration();
    void CalcMillerCylCalibration();
    // MapWidth and MapHeight (the map image's size) start the apex search's bounding box.
    void CalcConicCalibration(int32_t MapWidth, int32_t MapHeight);
    void CalcExtentsAndResolution(int32_t MapWidth, int32_t MapHeight);
    // Root-mean-square difference in pixels between the stored pixels of the calibration points and
    // the pixels recomputed from their positions, in x and in y (under cmUTM through
    // CalcPixelCoordsUTM). 0 under cmParabolicIp and cmUndefined.
    void CalibQuality(double& QualX, double& QualY) const;

    // Resets the parameters of the polynomial fits and the graticule table (ClearCalibData's part).
    void ClearFitted();

    // Conversions.
    double CalcLatitude(int32_t X, int32_t Y, bool& Valid) const;
    double CalcLongitude(int32_t X, int32_t Y, bool& Valid) const;
    bool CalcPixelCoords(double Lat, double Long, int32_t& X, int32_t& Y) const;
    bool CalcPixelCoordsUTM(double Northing, double Easting, int32_t& X, int32_t& Y) const;
    int32_t CalcUTMyFromNorthingX(double Northing, int32_t X) const;
    int32_t CalcUTMxFromEastingY(double Easting, int32_t Y) const;
    bool IsPositionWithinMap(double Latit, double Longit) const {
        return PositionInMap(Latit, Longit, CalibData.Corners);
    }

private:
    struct TNearestRows {
        int First = 0, Second = 0; // 1-based table rows; 0 when not found
    };
    bool PixelToPosition(bool Latitude, int32_t X, int32_t Y, double& Value) const;
    TNearestRows NearestCurves(double Kind, int32_t Along, int32_t Across) const;
    TNearestRows NearestValues(double Kind, double Value) const;
    bool GraticuleToPosition(double Kind, int32_t Along, int32_t Across, double& Value) const;
    bool GraticuleToPixel(double Lat, double Long, int32_t& X, int32_t& Y) const;
    double EvaluateApex(double& ErrLat, double& ErrLong);

    TMatrix FGratMat;
    std::vector<bool> FGratRowFitted; // per table row: the line had three points or more
};

} // namespace orv
