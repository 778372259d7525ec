// orvterra db delete: removes one entry; the last entry takes its number.
#include "command.h"
#include "db_common.h"

#include <cstdio>
#include <memory>

namespace {

struct TOptions {
    std::string Path;
    int32_t Entry = 0;
};

void Run(const TOptions &o) {
    orv::TGeoDB db(nullptr);
    orvterra::OpenExistingDatabase(db, o.Path);
    const int32_t count = db.NumEntries();
    // Entries are numbered 1..count, so in an empty database every number is refused, and the
    // message states the count.
    if (o.Entry < 1 || o.Entry > count)
        throw orv::Exception("Entry " + std::to_string(o.Entry) +
                             " does not exist (the database has " + std::to_string(count) +
                             " entries)");
    // Both entries are read before DeleteData, because afterwards the last one has moved: with 10
    // entries, deleting entry 3 makes entry 10 the new entry 3.
    const orv::TgdbData deleted = db.Data(o.Entry);
    const orv::TgdbData last = db.Data(count);
    db.DeleteData(o.Entry);
    std::printf("Deleted entry %d (ItemId %d, %s \"%s\")\n", o.Entry, deleted.ItemId,
                std::string(orv::GDB_ITEMNAMES[deleted.ItemKind]).c_str(),
                deleted.Name.str().c_str());
    // When the deleted entry was the last one, no entry moved and no second line is printed.
    if (o.Entry != count)
        std::printf("Entry %d (ItemId %d, \"%s\") is now entry %d\n", count, last.ItemId,
                    last.Name.str().c_str(), o.Entry);
}

void Setup(CLI::App &App, int & /*ExitCode*/) {
    auto o = std::make_shared<TOptions>();
    auto *cmd = App.add_subcommand("delete", "Delete an entry (the last entry takes its number)");
    cmd->add_option("PATH", o->Path, "The database (base name or any of its files)")->required();
    cmd->add_option("ENTRY", o->Entry, "Entry number, from 1")->required();
    cmd->callback([o] { Run(*o); });
}

} // namespace

ORVTERRA_SUBCOMMAND("db", "delete", Setup)
