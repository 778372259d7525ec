// orvterra db create: a new, empty database.
#include "command.h"
#include "db_common.h"

#include "kits/core/Orv_filesys.h"

#include <cstdio>
#include <memory>

namespace {

struct TOptions {
    std::string Path;
    std::string Description;
};

// Refuses to create a database where one exists; the message shows the path without its extension.
void Run(const TOptions &Options) {
    if (orvterra::DatabaseExists(Options.Path))
        throw orv::Exception("A database already exists at \"" + orv::StripExtension(Options.Path) +
                             "\"");
    orv::TGeoDB db(nullptr);
    db.SetDBName(Options.Path);
    // The description is set only when one was given.
    if (!Options.Description.empty())
        db.SetDescription(Options.Description);
    // The printed name is the one TGeoDB reports, which may differ from PATH as typed.
    std::printf("Created database %s\n", db.DBName().c_str());
}

void Setup(CLI::App &App, int & /*ExitCode*/) {
    auto options = std::make_shared<TOptions>();
    auto *cmd = App.add_subcommand("create", "Create an empty database (its seven files)");
    cmd->add_option("PATH", options->Path, "Base name of the database files")->required();
    cmd->add_option("--description", options->Description,
                    "Free description (the first 60 characters are kept)");
    cmd->callback([options] { Run(*options); });
}

} // namespace

ORVTERRA_SUBCOMMAND("db", "create", Setup)
