// Datum shifts against PROJ: for every row of the datum table, the same parameters and ellipsoid in
// a PROJ pipeline (geocentric conversion, position-vector Helmert, geodetic conversion).
#include "geobasics/GeoDatumTable.h"
#include "geobasics/GeoTestUtil.h"
#include "geobasics/Orv_geobasics.h"

#include <proj.h>

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>

using namespace orv;
using orvtest::GroundDistance;

namespace {

std::string Ellipsoid(TGeoEllipsoid E) {
    char text[96];
    std::snprintf(text, sizeof text, "+a=%.17g +b=%.17g", GeoEllipsoidData[E].MajorAxis,
                  GeoEllipsoidData[E].MinorAxis);
    return text;
}

std::string Helmert(const TGeoDatum& D) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "+proj=helmert +x=%.17g +y=%.17g +z=%.17g +s=%.17g +rx=%.17g +ry=%.17g "
                  "+rz=%.17g +convention=position_vector",
                  D.DX, D.DY, D.DZ, D.Scale, D.RotX, D.RotY, D.RotZ);
    return text;
}

class TProjPipeline {
public:
    explicit TProjPipeline(const std::string& Definition)
        : FContext(proj_context_create(), proj_context_destroy),
          FPipeline(proj_create(FContext.get(), Definition.c_str()), proj_destroy) {}
    bool Valid() const { return FPipeline != nullptr; }
    // Latitude and longitude in degrees, height in metres, through the pipeline.
    void Transform(double Lat, double Lon, double H, double& NewLat, double& NewLon,
                   double& NewH) const {
        const PJ_COORD out =
            proj_trans(FPipeline.get(), PJ_FWD, proj_coord(proj_torad(Lon), proj_torad(Lat), H, 0));
        NewLon = proj_todeg(out.lpz.lam);
        NewLat = proj_todeg(out.lpz.phi);
        NewH = out.lpz.z;
    }

private:
    std::unique_ptr<PJ_CONTEXT, decltype(&proj_context_destroy)> FContext;
    std::unique_ptr<PJ, decltype(&proj_destroy)> FPipeline;
};

const double kProbes[][3] = {{51.5, -0.12, 0},   {-33.9, 18.4, 1500}, {35.68, 139.77, 40},
                             {64.1, -21.9, -30}, {-54.8, -68.3, 200}, {10.0, 170.0, 0}};

} // namespace

// Into WGS 84 only the source row's forward step is applied, the same linearised position-vector
// transformation in both implementations. What remains is the closed-form geocentric inverse,
// itself good to 1.5 micrometres in latitude, so the two agree within 2 micrometres on the ground.
TEST(HelmertAgainstProj, EveryRowIntoWGS84) {
    double worst = 0;
    for (int number = 1; number <= kGeoDatumCount; ++number) {
        SCOPED_TRACE(number);
        const TGeoDatum& row = GeoDatumData[static_cast<size_t>(number - 1)];
        const TProjPipeline proj("+proj=pipeline +step +proj=cart " + Ellipsoid(row.Ellipsoid) +
                                 " +step " + Helmert(row) + " +step +inv +proj=cart " +
                                 Ellipsoid(gelWGS84));
        ASSERT_TRUE(proj.Valid());
        for (const auto& p : kProbes) {
            double lat = 0, lon = 0, h = 0, projLat = 0, projLon = 0, projH = 0;
            ASSERT_EQ(HelmertTransform(number, p[0], p[1], p[2], 269, lat, lon, h), 0);
            proj.Transform(p[0], p[1], p[2], projLat, projLon, projH);
            const double error = std::hypot(GroundDistance(lat, lon, projLat, projLon), h - projH);
            worst = std::max(worst, error);
            EXPECT_LT(error, 2e-6) << "at " << p[0] << ", " << p[1];
        }
    }
    RecordProperty("WorstErrorNanometres", static_cast<int>(worst * 1e9));
}

// Out of WGS 84 the library applies the target row's parameters with their signs changed, PROJ the
// exact inverse of the target's step. The two differ by second-order terms, the scale times the
// translation and the squares of scale and rotation, which reach centimetres for rows with large
// parameters (12 mm for the -20 ppm of 183, 9 cm for the rotations of tens of seconds of 33). So
// each row is held to its own second-order bound (measured errors stay below 0.85 of it) rather
// than to the micrometres above.
TEST(HelmertAgainstProj, EveryRowOutOfWGS84WithinTheSecondOrderBound) {
    constexpr double arcSecond = std::numbers::pi / 648000;
    for (int number = 1; number <= kGeoDatumCount; ++number) {
        SCOPED_TRACE(number);
        const TGeoDatum& row = GeoDatumData[static_cast<size_t>(number - 1)];
        const TProjPipeline proj("+proj=pipeline +step +proj=cart " + Ellipsoid(gelWGS84) +
                                 " +step +inv " + Helmert(row) + " +step +inv +proj=cart " +
                                 Ellipsoid(row.Ellipsoid));
        ASSERT_TRUE(proj.Valid());
        const double s = row.Scale * 1e-6;
        const double r = std::hypot(row.RotX, row.RotY, row.RotZ) * arcSecond;
        const double t = std::hypot(row.DX, row.DY, row.DZ);
        const double bound = (std::fabs(s) + r) * t + (s * s + r * r) * 6.4e6;
        for (const auto& p : kProbes) {
            double lat = 0, lon = 0, h = 0, projLat = 0, projLon = 0, projH = 0;
            ASSERT_EQ(HelmertTransform(269, p[0], p[1], p[2], number, lat, lon, h), 0);
            proj.Transform(p[0], p[1], p[2], projLat, projLon, projH);
            const double error = std::hypot(GroundDistance(lat, lon, projLat, projLon), h - projH);
            EXPECT_LT(error, 1.2 * bound + 2e-6) << "at " << p[0] << ", " << p[1];
        }
    }
}
