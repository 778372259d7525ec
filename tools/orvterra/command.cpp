// The command registry of orvterra.
#include "command.h"

#include <algorithm>
#include <vector>

namespace orvterra {

namespace {
struct TEntry {
    const char* Name;
    TCommandSetup Setup;
};
std::vector<TEntry>& Registry() {
    static std::vector<TEntry> entries;
    return entries;
}
} // namespace

bool RegisterCommand(const char* Name, TCommandSetup Setup) {
    Registry().push_back({Name, Setup});
    return true;
}

void SetupCommands(CLI::App& App, int& ExitCode) {
    auto entries = Registry();
    std::sort(entries.begin(), entries.end(),
              [](const TEntry& a, const TEntry& b) { return std::string(a.Name) < b.Name; });
    for (const auto& e : entries)
        e.Setup(App, ExitCode);
}

} // namespace orvterra
