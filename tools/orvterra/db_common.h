// What the "orvterra db" subcommands share: opening an existing database, item kinds by name,
// padded table cells and a progress bar on standard error.
#pragma once

#include "geodb/Orv_geodb.h"

#include <cstdint>
#include <string>

namespace orvterra {

// Opens the database named by Path (its base name or any of its file names) in DB; raises
// orv::Exception when it does not exist, so that a mistyped path creates nothing.
void OpenExistingDatabase(orv::TGeoDB &DB, const std::string &Path);
// True when any file of the database named by Path exists.
bool DatabaseExists(const std::string &Path);

// The kind whose name (as in GDB_ITEMNAMES, any letter case) is Name; raises orv::Exception
// listing the kinds otherwise.
orv::TgdbItem ParseItemKind(const std::string &Name);

// Text padded with blanks to Width characters (UTF-8 characters count once).
std::string PadRight(const std::string &Text, size_t Width);

// A one-line progress bar on standard error, drawn only when standard error is a terminal.
class TProgressBar {
public:
    explicit TProgressBar(std::string Label);
    ~TProgressBar();
    TProgressBar(const TProgressBar &) = delete;
    TProgressBar &operator=(const TProgressBar &) = delete;
    // Shows Done of Total (redrawn only when the percentage changes).
    void Update(int64_t Done, int64_t Total);

private:
    std::string FLabel;
    bool FActive;
    int FShown = -1;
};

} // namespace orvterra
