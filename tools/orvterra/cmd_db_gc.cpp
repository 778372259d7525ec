// orvterra db gc: removes the data blocks no entry refers to.
#include "command.h"
#include "db_common.h"

#include "platform/sysutils.h"

#include <cstdio>
#include <memory>

namespace {

void Run(const std::string &Path) {
    orv::TGeoDB db(nullptr);
    orvterra::OpenExistingDatabase(db, Path);
    // The data file is the database name with ".orvgdd" appended; its size is measured before and
    // after collection.
    const std::string dataFile = db.DBName() + ".orvgdd";
    const int64_t before = orv::FileSize(dataFile);
    db.GarbageCollection();
    const int64_t after = orv::FileSize(dataFile);
    // The bytes removed are before minus after; for example, 10240 -> 8192 reports 2048.
    std::printf("Data file: %lld -> %lld bytes (%lld bytes removed)\n",
                static_cast<long long>(before), static_cast<long long>(after),
                static_cast<long long>(before - after));
}

void Setup(CLI::App &App, int & /*ExitCode*/) {
    auto path = std::make_shared<std::string>();
    auto *cmd = App.add_subcommand("gc", "Remove unreferenced data blocks from the data file");
    cmd->add_option("PATH", *path, "The database (base name or any of its files)")->required();
    cmd->callback([path] { Run(*path); });
}

} // namespace

ORVTERRA_SUBCOMMAND("db", "gc", Setup)
