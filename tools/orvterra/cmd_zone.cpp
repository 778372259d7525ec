// orvterra zone: the UTM zone and latitude band of positions.
#include "command.h"
#include "geo_options.h"

namespace {

using namespace orvterra;

// The options are ignored because this command has no direction or ellipsoid flags.
TLineResult Convert(const TConversionOptions&, const TFields& Fields, TOutput& Out,
                    std::string& Message) {
    double lat = 0, lon = 0;
    if (!ReadLatLong(Fields, lat, lon, Message))
        return TLineResult::Unreadable;
    int32_t zone = 0;
    char band = ' ';
    orv::GeoToUTMZone(lat, lon, zone, band);
    // The zone is printed before the check, so a rejected line still shows 0, as the message says.
    // The band is then left out.
    Out.Integer(zone);
    if (zone == 0) {
        Message = OutsideUTMGridMessage(lat, lon);
        return TLineResult::Rejected;
    }
    Out.Char(band);
    return TLineResult::Converted;
}

void Setup(CLI::App& App, int& ExitCode) {
    auto* cmd = App.add_subcommand("zone", "UTM zone and latitude band of a position (32U)");
    AddConversion(cmd, ExitCode, "LAT LON", Convert);
}

} // namespace

ORVTERRA_COMMAND("zone", Setup)
