// orvterra datum: shifts positions from one datum of the table to another (see orvterra datums).
#include "command.h"
#include "geo_options.h"

namespace {

using namespace orvterra;

// Datum numbers count from 1; Setup restricts both to 1..kGeoDatumCount.
struct TDatums {
    int32_t From = 0;
    int32_t To = 0;
};

TLineResult Convert(const TDatums& Datums, const TConversionOptions& Options, const TFields& Fields,
                    TOutput& Out, std::string& Message) {
    // Because v starts at zero, a line with only two numbers is shifted at height 0.
    double v[3] = {0, 0, 0}; // the height may be left out
    if (!ReadNumberFields(Fields, 2, 3, "2 or 3 numbers (latitude, longitude, height)", v, Message))
        return TLineResult::Unreadable;
    double lat = 0, lon = 0, h = 0;
    switch (orv::HelmertTransform(Datums.From, v[0], v[1], v[2], Datums.To, lat, lon, h)) {
    case orv::kHelmertOk:
        break;
    case orv::kHelmertInvalidLongitude:
        // A rejected line still gets three columns, one "*" each, so the output keeps the shape of
        // a converted line.
        Out.Text("* * *");
        Message = "longitude " + NumberText(v[1]) + " is outside -180..180";
        return TLineResult::Rejected;
    default: // the datum numbers are checked with the options, so only the latitude remains
        Out.Text("* * *");
        Message = LatitudeOutOfRangeMessage(v[0]);
        return TLineResult::Rejected;
    }
    // Latitude and longitude use the degree precision and the height uses the metre precision of
    // the common options.
    Out.Number(lat, Options.Precision.Degrees);
    Out.Column(lon, Options.Precision.Degrees);
    Out.Column(h, Options.Precision.Metres);
    return TLineResult::Converted;
}

void Setup(CLI::App& App, int& ExitCode) {
    auto datums = std::make_shared<TDatums>();
    auto* cmd = App.add_subcommand(
        "datum", "Shift latitude, longitude and height from one datum to another through WGS 84");
    cmd->add_option("--from", datums->From, "Number of the source datum (see orvterra datums)")
        ->required()
        ->check(CLI::Range(1, orv::kGeoDatumCount));
    cmd->add_option("--to", datums->To, "Number of the target datum (269 is WGS 84)")
        ->required()
        ->check(CLI::Range(1, orv::kGeoDatumCount));
    // The lambda holds the shared_ptr, so the datum numbers parsed from the options remain
    // available for every line.
    AddConversion(cmd, ExitCode, "LAT LON [H]",
                  [datums](const TConversionOptions& O, const TFields& F, TOutput& Out,
                           std::string& M) { return Convert(*datums, O, F, Out, M); });
}

} // namespace

ORVTERRA_COMMAND("datum", Setup)
