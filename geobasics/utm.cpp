// The UTM grid on the Transverse Mercator projection: zones and latitude bands with the Norway and
// Svalbard exceptions, and the scaled, offset grid coordinates.
//
// One deliberate deviation from the zone formula floor((longitude + 180)/6) + 1: for the largest
// doubles below 180 the sum longitude + 180 rounds up to 360 and the formula gives zone 61, which
// no central meridian belongs to; the zone is capped at 60 there.
#include "geobasics/TransverseMercatorInternal.h"

namespace orv {

using namespace geobasics_internal;

namespace {

// The band letter for each 8-degree step k = floor(latitude + 80) div 8 (0..20): C..X without I
// and O, with the last step (80..84) still X.
constexpr char kBandLetters[] = "CDEFGHJKLMNPQRSTUVWXX";
static_assert(sizeof(kBandLetters) == 21 + 1);

inline bool InsideUTMGrid(double Latitude, double Longitude) {
    return Latitude >= -80 && Latitude <= 84 && Longitude >= -180 && Longitude < 180;
}

// Zone and band of a position inside the grid. Latitude + 80 and Longitude + 180 are not negative
// there, so converting to an integer (truncation) is the floor.
inline void ZoneAndBand(double Latitude, double Longitude, int32_t& Zone, char& Band) {
    Band = kBandLetters[static_cast<int32_t>(Latitude + 80) / 8];
    Zone = static_cast<int32_t>((Longitude + 180) / 6) + 1;
    if (Zone > 60)
        Zone = 60;
    if (Band == 'V' && Longitude >= 3 && Longitude < 12)
        Zone = 32; // south-western Norway
    if (Band == 'X' && Longitude >= 0 && Longitude < 42)
        Zone = 2 * static_cast<int32_t>((Longitude + 3) / 12) + 31; // Svalbard
}

inline double CentralMeridian(int32_t Zone) {
    return Zone >= 1 && Zone <= 60 ? DegToRad(6.0 * Zone - 183.0) : 0.0;
}

} // namespace

double UTMCentralMeridian(int32_t Zone) {
    return CentralMeridian(Zone);
}

void GeoToUTMZone(double Latitude, double Longitude, int32_t& Zone, char& Band) {
    Zone = 0;
    Band = ' ';
    if (InsideUTMGrid(Latitude, Longitude))
        ZoneAndBand(Latitude, Longitude, Zone, Band);
}

std::string GeoToUTMZone(double Latitude, double Longitude) {
    int32_t zone = 0;
    char band = ' ';
    GeoToUTMZone(Latitude, Longitude, zone, band);
    if (zone == 0)
        return {};
    return std::to_string(zone) + band;
}

void LatLongToUTM(double Latitude, double Longitude, TGeoEllipsoid Ellipsoid, int32_t& Zone,
                  double& Easting, double& Northing) {
    const TTMSeries& series = TMSeries(Ellipsoid);
    char band = ' ';
    Zone = 0;
    if (InsideUTMGrid(Latitude, Longitude))
        ZoneAndBand(Latitude, Longitude, Zone, band);
    double x = 0, y = 0;
    TMForward(series, DegToRad(Latitude), DegToRad(Longitude) - CentralMeridian(Zone), x, y);
    Easting = kUTMScaleFactor * x + kUTMFalseEasting;
    Northing = kUTMScaleFactor * y;
    // Adding -0.0 changes no value (not even -0), so the north needs no branch of its own.
    Northing = Northing + (Northing < 0 ? kUTMFalseNorthing : -0.0);
}

void UTMToLatLong(double Easting, double Northing, int32_t Zone, bool Southern,
                  TGeoEllipsoid Ellipsoid, double& Latitude, double& Longitude) {
    const TTMSeries& series = TMSeries(Ellipsoid);
    const double x = (Easting - kUTMFalseEasting) / kUTMScaleFactor;
    // Subtracting 0 in the north leaves the northing exactly as it is.
    const double y = (Northing - (Southern ? kUTMFalseNorthing : 0.0)) / kUTMScaleFactor;
    double phi = 0, l = 0;
    TMInverse(series, x, y, phi, l);
    Latitude = RadToDeg(phi);
    Longitude = RadToDeg(CentralMeridian(Zone) + l);
}

} // namespace orv
