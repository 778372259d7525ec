// Geodetic basics: reference ellipsoids and their derived parameters, the hemisphere type and the
// unit's exception class.
//
// The catalogue stores each ellipsoid's semi-major axis a and semi-minor axis b in metres, never the
// flattening; every derived figure is computed from a and b, so the reciprocal flattening of a
// catalogue entry is whatever 1/(1 - b/a) gives in double precision (298.257223560493 for WGS 84).
// A reciprocal flattening of 0 stands for a sphere throughout: the functions return 0 where the
// formula would give infinity, and accept 0 as input in that sense. Comparisons are exact: -0.0
// counts as 0, a tiny negative value is negative.
#pragma once

#include "kits/core/Orv_orvbase.h"

#include <array>
#include <cstdint>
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

} // namespace orv
