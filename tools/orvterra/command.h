// Subcommands of orvterra register themselves here, one file per command, so that adding a
// command touches no other file.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>

namespace orvterra {

// Adds the command's subcommand to App. The subcommand's callback stores the process's exit status
// in ExitCode (0 success, 1 a result that is not a valid answer, 2 an error).
using TCommandSetup = void (*)(CLI::App& App, int& ExitCode);

// Registers a command; used through ORVTERRA_COMMAND at namespace scope of the command's file.
bool RegisterCommand(const char* Name, TCommandSetup Setup);
// Adds every registered command to App, in alphabetical order.
void SetupCommands(CLI::App& App, int& ExitCode);

} // namespace orvterra

#define ORVTERRA_COMMAND(NAME, SETUP)                                                              \
    namespace {                                                                                    \
    const bool kRegistered = ::orvterra::RegisterCommand(NAME, SETUP);                             \
    }
