// Subcommands of orvterra register themselves here, one file per command, so that adding a
// command touches no other file.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>

namespace orvterra {

// Adds the command's subcommand to App. The subcommand's callback stores the process's exit status
// in ExitCode (0 success, 1 a result that is not a valid answer, 2 an error).
using TCommandSetup = void (*)(CLI::App &App, int &ExitCode);

// Registers a command; used through ORVTERRA_COMMAND at namespace scope of the command's file.
bool RegisterCommand(const char *Name, TCommandSetup Setup);
// Adds every registered command to App, in alphabetical order.
void SetupCommands(CLI::App &App, int &ExitCode);

// Registers a subcommand of the command Group (such as "db create"); used through
// ORVTERRA_SUBCOMMAND. The group's own setup adds them with SetupSubcommands.
bool RegisterSubcommand(const char *Group, const char *Name, TCommandSetup Setup);
void SetupSubcommands(const char *Group, CLI::App &GroupApp, int &ExitCode);

} // namespace orvterra

#define ORVTERRA_COMMAND(NAME, SETUP)                                                              \
    namespace {                                                                                    \
    const bool kRegistered = ::orvterra::RegisterCommand(NAME, SETUP);                             \
    }

#define ORVTERRA_SUBCOMMAND(GROUP, NAME, SETUP)                                                    \
    namespace {                                                                                    \
    const bool kRegistered = ::orvterra::RegisterSubcommand(GROUP, NAME, SETUP);                   \
    }
