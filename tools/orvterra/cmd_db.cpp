// orvterra db: the geographic database commands; each subcommand lives in its own cmd_db_*.cpp.
#include "command.h"

namespace {

void Setup(CLI::App &App, int &ExitCode) {
    auto *db = App.add_subcommand("db", "Create, fill, inspect and export geographic databases");
    db->require_subcommand(1);
    orvterra::SetupSubcommands("db", *db, ExitCode);
}

} // namespace

ORVTERRA_COMMAND("db", Setup)
