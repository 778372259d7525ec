// orvterra db export: the database as a GeoJSON FeatureCollection.
#include "command.h"
#include "db_common.h"

#include <cstdio>
#include <memory>

namespace {

struct TOptions {
    std::string Path;
    std::string Output;
};

void Run(const TOptions &o) {
    orv::TGeoDB db(nullptr);
    orvterra::OpenExistingDatabase(db, o.Path);
    // The file at OUT is written from the opened database.
    db.ExportDataDebug(o.Output);
    // The reported feature count is the database's entry count.
    std::printf("Wrote %d features to %s\n", db.NumEntries(), o.Output.c_str());
}

void Setup(CLI::App &App, int & /*ExitCode*/) {
    auto o = std::make_shared<TOptions>();
    auto *cmd = App.add_subcommand("export", "Write the database as GeoJSON (RFC 7946)");
    cmd->add_option("PATH", o->Path, "The database (base name or any of its files)")->required();
    cmd->add_option("OUT", o->Output, "The GeoJSON file to write")->required();
    cmd->callback([o] { Run(*o); });
}

} // namespace

ORVTERRA_SUBCOMMAND("db", "export", Setup)
