// orvterra utm: geographic positions to UTM zone and band, easting and northing, and back.
#include "command.h"
#include "geo_options.h"

#include <cctype>

namespace {

using namespace orvterra;

// GeoToUTMZone picks the zone and band from the position, and zone 0 marks a position outside the
// grid.
TLineResult Forward(const TConversionOptions& Options, const TFields& Fields, TOutput& Out,
                    std::string& Message) {
    double lat = 0, lon = 0;
    if (!ReadLatLong(Fields, lat, lon, Message))
        return TLineResult::Unreadable;
    int32_t zone = 0;
    char band = ' ';
    orv::GeoToUTMZone(lat, lon, zone, band);
    if (zone == 0) {
        // "0 * *" has the shape of a converted line. The zone and band print as one field such as
        // "32U", followed by easting and northing.
        Out.Text("0 * *");
        Message = OutsideUTMGridMessage(lat, lon);
        return TLineResult::Rejected;
    }
    double easting = 0, northing = 0;
    // The zone found above is passed in, so the projection uses the zone the position lies in.
    orv::LatLongToUTM(lat, lon, Options.Ellipsoid, zone, easting, northing);
    Out.Integer(zone);
    Out.Char(band);
    Out.Column(easting, Options.Precision.Metres);
    Out.Column(northing, Options.Precision.Metres);
    return TLineResult::Converted;
}

// A zone as "31" or with its band letter as "31U" (any case); a band letter names the hemisphere.
bool ParseZone(std::string_view Text, int32_t& Zone, char& Band) {
    // It reads at most two leading digits. "31" yields zone 31 with no band and "31u" yields 31U.
    // "061" reads zone 6 and then fails on '1' as a band, and "0" and "61" fail the range check.
    Zone = 0;
    Band = ' ';
    size_t i = 0;
    while (i < Text.size() && i < 2 && std::isdigit(static_cast<unsigned char>(Text[i])))
        Zone = Zone * 10 + (Text[i++] - '0');
    if (i == 0 || Zone < 1 || Zone > 60)
        return false;
    if (i == Text.size())
        return true;
    Band = static_cast<char>(std::toupper(static_cast<unsigned char>(Text[i])));
    return i + 1 == Text.size() && Band >= 'C' && Band <= 'X' && Band != 'I' && Band != 'O';
}

TLineResult Inverse(const TConversionOptions& Options, const TFields& Fields, TOutput& Out,
                    std::string& Message) {
    // The line needs exactly three fields: the zone text, easting and northing.
    if (Fields.Count != 3) {
        Message = FieldCountMessage(Fields, "3 fields (zone, easting, northing)");
        return TLineResult::Unreadable;
    }
    int32_t zone = 0;
    char band = ' ';
    if (!ParseZone(Fields.Text[0], zone, band)) {
        Message = "cannot read \"" + std::string(Fields.Text[0]) +
                  "\" as a zone (1..60, optionally with its band letter C..X)";
        return TLineResult::Unreadable;
    }
    bool south = Options.South;
    if (band != ' ') {
        // Bands before N are southern, so "31M" is south and "31N" is north. A southern band sets
        // south even without --south. Without a band, --south alone decides.
        south = band < 'N';
        if (Options.South && !south) {
            Message = "zone " + std::string(Fields.Text[0]) + " is northern, but --south is given";
            return TLineResult::Unreadable;
        }
    }
    double v[2];
    // Easting and northing are read from the fields after the zone.
    if (!ReadNumbers(Fields, 1, 2, v, Message))
        return TLineResult::Unreadable;
    double lat = 0, lon = 0;
    orv::UTMToLatLong(v[0], v[1], zone, south, Options.Ellipsoid, lat, lon);
    Out.Number(lat, Options.Precision.Degrees);
    Out.Column(lon, Options.Precision.Degrees);
    return TLineResult::Converted;
}

void Setup(CLI::App& App, int& ExitCode) {
    auto* cmd = App.add_subcommand(
        "utm", "Latitude and longitude to UTM zone and band, easting and northing, or back");
    auto options = AddConversion(
        cmd, ExitCode, "LAT LON, or with --inverse ZONE EASTING NORTHING",
        [](const TConversionOptions& O, const TFields& F, TOutput& Out, std::string& M) {
            // One converter serves both directions and picks one by the --inverse flag on each
            // line.
            return O.Inverse ? Inverse(O, F, Out, M) : Forward(O, F, Out, M);
        });
    AddDirectionFlags(cmd, *options, "Convert ZONE EASTING NORTHING to latitude and longitude",
                      "With --inverse: the coordinates are southern (a band letter also says so)");
    AddEllipsoidOption(cmd, options->Ellipsoid);
}

} // namespace

ORVTERRA_COMMAND("utm", Setup)
