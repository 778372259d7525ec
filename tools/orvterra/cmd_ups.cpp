// orvterra ups: geographic positions to Universal Polar Stereographic easting and northing, and
// back.
#include "batch.h"
#include "command.h"
#include "geo_options.h"

#include "geobasics/Orv_geobasics.h"

namespace {

using namespace orvterra;

struct TOptions {
    bool Inverse = false;
    bool South = false;
    orv::TGeoEllipsoid Ellipsoid = orv::gelWGS84;
    TPrecision Precision;
    std::vector<std::string> Coordinates;
};

TLineResult Convert(const TOptions& Options, const TFields& Fields, TOutput& Out,
                    std::string& Message) {
    double v[2];
    if (!ReadNumberFields(Fields, 2, 2,
                          Options.Inverse ? "2 numbers (x, y)" : "2 numbers (latitude, longitude)",
                          v, Message))
        return TLineResult::Unreadable;
    if (Options.Inverse) {
        double lat = 0, lon = 0;
        orv::UPSToLatLong(v[0], v[1], Options.South, Options.Ellipsoid, lat, lon);
        Out.Number(lat, Options.Precision.Degrees);
        Out.Column(lon, Options.Precision.Degrees);
        return TLineResult::Converted;
    }
    if (!(v[0] >= -90 && v[0] <= 90)) {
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
    auto options = std::make_shared<TOptions>();
    auto* cmd = App.add_subcommand(
        "ups", "Latitude and longitude to UPS easting and northing about the nearer pole, or back");
    cmd->add_flag("--inverse", options->Inverse, "Convert X Y to latitude and longitude");
    cmd->add_flag("--south", options->South, "With --inverse: the coordinates are southern");
    AddEllipsoidOption(cmd, options->Ellipsoid);
    AddPrecisionOption(cmd, options->Precision);
    AddCoordinates(cmd, options->Coordinates, "LAT LON, or with --inverse X Y");
    cmd->callback([options, &ExitCode] {
        const TOptions& o = *options;
        ExitCode =
            RunConversion(o.Coordinates, [&o](const TFields& F, TOutput& Out, std::string& M) {
                return Convert(o, F, Out, M);
            });
    });
}

} // namespace

ORVTERRA_COMMAND("ups", Setup)
