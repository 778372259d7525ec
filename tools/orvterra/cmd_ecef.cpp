// orvterra ecef: geographic positions with height to earth-centred cartesian X, Y, Z, and back.
#include "batch.h"
#include "command.h"
#include "geo_options.h"

#include "geobasics/Orv_geobasics.h"

namespace {

using namespace orvterra;

struct TOptions {
    bool Inverse = false;
    orv::TGeoEllipsoid Ellipsoid = orv::gelWGS84;
    TPrecision Precision;
    std::vector<std::string> Coordinates;
};

TLineResult Convert(const TOptions& Options, const TFields& Fields, TOutput& Out,
                    std::string& Message) {
    double v[3] = {0, 0, 0}; // the height may be left out
    const bool read =
        Options.Inverse
            ? ReadNumberFields(Fields, 3, 3, "3 numbers (x, y, z)", v, Message)
            : ReadNumberFields(Fields, 2, 3, "2 or 3 numbers (latitude, longitude, height)", v,
                               Message);
    if (!read)
        return TLineResult::Unreadable;
    const TPrecision& p = Options.Precision;
    if (Options.Inverse) {
        double lat = 0, lon = 0, h = 0;
        orv::CartesianToGeo(v[0], v[1], v[2], Options.Ellipsoid, lat, lon, h);
        Out.Number(lat, p.Degrees);
        Out.Column(lon, p.Degrees);
        Out.Column(h, p.Metres);
        return TLineResult::Converted;
    }
    if (!(v[0] >= -90 && v[0] <= 90)) {
        Out.Text("* * *");
        Message = LatitudeOutOfRangeMessage(v[0]);
        return TLineResult::Rejected;
    }
    double x = 0, y = 0, z = 0;
    orv::GeoToCartesian(v[0], v[1], v[2], Options.Ellipsoid, x, y, z);
    Out.Number(x, p.Metres);
    Out.Column(y, p.Metres);
    Out.Column(z, p.Metres);
    return TLineResult::Converted;
}

void Setup(CLI::App& App, int& ExitCode) {
    auto options = std::make_shared<TOptions>();
    auto* cmd = App.add_subcommand(
        "ecef", "Latitude, longitude and height to earth-centred X, Y, Z in metres, or back");
    cmd->add_flag("--inverse", options->Inverse, "Convert X Y Z to latitude, longitude, height");
    AddEllipsoidOption(cmd, options->Ellipsoid);
    AddPrecisionOption(cmd, options->Precision);
    AddCoordinates(cmd, options->Coordinates, "LAT LON [H], or with --inverse X Y Z");
    cmd->callback([options, &ExitCode] {
        const TOptions& o = *options;
        ExitCode =
            RunConversion(o.Coordinates, [&o](const TFields& F, TOutput& Out, std::string& M) {
                return Convert(o, F, Out, M);
            });
    });
}

} // namespace

ORVTERRA_COMMAND("ecef", Setup)
