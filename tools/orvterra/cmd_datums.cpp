// orvterra datums: the datum table of the datum shifts, with each row's seven parameters.
#include "batch.h"
#include "command.h"

#include "geobasics/GeoDatumTable.h"

#include <cstdio>

namespace {

// A header line, then one row per datum number 1..kGeoDatumCount; the row for number n is stored
// at table index n - 1.
void Run() {
    std::printf("%3s  %-33s %-35s %-16s %10s %10s %10s %10s %10s %10s %10s\n", "no", "name",
                "region", "ellipsoid", "dx (m)", "dy (m)", "dz (m)", "scale ppm", "rx (\")",
                "ry (\")", "rz (\")");
    for (int number = 1; number <= orv::kGeoDatumCount; ++number) {
        const orv::TGeoDatum& d = orv::GeoDatumData[static_cast<size_t>(number - 1)];
        const std::string name = d.Name, region = d.Region;
        // The ellipsoid's name is looked up by the datum's ellipsoid index.
        const std::string ellipsoid(orv::GeoEllipsoidId[d.Ellipsoid]);
        std::printf("%3d  %-33s %-35s %-16s", number, name.c_str(), region.c_str(),
                    ellipsoid.c_str());
        // The parameters as stored, every digit shown.
        for (double parameter : {d.DX, d.DY, d.DZ, d.Scale, d.RotX, d.RotY, d.RotZ})
            std::printf(" %10s", orvterra::NumberText(parameter).c_str());
        // Ends the row after its seven parameter columns.
        std::printf("\n");
    }
}

// This command never sets the exit status.
void Setup(CLI::App& App, int& /*ExitCode*/) {
    auto* cmd = App.add_subcommand(
        "datums", "List the datums of orvterra datum with their parameters to WGS 84");
    cmd->callback(Run);
}

} // namespace

ORVTERRA_COMMAND("datums", Setup)
