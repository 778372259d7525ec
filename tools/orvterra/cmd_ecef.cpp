// orvterra ecef: geographic positions with height to earth-centred cartesian X, Y, Z, and back.
#include "command.h"
#include "geo_options.h"

namespace {

using namespace orvterra;

TLineResult Convert(const TConversionOptions& Options, const TFields& Fields, TOutput& Out,
                    std::string& Message) {
    // The zeros make a left-out height 0 in the forward direction. The inverse direction always
    // reads all three fields.
    double v[3] = {0, 0, 0}; // the height may be left out
    const bool read =
        Options.Inverse
            ? ReadNumberFields(Fields, 3, 3, "3 numbers (x, y, z)", v, Message)
            : ReadNumberFields(Fields, 2, 3, "2 or 3 numbers (latitude, longitude, height)", v,
                               Message);
    if (!read)
        return TLineResult::Unreadable;
    const TPrecision& p = Options.Precision;
    double r[3] = {0, 0, 0};
    if (Options.Inverse) {
        // Latitude and longitude are printed with the degree precision and the height with the
        // metre precision.
        orv::CartesianToGeo(v[0], v[1], v[2], Options.Ellipsoid, r[0], r[1], r[2]);
        Out.Number(r[0], p.Degrees);
        Out.Column(r[1], p.Degrees);
        Out.Column(r[2], p.Metres);
        return TLineResult::Converted;
    }
    // The negated test also rejects NaN; longitude is not checked.
    if (!(v[0] >= -90 && v[0] <= 90)) {
        // The three placeholders stand in the result's three columns.
        Out.Text("* * *");
        Message = LatitudeOutOfRangeMessage(v[0]);
        return TLineResult::Rejected;
    }
    orv::GeoToCartesian(v[0], v[1], v[2], Options.Ellipsoid, r[0], r[1], r[2]);
    Out.Number(r[0], p.Metres);
    Out.Column(r[1], p.Metres);
    Out.Column(r[2], p.Metres);
    return TLineResult::Converted;
}

void Setup(CLI::App& App, int& ExitCode) {
    auto* cmd = App.add_subcommand(
        "ecef", "Latitude, longitude and height to earth-centred X, Y, Z in metres, or back");
    // The returned options are shared with the callback that AddConversion installs. The flags
    // added below therefore reach Convert.
    auto options = AddConversion(cmd, ExitCode, "LAT LON [H], or with --inverse X Y Z", Convert);
    AddDirectionFlags(cmd, *options, "Convert X Y Z to latitude, longitude, height");
    AddEllipsoidOption(cmd, options->Ellipsoid);
}

} // namespace

ORVTERRA_COMMAND("ecef", Setup)
