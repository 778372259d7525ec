// Helpers of the "orvterra db" subcommands.
#include "db_common.h"

#include "kits/core/Orv_filesys.h"
#include "platform/sysutils.h"

#include <cstdio>
#include <unistd.h>

namespace orvterra {

bool DatabaseExists(const std::string &Path) {
    // Stripping the extension lets Path be the base name or any file name: "maps/alps.orvgdd"
    // becomes "maps/alps".
    const std::string base = orv::StripExtension(Path);
    for (const char *ext : {".orvgds", ".orvgdd", ".orvgi0"})
        if (orv::FileExists(base + ext))
            return true;
    return false;
}

void OpenExistingDatabase(orv::TGeoDB &DB, const std::string &Path) {
    const std::string base = orv::StripExtension(Path);
    // Opening requires the .orvgds file specifically, while DatabaseExists accepts any of three
    // files.
    if (!orv::FileExists(base + ".orvgds"))
        throw orv::Exception("No database at \"" + base + "\" (" + base + ".orvgds is missing)");
    DB.SetDBName(base);
}

orv::TgdbItem ParseItemKind(const std::string &Name) {
    std::string kinds;
    // One pass both looks for a match and builds the list of names for the error message.
    for (int k = 0; k < orv::kGdbItemCount; ++k) {
        const auto kind = static_cast<orv::TgdbItem>(k);
        if (orv::SameText(Name, orv::GDB_ITEMNAMES[kind]))
            return kind;
        kinds += (k > 0 ? ", " : "") + std::string(orv::GDB_ITEMNAMES[kind]);
    }
    throw orv::Exception("Unknown item kind \"" + Name + "\" (kinds: " + kinds + ")");
}

std::string PadRight(const std::string &Text, size_t Width) {
    size_t characters = 0;
    // Bytes of the form 10xxxxxx are UTF-8 continuation bytes and are not counted. "Zürich" is 7
    // bytes and 6 characters, so width 30 adds 24 blanks.
    for (char c : Text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    // Text at or past Width is returned whole, not cut.
    return characters >= Width ? Text : Text + std::string(Width - characters, ' ');
}

TProgressBar::TProgressBar(std::string Label)
    : FLabel(std::move(Label)), FActive(::isatty(STDERR_FILENO) == 1) {}

TProgressBar::~TProgressBar() {
    // The newline is written only if a bar was drawn, so that later output starts on a fresh line.
    if (FActive && FShown >= 0)
        std::fputc('\n', stderr);
}

void TProgressBar::Update(int64_t Done, int64_t Total) {
    if (!FActive || Total <= 0)
        return;
    // The product is taken in 64 bits. Done 37 of 200 gives 18%, and 18 * 40 / 100 fills 7 cells.
    const int percent = static_cast<int>(Done * 100 / Total);
    // FShown starts at -1, so the first call always draws.
    if (percent == FShown)
        return;
    FShown = percent;
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    // The carriage return makes each draw overwrite the previous one on the same line.
    std::fprintf(stderr, "\r%s [%s%s] %3d%%", FLabel.c_str(), std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), percent);
    std::fflush(stderr);
}

} // namespace orvterra
