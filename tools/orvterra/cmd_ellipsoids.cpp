// orvterra ellipsoids: the catalogue of reference ellipsoids as an aligned table.
#include "command.h"

#include "geobasics/Orv_geobasics.h"

#include <cstdio>

namespace {

void Run() {
    // The column widths of this header match the row format below.
    std::printf("%3s  %-17s %-35s %14s %16s %17s %17s\n", "ord", "identifier", "name", "a (m)",
                "b (m)", "1/f", "e^2");
    // The ordinal i is also the ellipsoid value and the index into the parallel data, identifier
    // and name tables. It is the ordinal that --ellipsoid accepts.
    for (int i = 0; i < orv::kGeoEllipsoidCount; ++i) {
        const auto e = static_cast<orv::TGeoEllipsoid>(i);
        const auto& axes = orv::GeoEllipsoidData[static_cast<size_t>(i)];
        const std::string id(orv::GeoEllipsoidId[static_cast<size_t>(i)]);
        const std::string name(orv::GeoEllipsoidName[static_cast<size_t>(i)]);
        std::printf("%3d  %-17s %-35s %14.4f %16.6f %17.12f %17.15f\n", i, id.c_str(), name.c_str(),
                    axes.MajorAxis, axes.MinorAxis, orv::RecipFlattening(e),
                    orv::GeoEllEccSquared(e));
    }
}

void Setup(CLI::App& App, int& /*ExitCode*/) {
    auto* cmd = App.add_subcommand("ellipsoids", "List the catalogue of reference ellipsoids");
    cmd->callback(Run);
}

} // namespace

ORVTERRA_COMMAND("ellipsoids", Setup)
