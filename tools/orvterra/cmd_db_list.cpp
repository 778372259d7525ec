// orvterra db list: the entries, optionally of one kind or with one name (any letter case).
#include "command.h"
#include "db_common.h"

#include <cstdio>
#include <memory>

namespace {

// CLI parsing fills these fields. An empty Kind or Name means no filter on that field.
struct TOptions {
    std::string Path;
    std::string Kind;
    std::string Name;
};

// Towns are shown as a single point, their low corner. Other kinds show their latitude and
// longitude ranges. Point lists add their point count and whether they are closed, and BLOBs add
// their size. Coordinates are printed to 4 decimals.
std::string Where(const orv::TgdbData &Data) {
    const auto lat = [](float v) { return orv::GeoLatitude(v, orv::dgfDecimal, 4); };
    const auto lon = [](float v) { return orv::GeoLongitude(v, orv::dgfDecimal, 4); };
    if (Data.ItemKind == orv::gitTown)
        return lat(Data.LatLow) + "  " + lon(Data.LongLow);
    std::string text = lat(Data.LatLow) + " .. " + lat(Data.LatHigh) + ", " + lon(Data.LongLow) +
                       " .. " + lon(Data.LongHigh);
    if (orv::IsPointListKind(Data.ItemKind))
        text +=
            ", " + std::to_string(Data.NumPoints) + (Data.Closed ? " points, closed" : " points");
    else if (Data.ItemKind == orv::gitBLOB)
        text += ", " + std::to_string(Data.Size()) + " bytes";
    return text;
}

void Run(const TOptions &o, int &ExitCode) {
    orv::TGeoDB db(nullptr);
    orvterra::OpenExistingDatabase(db, o.Path);
    const orv::TgdbItem kind = o.Kind.empty() ? orv::gdbAnyKind : orvterra::ParseItemKind(o.Kind);
    std::printf("%6s %8s  %-9s %5s  %s  %s\n", "entry", "id", "kind", "class",
                orvterra::PadRight("name", 30).c_str(), "where");
    int shown = 0;
    for (int32_t entry = 1; entry <= db.NumEntries(); ++entry) {
        if (!o.Name.empty()) {
            // With a name, SearchData moves entry forward to the next match at or after it, and 0
            // ends the listing. The loop's ++entry then resumes the search after the match.
            entry = db.SearchData(o.Name, kind, entry, orv::gdbAnyClass);
            if (entry == 0)
                break;
        }
        const orv::TgdbData data = db.Data(entry);
        // Without a name, only this check applies the kind filter.
        if (kind != orv::gdbAnyKind && data.ItemKind != kind)
            continue;
        std::printf("%6d %8d  %-9s %5d  %s  %s\n", entry, data.ItemId,
                    std::string(orv::GDB_ITEMNAMES[data.ItemKind]).c_str(), data.ClassFlag,
                    orvterra::PadRight(data.Name.str(), 30).c_str(), Where(data).c_str());
        ++shown;
    }
    // Exit status 1 also results from an empty database.
    ExitCode = shown > 0 ? 0 : 1;
}

void Setup(CLI::App &App, int &ExitCode) {
    auto o = std::make_shared<TOptions>();
    auto *cmd = App.add_subcommand("list", "List the entries (exit status 1 when none match)");
    cmd->add_option("PATH", o->Path, "The database (base name or any of its files)")->required();
    cmd->add_option("--kind", o->Kind, "Only items of this kind (Town, River, BLOB, ...)");
    cmd->add_option("--name", o->Name, "Only items with this name (any letter case)");
    // ExitCode is captured by reference, so the caller's variable must outlive command-line
    // parsing.
    cmd->callback([o, &ExitCode] { Run(*o, ExitCode); });
}

} // namespace

ORVTERRA_SUBCOMMAND("db", "list", Setup)
