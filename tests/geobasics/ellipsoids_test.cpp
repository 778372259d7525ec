// The ellipsoid catalogue and its derived parameters, compared exactly.
#include "geobasics/GeoTestUtil.h"
#include "geobasics/Orv_geobasics.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace orv;
using orvtest::MessageOf;

TEST(Ellipsoids, CatalogueRowsAndIdentifiers) {
    // The enumeration must fit in one byte, and gelNahrwan29 keeps the value 60, so 61 lies
    // outside it (see the refusal below).
    static_assert(sizeof(TGeoEllipsoid) == 1 && gelNahrwan29 == 60);
    EXPECT_EQ(GeoEllipsoidId[gelWGS84], "gelWGS84");
    EXPECT_EQ(GeoEllipsoidId[gelEver30Ind], "gelEver30Ind");
    EXPECT_EQ(GeoEllipsoidId[gelNahrwan29], "gelNahrwan29");
    EXPECT_EQ(GeoEllipsoidName[gelClrk80intfoot], "Clarke 1880 (international foot)");
    EXPECT_EQ(GeoEllipsoidName[gelPZ90], "PZ-90");
    EXPECT_EQ(GeoEllipsoidData[gelClrk66Mich].MajorAxis, 6378450.0475);
    EXPECT_EQ(GeoEllipsoidData[gelClrk66Mich].MinorAxis, 6356826.62144);
    EXPECT_EQ(GeoEllipsoidData[gelWGS84].MinorAxis, 6356752.314245);
    // Identifiers are unique and spelled like C++ identifiers of the enumeration.
    for (int i = 0; i < kGeoEllipsoidCount; ++i)
        for (int j = i + 1; j < kGeoEllipsoidCount; ++j)
            EXPECT_NE(GeoEllipsoidId[static_cast<size_t>(i)],
                      GeoEllipsoidId[static_cast<size_t>(j)]);
    // These four rows are spheres: equal axes, with both derived values reported as 0. The count
    // below shows that no other catalogue row has equal axes.
    const TGeoEllipsoid spheres[] = {gelSphere, gelAuthSph, gelInt24AuthSph, gelPopVisSphere};
    for (auto s : spheres) {
        EXPECT_EQ(GeoEllipsoidData[s].MajorAxis, GeoEllipsoidData[s].MinorAxis);
        EXPECT_EQ(RecipFlattening(s), 0);
        EXPECT_EQ(GeoEllEccSquared(s), 0);
    }
    int sphereCount = 0;
    for (const auto& axes : GeoEllipsoidData)
        sphereCount += axes.MajorAxis == axes.MinorAxis ? 1 : 0;
    EXPECT_EQ(sphereCount, 4);
}

TEST(Ellipsoids, WGS84DerivedValues) {
    const double a = 6378137, b = 6356752.314245;
    // Equality is exact, so the library must compute e² = 1 − b²/a² in this order of operations to
    // reproduce the same bits.
    EXPECT_EQ(GeoEllEccSquared(gelWGS84), 1.0 - (b * b) / (a * a));
    EXPECT_NEAR(GeoEllEccSquared(gelWGS84), 0.0066943799902, 1e-13);
    // 1/f = 1/(1 − b/a): 6378137 / (6378137 − 6356752.314245) ≈ 298.2572235605.
    EXPECT_EQ(RecipFlattening(gelWGS84), 1.0 / (1.0 - b / a));
    EXPECT_NEAR(RecipFlattening(gelWGS84), 298.257223560493, 1e-9);
    // The axes overload gives the same eccentricity whichever axis comes first. RecipFlattening
    // does not, as the negative result below shows.
    EXPECT_EQ(GeoEllEccSquared(b, a), GeoEllEccSquared(a, b));
    EXPECT_EQ(GeoEllEccSquared(a, b), GeoEllEccSquared(gelWGS84));
    const double bBack = EllipsoidMinAxFlat(a, 298.257223560493);
    // The tolerance is four machine epsilons of b, about 5.6 nanometres.
    EXPECT_NEAR(bBack, b, 4 * std::numeric_limits<double>::epsilon() * b);
}

// A zero reciprocal flattening or eccentricity denotes a sphere in every function, and the minor
// axis then equals the major one.
TEST(Ellipsoids, ZeroMeansSphere) {
    EXPECT_EQ(RecipFlattening(6371000.0, 6371000.0), 0);
    EXPECT_EQ(RecipFlattening(0.0), 0);
    EXPECT_EQ(RecipFlattening(-0.0), 0); // -0.0 counts as 0
    EXPECT_EQ(GeoEllEccSquared(0.0), 0);
    EXPECT_EQ(GeoEllEccSquared(-0.0), 0);
    EXPECT_EQ(EllipsoidMinAxFlat(6378137, 0), 6378137);
    EXPECT_EQ(EllipsoidMinAxFlat(6378137, -0.0), 6378137);
    EXPECT_EQ(EllipsoidMinAxEcc(6378137, 0), 6378137);
    EXPECT_EQ(EllipsoidMinAxEcc(6378137, -0.0), 6378137);
}

TEST(Ellipsoids, FlatteningFromEccentricityRoundTrips) {
    // The double overload of GeoEllEccSquared takes a reciprocal flattening, and RecipFlattening
    // takes an eccentricity squared, so the two calls make a round trip.
    const double e2 = GeoEllEccSquared(298.257223563);
    EXPECT_NEAR(RecipFlattening(e2), 298.257223563, 1e-6);
    // e² = 1 gives 1/f = 1, that is f = 1 and a minor axis of zero.
    EXPECT_EQ(RecipFlattening(1.0), 1.0); // a degenerate flat ellipsoid
    EXPECT_NEAR(EllipsoidMinAxEcc(6378137, GeoEllEccSquared(gelWGS84)), 6356752.314245, 1e-6);
    // The axes overload takes the first axis as the major one, without reordering.
    EXPECT_LT(RecipFlattening(6356752.314245, 6378137.0), 0);
}

TEST(Ellipsoids, InvalidArgumentsRaiseWithTheirMessages) {
    // Eccentricity squared is accepted only in 0..1. The tiniest amount beyond either end, and
    // NaN, are refused with the same message.
    EXPECT_EQ(MessageOf([] { RecipFlattening(1.0000001); }), "invalid eccentricity");
    EXPECT_EQ(MessageOf([] { RecipFlattening(-1e-300); }), "invalid eccentricity");
    EXPECT_EQ(MessageOf([] { RecipFlattening(std::nan("")); }), "invalid eccentricity");
    EXPECT_EQ(MessageOf([] { EllipsoidMinAxFlat(6378137, -1e-300); }),
              "invalid reciprocal flattening");
    EXPECT_EQ(MessageOf([] { EllipsoidMinAxEcc(6378137, -1e-300); }), "invalid eccentricity");
    EXPECT_EQ(MessageOf([] { EllipsoidMinAxEcc(6378137, 1.5); }), "invalid eccentricity");
    // A value outside the enumeration is refused rather than read outside the catalogue.
    EXPECT_EQ(MessageOf([] { RecipFlattening(static_cast<TGeoEllipsoid>(61)); }),
              "invalid ellipsoid 61");
    // The flattening overload of GeoEllEccSquared does not check its argument.
    EXPECT_EQ(GeoEllEccSquared(-1.0), 2.0 * -1.0 - 1.0);
    // The error is one of the library's exceptions.
    EXPECT_THROW(RecipFlattening(2.0), EORVError);
}
