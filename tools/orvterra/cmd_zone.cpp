// orvterra zone: the UTM zone and latitude band of positions.
#include "batch.h"
#include "command.h"
#include "geo_options.h"

#include "geobasics/Orv_geobasics.h"

namespace {

using namespace orvterra;

TLineResult Convert(const TFields& Fields, TOutput& Out, std::string& Message) {
    double v[2];
    if (!ReadNumberFields(Fields, 2, 2, "2 numbers (latitude, longitude)", v, Message))
        return TLineResult::Unreadable;
    int32_t zone = 0;
    char band = ' ';
    orv::GeoToUTMZone(v[0], v[1], zone, band);
    Out.Integer(zone);
    if (zone == 0) {
        Message = OutsideUTMGridMessage(v[0], v[1]);
        return TLineResult::Rejected;
    }
    Out.Char(band);
    return TLineResult::Converted;
}

void Setup(CLI::App& App, int& ExitCode) {
    auto coordinates = std::make_shared<std::vector<std::string>>();
    auto* cmd = App.add_subcommand("zone", "UTM zone and latitude band of a position (32U)");
    AddCoordinates(cmd, *coordinates, "LAT LON");
    cmd->callback([coordinates, &ExitCode] { ExitCode = RunConversion(*coordinates, Convert); });
}

} // namespace

ORVTERRA_COMMAND("zone", Setup)
