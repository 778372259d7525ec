// orvterra ups: geographic positions to Universal Polar Stereographic easting and northing, and
// back.
#include "command.h"
#include "geo_options.h"

namespace {

using namespace orvterra;

TLineResult Convert(const TConversionOptions& Options, const TFields& Fields, TOutput& Out,
                    std::string& Message) {
    double v[2];
    // Both directions need exactly two numbers.
    if (!ReadNumberFields(Fields, 2, 2,
                          Options.Inverse ? "2 numbers (x, y)" : "2 numbers (latitude, longitude)",
                          v, Message))
        return TLineResult::Unreadable;
    if (Options.Inverse) {
        double lat = 0, lon = 0;
        // In the inverse direction the hemisphere comes only from --south.
        orv::UPSToLatLong(v[0], v[1], Options.South, Options.Ellipsoid, lat, lon);
        Out.Number(lat, Options.Precision.Degrees);
        Out.Column(lon, Options.Precision.Degrees);
        return TLineResult::Converted;
    }
    // The negated test also rejects NaN. The forward direction takes no hemisphere flag; the help
    // text says the nearer pole is used.
    if (!(v[0] >= -90 && v[0] <= 90)) {
        // The two placeholders stand in the x and y columns.
        Out.Text("* *");
        Message = LatitudeOutOfRangeMessage(v[0]);
        return TLineResult::Rejected;
    }
    double x = 0, y = 0;
    orv::LatLongToUPS(v[0], v[1], Options.Ellipsoid, x, y);
    Out.Number(x, Options.Precision.Metres);
    Out.Column(y, Options.Precision.Metres);
    return TLineResult::Converted;
}

void Setup(CLI::App& App, int& ExitCode) {
    auto* cmd = App.add_subcommand(
        "ups", "Latitude and longitude to UPS easting and northing about the nearer pole, or back");
    auto options = AddConversion(cmd, ExitCode, "LAT LON, or with --inverse X Y", Convert);
    AddDirectionFlags(cmd, *options, "Convert X Y to latitude and longitude",
                      "With --inverse: the coordinates are southern");
    AddEllipsoidOption(cmd, options->Ellipsoid);
}

} // namespace

ORVTERRA_COMMAND("ups", Setup)
