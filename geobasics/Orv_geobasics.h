// Geodetic basics: reference ellipsoids and their derived parameters, the Transverse Mercator
// projection with the UTM grid built on it, the Universal Polar Stereographic grid, geocentric
// cartesian coordinates, datum shifts through WGS 84, and a table of countries.
//
// The catalogue stores each ellipsoid's semi-major axis a and semi-minor axis b in metres, never
// the flattening; every derived figure is computed from a and b, so the reciprocal flattening of a
// catalogue entry is whatever 1/(1 - b/a) gives in double precision (298.257223560493 for WGS 84).
// A reciprocal flattening of 0 stands for a sphere throughout: the functions return 0 where the
// formula would give infinity, and accept 0 as input in that sense. Comparisons are exact: -0.0
// counts as 0, a tiny negative value is negative.
//
// Units. Latitudes and longitudes are degrees (north and east positive) everywhere except at the
// three Transverse Mercator primitives (ArcLengthOfMeridian, LatLongToTM, TMToLatLong) and
// UTMCentralMeridian, which use radians. Grid coordinates, heights and axes are metres.
//
// Transverse Mercator. The projection is the classic series in the third flattening n = (a-b)/(a+b)
// for the meridian arc and the footpoint latitude, and in powers of the longitude difference up to
// the eighth (forward) or of x (inverse). On WGS 84 it stays within 0.02 mm of the exact projection
// inside 3 degrees of the central meridian, the width of a UTM zone; the error grows quickly beyond
// (about 1 mm at 6 degrees) and the series are undefined at the poles. The functions do not
// validate their arguments and nothing in this part raises for out-of-range values: a position
// outside the UTM grid is reported by zone 0 and a blank band.
//
// UPS is the ellipsoidal polar stereographic projection about the nearer pole (scale 0.994 at the
// pole, false easting and northing 2000000 m); its inverse refines the colatitude by at most six
// Newton steps. Datum shifts use a seven-parameter Helmert transformation (position-vector
// rotations, linearised) from the source datum to WGS 84 and back into the target datum by the
// negated parameters of the target; that reverse step is not an exact inverse, which costs
// millimetres for most datums and up to 9 cm for those with large scale and rotation parameters.
//
// Invalid ellipsoid values (outside the enumeration) raise EORVGeoBasicsError "invalid ellipsoid N"
// rather than reading outside the catalogue.
#pragma once

#include "kits/core/Orv_orvbase.h"
#include "platform/shortstring.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// Raised by the functions of this unit with a plain message (no component name).
class EORVGeoBasicsError : public EORVError {
public:
    using EORVError::EORVError;
};

// ---------------------------------------------------------------------------------------------
// Reference ellipsoids
// ---------------------------------------------------------------------------------------------

// The catalogue's ellipsoids; the ordinal indexes the three tables below and is what records store.
enum TGeoEllipsoid : uint8_t {
    gelWGS84 = 0,
    gelWGS72 = 1,
    gelWGS66 = 2,
    gelWGS60 = 3,
    gelClrk80RGS = 4,
    gelClrk66 = 5,
    gelBess41 = 6,
    gelBess41Jap = 7,
    gelBess41Nam = 8,
    gelNewInt67 = 9,
    gelInt24 = 10,
    gelEver69 = 11,
    gelEver56 = 12,
    gelEver48 = 13,
    gelEver30Ind = 14,
    gelEverPak = 15,
    gelEverest = 16,
    gelGRS80 = 17,
    gelAiry30 = 18,
    gelModifAiry = 19,
    gelFish68 = 20,
    gelFish60 = 21,
    gelModifFish60 = 22,
    gelAuNat65 = 23,
    gelKrass40 = 24,
    gelHough60 = 25,
    gelSphere = 26,
    gelIndo74 = 27,
    gelHelm06 = 28,
    gelSGS85 = 29,
    gelSAm69 = 30,
    gelATS77 = 31,
    gelAuthSph = 32,
    gelBesselMod = 33,
    gelCGCS2000 = 34,
    gelClrk58 = 35,
    gelClrk66Mich = 36,
    gelClrk80 = 37,
    gelClrk80Arc = 38,
    gelClrk80Benoit = 39,
    gelClrk80IGN = 40,
    gelClrk80intfoot = 41,
    gelClrk80SGA22 = 42,
    gelDan76 = 43,
    gelEver30 = 44,
    gelEver75 = 45,
    gelGEM10C = 46,
    gelGRS67 = 47,
    gelGRS67Mod = 48,
    gelHughes80 = 49,
    gelIAG75 = 50,
    gelInt24AuthSph = 51,
    gelOSU86F = 52,
    gelOSU91A = 53,
    gelPlessis17 = 54,
    gelPopVisSphere = 55,
    gelPZ90 = 56,
    gelStruve60 = 57,
    gelWarOffice = 58,
    gelHongKong63 = 59,
    gelNahrwan29 = 60,
};
constexpr int kGeoEllipsoidCount = 61;

enum THemisphere : uint8_t { hemiNorth = 0, hemiSouth = 1 };

// The two axes of an ellipsoid in metres; a sphere has MajorAxis == MinorAxis.
struct TGeoEllipsoidAxes {
    double MajorAxis;
    double MinorAxis;
};

// The three catalogue tables, indexed by TGeoEllipsoid: the identifier of each value as text
// ("gelWGS84", for showing and parsing), the display name, and the axes in metres. Four entries are
// spheres (gelSphere, gelAuthSph, gelInt24AuthSph, gelPopVisSphere); rows sharing values (GRS 80
// and CGCS2000, WGS 84 and GEM 10C, Australian National and South American 1969) stay separate.
// clang-format off
constexpr std::array<std::string_view, kGeoEllipsoidCount> GeoEllipsoidId = {
    "gelWGS84",
    "gelWGS72",
    "gelWGS66",
    "gelWGS60",
    "gelClrk80RGS",
    "gelClrk66",
    "gelBess41",
    "gelBess41Jap",
    "gelBess41Nam",
    "gelNewInt67",
    "gelInt24",
    "gelEver69",
    "gelEver56",
    "gelEver48",
    "gelEver30Ind",
    "gelEverPak",
    "gelEverest",
    "gelGRS80",
    "gelAiry30",
    "gelModifAiry",
    "gelFish68",
    "gelFish60",
    "gelModifFish60",
    "gelAuNat65",
    "gelKrass40",
    "gelHough60",
    "gelSphere",
    "gelIndo74",
    "gelHelm06",
    "gelSGS85",
    "gelSAm69",
    "gelATS77",
    "gelAuthSph",
    "gelBesselMod",
    "gelCGCS2000",
    "gelClrk58",
    "gelClrk66Mich",
    "gelClrk80",
    "gelClrk80Arc",
    "gelClrk80Benoit",
    "gelClrk80IGN",
    "gelClrk80intfoot",
    "gelClrk80SGA22",
    "gelDan76",
    "gelEver30",
    "gelEver75",
    "gelGEM10C",
    "gelGRS67",
    "gelGRS67Mod",
    "gelHughes80",
    "gelIAG75",
    "gelInt24AuthSph",
    "gelOSU86F",
    "gelOSU91A",
    "gelPlessis17",
    "gelPopVisSphere",
    "gelPZ90",
    "gelStruve60",
    "gelWarOffice",
    "gelHongKong63",
    "gelNahrwan29",
};

constexpr std::array<std::string_view, kGeoEllipsoidCount> GeoEllipsoidName = {
    "WGS 1984", // gelWGS84
    "WGS 1972", // gelWGS72
    "WGS 1966", // gelWGS66
    "WGS 1960", // gelWGS60
    "Clarke 1880 RGS", // gelClrk80RGS
    "Clarke 1866", // gelClrk66
    "Bessel 1841", // gelBess41
    "Bessel 1841 (Japan)", // gelBess41Jap
    "Bessel 1841 (Namibia)", // gelBess41Nam
    "New International 1967", // gelNewInt67
    "International 1924", // gelInt24
    "Everest 1969 (Malaysia)", // gelEver69
    "Everest 1956 (India)", // gelEver56
    "Everest 1948", // gelEver48
    "Everest 1830 (India 1937 adj.)", // gelEver30Ind
    "Everest (Pakistan)", // gelEverPak
    "Everest (1967 Definition)", // gelEverest
    "GRS 1980", // gelGRS80
    "Airy 1830", // gelAiry30
    "Modified Airy", // gelModifAiry
    "Fisher 1968", // gelFish68
    "Fisher 1960", // gelFish60
    "Modified Fisher 1960", // gelModifFish60
    "Australian Nat 1965", // gelAuNat65
    "Krassovsky 1940", // gelKrass40
    "Hough 1960", // gelHough60
    "Normal Sphere", // gelSphere
    "Indonesian 1974", // gelIndo74
    "Helmert 1906", // gelHelm06
    "SGS 1985", // gelSGS85
    "South American 1969", // gelSAm69
    "ATS77", // gelATS77
    "Authalic Sphere", // gelAuthSph
    "Bessel Modified", // gelBesselMod
    "CGCS2000", // gelCGCS2000
    "Clarke 1858", // gelClrk58
    "Clarke 1866 Michigan", // gelClrk66Mich
    "Clarke 1880", // gelClrk80
    "Clarke 1880 (Arc)", // gelClrk80Arc
    "Clarke 1880 (Benoit)", // gelClrk80Benoit
    "Clarke 1880 (IGN)", // gelClrk80IGN
    "Clarke 1880 (international foot)", // gelClrk80intfoot
    "Clarke 1880 (SGA 1922)", // gelClrk80SGA22
    "Danish 1876", // gelDan76
    "Everest (1830 Definition)", // gelEver30
    "Everest 1830 (1975 Definition)", // gelEver75
    "GEM 10C", // gelGEM10C
    "GRS 1967", // gelGRS67
    "GRS 1967 Modified", // gelGRS67Mod
    "Hughes 1980", // gelHughes80
    "IAG 1975", // gelIAG75
    "International 1924 Authalic Sphere", // gelInt24AuthSph
    "OSU86F", // gelOSU86F
    "OSU91A", // gelOSU91A
    "Plessis 1817", // gelPlessis17
    "Popular Visualisation Sphere", // gelPopVisSphere
    "PZ-90", // gelPZ90
    "Struve 1860", // gelStruve60
    "War Office", // gelWarOffice
    "Hong Kong 1963", // gelHongKong63
    "Nahrwan 1929", // gelNahrwan29
};

constexpr std::array<TGeoEllipsoidAxes, kGeoEllipsoidCount> GeoEllipsoidData = {
    TGeoEllipsoidAxes{6378137, 6356752.314245}, // gelWGS84
    TGeoEllipsoidAxes{6378135, 6356750.519915}, // gelWGS72
    TGeoEllipsoidAxes{6378145, 6356759.769356}, // gelWGS66
    TGeoEllipsoidAxes{6378165, 6356783.286959}, // gelWGS60
    TGeoEllipsoidAxes{6378249.145, 6356514.86955}, // gelClrk80RGS
    TGeoEllipsoidAxes{6378206.4, 6356583.8}, // gelClrk66
    TGeoEllipsoidAxes{6377397.155, 6356078.96284}, // gelBess41
    TGeoEllipsoidAxes{6377397.155, 6356078.963}, // gelBess41Jap
    TGeoEllipsoidAxes{6377483.865, 6356165.382966}, // gelBess41Nam
    TGeoEllipsoidAxes{6378157.5, 6356772.2}, // gelNewInt67
    TGeoEllipsoidAxes{6378388, 6356911.94613}, // gelInt24
    TGeoEllipsoidAxes{6377295.664, 6356094.667915}, // gelEver69
    TGeoEllipsoidAxes{6377301.243, 6356100.228368}, // gelEver56
    TGeoEllipsoidAxes{6377304.063, 6356103.039}, // gelEver48
    TGeoEllipsoidAxes{6377276.3452, 6356075.4133}, // gelEver30Ind
    TGeoEllipsoidAxes{6377309.613, 6356108.570542}, // gelEverPak
    TGeoEllipsoidAxes{6377298.556, 6356097.550301}, // gelEverest
    TGeoEllipsoidAxes{6378137, 6356752.31414}, // gelGRS80
    TGeoEllipsoidAxes{6377563.396, 6356256.91}, // gelAiry30
    TGeoEllipsoidAxes{6377340.189, 6356034.448}, // gelModifAiry
    TGeoEllipsoidAxes{6378150, 6356768.337303}, // gelFish68
    TGeoEllipsoidAxes{6378166, 6356784.283666}, // gelFish60
    TGeoEllipsoidAxes{6378155, 6356773.3205}, // gelModifFish60
    TGeoEllipsoidAxes{6378160, 6356774.719}, // gelAuNat65
    TGeoEllipsoidAxes{6378245, 6356863.0188}, // gelKrass40
    TGeoEllipsoidAxes{6378270, 6356794.343479}, // gelHough60
    TGeoEllipsoidAxes{6370997, 6370997}, // gelSphere
    TGeoEllipsoidAxes{6378160, 6356774.504086}, // gelIndo74
    TGeoEllipsoidAxes{6378200, 6356818.169628}, // gelHelm06
    TGeoEllipsoidAxes{6378136, 6356751.301569}, // gelSGS85
    TGeoEllipsoidAxes{6378160, 6356774.719}, // gelSAm69
    TGeoEllipsoidAxes{6378135, 6356750.304922}, // gelATS77
    TGeoEllipsoidAxes{6371000, 6371000}, // gelAuthSph
    TGeoEllipsoidAxes{6377492.018, 6356173.508713}, // gelBesselMod
    TGeoEllipsoidAxes{6378137, 6356752.31414}, // gelCGCS2000
    TGeoEllipsoidAxes{6378293.6452, 6356617.987671}, // gelClrk58
    TGeoEllipsoidAxes{6378450.0475, 6356826.62144}, // gelClrk66Mich
    TGeoEllipsoidAxes{6378249.1448, 6356514.966196}, // gelClrk80
    TGeoEllipsoidAxes{6378249.145, 6356514.966399}, // gelClrk80Arc
    TGeoEllipsoidAxes{6378300.789, 6356566.435}, // gelClrk80Benoit
    TGeoEllipsoidAxes{6378249.2, 6356515}, // gelClrk80IGN
    TGeoEllipsoidAxes{6378306.3696, 6356571.996}, // gelClrk80intfoot
    TGeoEllipsoidAxes{6378249.2, 6356514.996942}, // gelClrk80SGA22
    TGeoEllipsoidAxes{6377019.2567, 6355762.525844}, // gelDan76
    TGeoEllipsoidAxes{6377299.3656, 6356098.35901}, // gelEver30
    TGeoEllipsoidAxes{6377299.151, 6356098.14512}, // gelEver75
    TGeoEllipsoidAxes{6378137, 6356752.314245}, // gelGEM10C
    TGeoEllipsoidAxes{6378160, 6356774.516091}, // gelGRS67
    TGeoEllipsoidAxes{6378160, 6356774.719195}, // gelGRS67Mod
    TGeoEllipsoidAxes{6378273, 6356889.449}, // gelHughes80
    TGeoEllipsoidAxes{6378140, 6356755.288158}, // gelIAG75
    TGeoEllipsoidAxes{6371228, 6371228}, // gelInt24AuthSph
    TGeoEllipsoidAxes{6378136.2, 6356751.516927}, // gelOSU86F
    TGeoEllipsoidAxes{6378136.3, 6356751.616592}, // gelOSU91A
    TGeoEllipsoidAxes{6376523, 6355862.933256}, // gelPlessis17
    TGeoEllipsoidAxes{6378137, 6378137}, // gelPopVisSphere
    TGeoEllipsoidAxes{6378136, 6356751.361746}, // gelPZ90
    TGeoEllipsoidAxes{6378298.3, 6356657.14267}, // gelStruve60
    TGeoEllipsoidAxes{6378300, 6356751.689189}, // gelWarOffice
    TGeoEllipsoidAxes{6378235.6, 6356560.13971}, // gelHongKong63
    TGeoEllipsoidAxes{6378300.782, 6356566.42744}, // gelNahrwan29
};
// clang-format on

static_assert(GeoEllipsoidId.size() == gelNahrwan29 + 1, "one row per TGeoEllipsoid value");

// First eccentricity squared e^2 = 1 - b^2/a^2 of a catalogue entry.
double GeoEllEccSquared(TGeoEllipsoid Ellipsoid);
// e^2 of the ellipsoid with these axes (metres, in any order: the larger is the major axis).
double GeoEllEccSquared(double FirstAxis, double SecondAxis);
// e^2 = 2f - f^2 from a reciprocal flattening 1/f; 0 for 0 (a sphere). Negative input is not
// checked and gives what the formula gives.
double GeoEllEccSquared(double RecipFlat);

// Reciprocal flattening 1/(1 - b/a) of a catalogue entry; 0 for a sphere.
double RecipFlattening(TGeoEllipsoid Ellipsoid);
// Reciprocal flattening of the axes; the first is taken as the major axis (no reordering); 0 when
// a == b.
double RecipFlattening(double MajorAxis, double MinorAxis);
// Reciprocal flattening 1/(1 - sqrt(1 - e^2)) from the eccentricity squared; 0 for e^2 == 0.
// Raises EORVGeoBasicsError "invalid eccentricity" when e^2 < 0 or e^2 > 1 (or is not a number).
double RecipFlattening(double EccSquared);

// Minor axis a(1 - 1/rf) from the major axis (metres) and a reciprocal flattening; a for rf == 0.
// Raises EORVGeoBasicsError "invalid reciprocal flattening" when rf < 0.
double EllipsoidMinAxFlat(double MajorAxis, double RecipFlat);
// Minor axis a*sqrt(1 - e^2) from the major axis (metres) and the eccentricity squared.
// Raises EORVGeoBasicsError "invalid eccentricity" when e^2 < 0, and also when e^2 > 1, where the
// ellipsoid would have no real minor axis.
double EllipsoidMinAxEcc(double MajorAxis, double EccSquared);

// ---------------------------------------------------------------------------------------------
// Transverse Mercator and UTM
// ---------------------------------------------------------------------------------------------

// The UTM grid: scale on the central meridian, false easting, and the false northing added in the
// southern hemisphere (metres).
constexpr double kUTMScaleFactor = 0.9996;
constexpr double kUTMFalseEasting = 500000;
constexpr double kUTMFalseNorthing = 10000000;

// Length of the meridian arc from the equator to Latitude (radians) in metres; negative south.
double ArcLengthOfMeridian(double Latitude, TGeoEllipsoid Ellipsoid);

// Central meridian of a UTM zone in radians: (6 Zone - 183) degrees for zones 1..60 (zone 1 is
// -177, zone 60 is 177), 0 for any other zone.
double UTMCentralMeridian(int32_t Zone);

// Zone (1..60) and latitude band ('C'..'X' without 'I' and 'O') of a position in degrees. Bands are
// 8 degrees wide and include their lower bound, except X, which spans [72, 84] with 84 included.
// Zones follow the Norway (32V) and Svalbard (31X, 33X, 35X, 37X) exceptions. Outside latitudes
// -80..84 and longitudes [-180, 180), or for a NaN, Zone is 0 and Band a blank.
void GeoToUTMZone(double Latitude, double Longitude, int32_t& Zone, char& Band);
// The same as text: the zone number followed by the band ("32U", "5Q"), empty outside the grid.
std::string GeoToUTMZone(double Latitude, double Longitude);

// Projects a position (radians) onto the Transverse Mercator plane about CentralMeridian (radians)
// without scale factor or false origin: X east and Y north in metres on the ellipsoid, the origin
// at the equator on the central meridian.
void LatLongToTM(double Latitude, double Longitude, double CentralMeridian, TGeoEllipsoid Ellipsoid,
                 double& X, double& Y);
// The inverse of LatLongToTM: Latitude and Longitude in radians. The longitude is
// CentralMeridian plus the series' difference, not wrapped.
void TMToLatLong(double X, double Y, double CentralMeridian, TGeoEllipsoid Ellipsoid,
                 double& Latitude, double& Longitude);

// UTM coordinates of a position in degrees: the zone from GeoToUTMZone (the band is dropped),
// Easting = 0.9996 x + 500000 and Northing = 0.9996 y, plus 10000000 when that is negative, so the
// hemisphere follows from the sign of the scaled northing alone (the equator gets northing 0).
// Outside the grid Zone is 0 and the position is projected about central meridian 0.
void LatLongToUTM(double Latitude, double Longitude, TGeoEllipsoid Ellipsoid, int32_t& Zone,
                  double& Easting, double& Northing);
// Latitude and longitude in degrees of a UTM position; Southern removes the false northing. A zone
// outside 1..60 uses central meridian 0; the longitude is not wrapped into -180..180.
void UTMToLatLong(double Easting, double Northing, int32_t Zone, bool Southern,
                  TGeoEllipsoid Ellipsoid, double& Latitude, double& Longitude);

// ---------------------------------------------------------------------------------------------
// Universal Polar Stereographic
// ---------------------------------------------------------------------------------------------

// The UPS grid: scale at the pole and the false easting and northing (metres).
constexpr double kUPSScaleFactor = 0.994;
constexpr double kUPSFalseOrigin = 2000000;

// UPS easting X and northing Y (metres) of a position in degrees about the nearer pole: a latitude
// of 0 or more is northern. A longitude >= 180 is reduced by 360 and one < -180 raised by 360,
// once; longitude -180 (after that step) gives X = 2000000 and |longitude| = 90 gives Y = 2000000
// exactly.
void LatLongToUPS(double Latitude, double Longitude, TGeoEllipsoid Ellipsoid, double& X, double& Y);
// Latitude and longitude in degrees of a UPS position in the hemisphere that Southern names. The
// colatitude is refined by at most 6 Newton steps; the pole itself gives longitude +0.
void UPSToLatLong(double X, double Y, bool Southern, TGeoEllipsoid Ellipsoid, double& Latitude,
                  double& Longitude);

// ---------------------------------------------------------------------------------------------
// Geocentric cartesian coordinates and datum shifts
// ---------------------------------------------------------------------------------------------

// Earth-centred X, Y, Z in metres (Z to the north pole, X to latitude 0 longitude 0, Y to latitude
// 0 longitude 90 east) of a position in degrees with an ellipsoidal height in metres.
void GeoToCartesian(double Latitude, double Longitude, double Height, TGeoEllipsoid Ellipsoid,
                    double& X, double& Y, double& Z);
// The inverse by a closed formula without iteration: latitude and longitude (-180, 180] in degrees,
// height in metres. On a sphere the flattening is taken as 0. On the polar axis (X = Y = 0) the
// result is latitude +90 or -90 by the sign of Z (+90 for Z = 0), longitude 0, and the height above
// the pole.
void CartesianToGeo(double X, double Y, double Z, TGeoEllipsoid Ellipsoid, double& Latitude,
                    double& Longitude, double& Height);

// Number of datums known to HelmertTransform; they are numbered 1..kGeoDatumCount.
constexpr int32_t kGeoDatumCount = 271;

// Result codes of HelmertTransform.
constexpr int32_t kHelmertOk = 0;
constexpr int32_t kHelmertInvalidSource = -1;    // source datum outside 1..271
constexpr int32_t kHelmertInvalidTarget = -2;    // target datum outside 1..271
constexpr int32_t kHelmertInvalidLatitude = -3;  // latitude outside -90..90
constexpr int32_t kHelmertInvalidLongitude = -4; // longitude outside -180..180

// Shifts a position (degrees, ellipsoidal height in metres) from datum SourceDatum to datum
// TargetDatum through WGS 84. The checks run in the order of the codes above and a later failure
// overwrites an earlier one, so the last failing check's code is returned; the bounds themselves
// are valid. With both datum numbers valid the shift is computed even when the latitude or the
// longitude is out of range; with either number invalid the outputs are left unchanged.
int32_t HelmertTransform(int32_t SourceDatum, double Latitude, double Longitude, double Height,
                         int32_t TargetDatum, double& NewLatitude, double& NewLongitude,
                         double& NewHeight);

// ---------------------------------------------------------------------------------------------
// Countries
// ---------------------------------------------------------------------------------------------

// One country or territory: its codes (lower case), an approximate central point, and its capital
// with position and altitude. Positions are degrees, the altitude metres; Capital is empty where
// there is none.
struct TCountryData {
    TShortString<40> Name; // alternatives separated by a semicolon ("Burma;Myanmar")
    TShortString<2> Fips10;
    TShortString<2> ISO3166_2; // two-letter ISO 3166-1 code
    TShortString<3> ISO3166_3; // three-letter ISO 3166-1 code
    double CLat;
    double CLong;
    TShortString<31> Capital;
    double CapLat;
    double CapLong;
    int32_t CapAlt;
};

constexpr int kCountryCount = 231;

// The countries in alphabetical order of Name (ignoring case), numbered from 0.
extern const std::array<TCountryData, kCountryCount> CountryData;

} // namespace orv
