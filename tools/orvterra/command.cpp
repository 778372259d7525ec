// The command registry of orvterra.
#include "command.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orvterra {

namespace {
// Name keeps the pointer as given, so it must stay valid; through the macros it is a string
// literal.
struct TEntry {
    std::string Group; // empty for a top-level command
    const char *Name;
    TCommandSetup Setup;
};
// The function-local static exists on first use. Registrations from other files' static
// initialisers therefore work in any initialisation order.
std::vector<TEntry> &Registry() {
    static std::vector<TEntry> entries;
    return entries;
}
} // namespace

bool RegisterCommand(const char *Name, TCommandSetup Setup) {
    return RegisterSubcommand("", Name, Setup);
}

bool RegisterSubcommand(const char *Group, const char *Name, TCommandSetup Setup) {
    // Duplicates are not checked. The constant true lets the call initialise kRegistered in the
    // macros.
    Registry().push_back({Group, Name, Setup});
    return true;
}

void SetupCommands(CLI::App &App, int &ExitCode) {
    SetupSubcommands("", App, ExitCode);
}

void SetupSubcommands(const char *Group, CLI::App &GroupApp, int &ExitCode) {
    // Matching entries are copied and sorted, so the order of static initialisation does not
    // affect the order of the commands.
    std::vector<TEntry> entries;
    for (const TEntry &e : Registry())
        if (e.Group == Group)
            entries.push_back(e);
    std::sort(entries.begin(), entries.end(),
              [](const TEntry &a, const TEntry &b) { return std::string(a.Name) < b.Name; });
    for (const auto &e : entries)
        e.Setup(GroupApp, ExitCode);
}

} // namespace orvterra
