// orvterra datum: shifts positions from one datum of the table to another (see orvterra datums).
#include "batch.h"
#include "command.h"
#include "geo_options.h"

#include "geobasics/Orv_geobasics.h"

namespace {

using namespace orvterra;

struct TOptions {
    int32_t From = 0;
    int32_t To = 0;
    TPrecision Precision;
    std::vector<std::string> Coordinates;
};

TLineResult Convert(const TOptions& Options, const TFields& Fields, TOutput& Out,
                    std::string& Message) {
    double v[3] = {0, 0, 0}; // the height may be left out
    if (!ReadNumberFields(Fields, 2, 3, "2 or 3 numbers (latitude, longitude, height)", v, Message))
        return TLineResult::Unreadable;
    double lat = 0, lon = 0, h = 0;
    switch (orv::HelmertTransform(Options.From, v[0], v[1], v[2], Options.To, lat, lon, h)) {
    case orv::kHelmertOk:
        break;
    case orv::kHelmertInvalidLongitude:
        Out.Text("* * *");
        Message = "longitude " + NumberText(v[1]) + " is outside -180..180";
        return TLineResult::Rejected;
    default: // the datum numbers are checked with the options, so only the latitude remains
        Out.Text("* * *");
        Message = LatitudeOutOfRangeMessage(v[0]);
        return TLineResult::Rejected;
    }
    Out.Number(lat, Options.Precision.Degrees);
    Out.Column(lon, Options.Precision.Degrees);
    Out.Column(h, Options.Precision.Metres);
    return TLineResult::Converted;
}

void Setup(CLI::App& App, int& ExitCode) {
    auto options = std::make_shared<TOptions>();
    auto* cmd = App.add_subcommand(
        "datum", "Shift latitude, longitude and height from one datum to another through WGS 84");
    cmd->add_option("--from", options->From, "Number of the source datum (see orvterra datums)")
        ->required()
        ->check(CLI::Range(1, orv::kGeoDatumCount));
    cmd->add_option("--to", options->To, "Number of the target datum (269 is WGS 84)")
        ->required()
        ->check(CLI::Range(1, orv::kGeoDatumCount));
    AddPrecisionOption(cmd, options->Precision);
    AddCoordinates(cmd, options->Coordinates, "LAT LON [H]");
    cmd->callback([options, &ExitCode] {
        const TOptions& o = *options;
        ExitCode =
            RunConversion(o.Coordinates, [&o](const TFields& F, TOutput& Out, std::string& M) {
                return Convert(o, F, Out, M);
            });
    });
}

} // namespace

ORVTERRA_COMMAND("datum", Setup)
