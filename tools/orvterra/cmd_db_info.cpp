// orvterra db info: the header, the entries per kind, the file sizes and how much of the data
// file no entry refers to (what "db gc" would remove).
#include "command.h"
#include "db_common.h"

#include "platform/sysutils.h"

#include <array>
#include <cstdio>
#include <memory>
#include <set>

namespace {

// Run reads every entry once. It counts entries by kind and collects the distinct data blocks. It
// then compares the summed block sizes with the size of the data file.
void Run(const std::string &Path) {
    orv::TGeoDB db(nullptr);
    orvterra::OpenExistingDatabase(db, Path);
    // The header is read again from the files through the base name, not through the open db
    // object; the highest ID is printed only from it.
    const orv::TgdbSystemData header = orv::ReadSystemInformation(db.DBName());
    std::printf("Database     %s\n", db.DBName().c_str());
    std::printf("Description  %s\n", db.Description().c_str());
    std::printf("Version      %d\n", db.DBVersion());
    std::printf("Revision     %d\n", db.Revision());
    std::printf("Highest ID   %d\n", header.HighestID);
    std::printf("Entries      %d\n", db.NumEntries());

    std::array<int, orv::kGdbItemCount> counts{};
    // The key is the pair (offset, size). Two entries at offset 100 with 40 bytes each insert one
    // pair, so 40 bytes are counted, not 80.
    std::set<std::pair<int64_t, int64_t>> blocks; // shared blocks count once
    // Entries are numbered from 1 to NumEntries inclusive.
    for (int32_t i = 1; i <= db.NumEntries(); ++i) {
        const orv::TgdbData data = db.Data(i);
        // ItemKind is used directly as the index, so each entry's kind must be below
        // kGdbItemCount.
        ++counts[data.ItemKind];
        // A negative offset or an empty block means the entry has no data in the data file.
        if (data.BlobOffset >= 0 && orv::GdbDataBlockSize(data) > 0)
            blocks.insert({data.BlobOffset, orv::GdbDataBlockSize(data)});
    }
    // Kinds with no entries are left out of the list.
    for (int k = 0; k < orv::kGdbItemCount; ++k)
        if (counts[static_cast<size_t>(k)] > 0)
            std::printf("  %-10s %d\n",
                        std::string(orv::GDB_ITEMNAMES[static_cast<size_t>(k)]).c_str(),
                        counts[static_cast<size_t>(k)]);

    std::printf("Files\n");
    for (const char *ext :
         {".orvgds", ".orvgdd", ".orvgi0", ".orvgi1", ".orvgi2", ".orvgi3", ".orvgi4"})
        std::printf("  %-24s %12lld bytes\n", orv::ExtractFileName(db.DBName() + ext).c_str(),
                    static_cast<long long>(orv::FileSize(db.DBName() + ext)));

    int64_t referenced = 0;
    for (const auto &block : blocks)
        referenced += block.second;
    // The block area is the data file without its system-data header. If that area holds 1000
    // bytes and 600 are referenced, 400 are reported as unreferenced.
    const int64_t blockBytes = orv::FileSize(db.DBName() + ".orvgdd") - orv::kGdbSystemDataSize;
    std::printf("Data blocks  %lld bytes referenced, %lld bytes unreferenced\n",
                static_cast<long long>(referenced),
                static_cast<long long>(blockBytes - referenced));
}

void Setup(CLI::App &App, int & /*ExitCode*/) {
    // The path lives in a shared_ptr so that the callback still owns it after Setup returns and
    // CLI parsing fills it.
    auto path = std::make_shared<std::string>();
    auto *cmd = App.add_subcommand("info", "Show the header, entries per kind and file sizes");
    cmd->add_option("PATH", *path, "The database (base name or any of its files)")->required();
    cmd->callback([path] { Run(*path); });
}

} // namespace

ORVTERRA_SUBCOMMAND("db", "info", Setup)
