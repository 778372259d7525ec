// orvterra: the command-line tool over the library's geodesy, database and map functions.
#include "command.h"

#include "package/orvterrakit.h"
#include "platform/sysutils.h"

#include <cstdio>
#include <iostream>

// SetupCommands receives exitCode by reference, and the subcommands run inside parse, so exitCode
// is read only after parse has returned.
int main(int argc, char **argv) {
    CLI::App app{"orvterra: geodesy, geographic database and calibrated map tools"};
    app.set_version_flag("--version", std::string("orvterra ") + orv::OrvTerraKitVersion());
    app.require_subcommand(1);
    int exitCode = 0;
    orvterra::SetupCommands(app, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        return app.exit(e);
    } catch (const orv::Exception &e) {
        // Standard output is flushed first, so results already printed appear before the error
        // text on a shared terminal.
        std::fflush(stdout);
        std::cerr << "orvterra: " << e.Message() << "\n";
        // Library errors exit with 2, apart from the codes app.exit gives for parse errors.
        return 2;
    }
    return exitCode;
}
