// Datum shifts by a seven-parameter Helmert transformation through WGS 84.
//
// The forward step applies the source datum's parameters; the step back into the target datum
// applies the target's parameters with all seven signs changed. That is not the exact inverse of
// the target's forward step: the two differ by second-order terms (scale and rotation times the
// translation, their squares times the earth's radius): millimetres for most datums, about 12 mm
// for the -20 ppm of Ordnance Survey 1936, up to 9 cm for the large rotations of row 33.
#include "geobasics/GeoBasicsInternal.h"
#include "geobasics/GeoDatumTable.h"

#include <numbers>

namespace orv {

namespace {

constexpr double kArcSecond = std::numbers::pi / 648000.0; // one arc second in radians

struct TCartesian {
    double X, Y, Z;
};

// The linearised position-vector Helmert transformation; Sign = -1 applies the negated parameters.
TCartesian ApplyHelmert(const TCartesian& P, const TGeoDatum& D, double Sign) {
    const double k = 1.0 + Sign * D.Scale * 1e-6;
    const double rx = Sign * D.RotX * kArcSecond, ry = Sign * D.RotY * kArcSecond,
                 rz = Sign * D.RotZ * kArcSecond;
    return {Sign * D.DX + k * (P.X - rz * P.Y + ry * P.Z),
            Sign * D.DY + k * (rz * P.X + P.Y - rx * P.Z),
            Sign * D.DZ + k * (-ry * P.X + rx * P.Y + P.Z)};
}

} // namespace

int32_t HelmertTransform(int32_t SourceDatum, double Latitude, double Longitude, double Height,
                         int32_t TargetDatum, double& NewLatitude, double& NewLongitude,
                         double& NewHeight) {
    const bool sourceValid = SourceDatum >= 1 && SourceDatum <= kGeoDatumCount;
    const bool targetValid = TargetDatum >= 1 && TargetDatum <= kGeoDatumCount;
    int32_t code = kHelmertOk;
    if (!sourceValid)
        code = kHelmertInvalidSource;
    if (!targetValid)
        code = kHelmertInvalidTarget;
    if (!(Latitude >= -90 && Latitude <= 90))
        code = kHelmertInvalidLatitude;
    if (!(Longitude >= -180 && Longitude <= 180))
        code = kHelmertInvalidLongitude;
    if (!sourceValid || !targetValid)
        return code;

    const TGeoDatum& source = GeoDatumData[static_cast<size_t>(SourceDatum - 1)];
    const TGeoDatum& target = GeoDatumData[static_cast<size_t>(TargetDatum - 1)];
    TCartesian p{};
    GeoToCartesian(Latitude, Longitude, Height, source.Ellipsoid, p.X, p.Y, p.Z);
    const TCartesian wgs84 = ApplyHelmert(p, source, 1.0);
    const TCartesian q = ApplyHelmert(wgs84, target, -1.0);
    CartesianToGeo(q.X, q.Y, q.Z, target.Ellipsoid, NewLatitude, NewLongitude, NewHeight);
    return code;
}

} // namespace orv
