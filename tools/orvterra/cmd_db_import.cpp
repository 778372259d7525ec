// orvterra db import: towns from a CSV file of name,lat,lon[,alt,class] lines (UTF-8; a name may
// be quoted to hold commas). Empty lines, lines starting with "#" and a header line starting with
// "name," are skipped; a bad line is reported with its number and skipped. The index files are
// written once at the end (LazyWrite), and a progress bar shows on a terminal.
#include "command.h"
#include "db_common.h"

#include "platform/sysutils.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// One parsed CSV row; Altitude and Class stay 0 when their column is absent or blank.
struct TTownLine {
    std::string Name;
    double Latitude = 0;
    double Longitude = 0;
    double Altitude = 0;
    int Class = 0;
};

// Splits a CSV line into fields; a quoted field may hold commas and doubled quotes.
std::vector<std::string> SplitCsv(const std::string &Line) {
    // Starts with one empty field, so an empty line gives one field and each unquoted comma adds
    // one. For example, "Paris, TX",33.6,-95.5 gives the three fields Paris, TX / 33.6 / -95.5. A
    // doubled quote inside quotes yields one quote character, and the quote marks themselves are
    // dropped.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < Line.size(); ++i) {
        const char c = Line[i];
        if (quoted) {
            if (c == '"' && i + 1 < Line.size() && Line[i + 1] == '"')
                fields.back() += Line[++i];
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The text is trimmed, must parse, must be finite and must lie within Low..High inclusive.
bool ParseNumber(const std::string &Text, double Low, double High, double &Value) {
    return orv::TryStrToFloat(orv::Trim(Text), Value) && std::isfinite(Value) && Value >= Low &&
           Value <= High;
}

// The town of a line, or the reason it is bad.
std::optional<TTownLine> ParseTownLine(const std::string &Line, std::string &Problem) {
    const std::vector<std::string> f = SplitCsv(Line);
    TTownLine town;
    // Three fields are required; altitude and class are optional, and more than five fields are
    // refused.
    if (f.size() < 3 || f.size() > 5) {
        Problem =
            "expected name,lat,lon[,alt,class], found " + std::to_string(f.size()) + " fields";
        return std::nullopt;
    }
    town.Name = orv::Trim(f[0]);
    if (town.Name.empty()) {
        Problem = "empty name";
        return std::nullopt;
    }
    if (!ParseNumber(f[1], -90, 90, town.Latitude)) {
        Problem = "bad latitude \"" + f[1] + "\" (a number from -90 to 90 expected)";
        return std::nullopt;
    }
    if (!ParseNumber(f[2], -180, 180, town.Longitude)) {
        Problem = "bad longitude \"" + f[2] + "\" (a number from -180 to 180 expected)";
        return std::nullopt;
    }
    // A blank altitude column is accepted and leaves the altitude at 0.
    if (f.size() > 3 && !orv::Trim(f[3]).empty() && !ParseNumber(f[3], -1e6, 1e6, town.Altitude)) {
        Problem = "bad altitude \"" + f[3] + "\"";
        return std::nullopt;
    }
    // The class is read as a whole number and checked against 0..255, so the later uint8_t cast is
    // exact.
    int32_t cls = 0;
    if (f.size() > 4 && !orv::Trim(f[4]).empty() &&
        !(orv::TryStrToInt(orv::Trim(f[4]), cls) && cls >= 0 && cls <= 255)) {
        Problem = "bad class \"" + f[4] + "\" (0 to 255 expected)";
        return std::nullopt;
    }
    town.Class = cls;
    return town;
}

std::vector<std::string> ReadLines(const std::string &FileName) {
    // The file is read in binary mode, so a CRLF line ending is stripped by hand just below.
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        throw orv::EInOutError("Cannot open file \"" + FileName + "\"", 0);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    // A byte order mark is stripped from the first line only.
    if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) // a UTF-8 byte order mark
        lines[0].erase(0, 3);
    return lines;
}

struct TOptions {
    std::string Path;
    std::string CsvFile;
};

void Run(const TOptions &o, int &ExitCode) {
    // The whole file is read before the database is opened, so a CSV that cannot be opened throws
    // before the database is touched.
    const std::vector<std::string> lines = ReadLines(o.CsvFile);
    orv::TGeoDB db(nullptr);
    orvterra::OpenExistingDatabase(db, o.Path);
    // Lazy writing is on only for the loop and is turned off again after it.
    db.SetLazyWrite(true);
    // Every imported town gets the same timestamp.
    const orv::TDateTime now = orv::Now();
    // first holds the entry number of the first town added and stays 0 until one is added.
    int imported = 0, skipped = 0, first = 0;
    {
        // The block confines the progress bar's lifetime to the loop.
        orvterra::TProgressBar bar("importing");
        for (size_t i = 0; i < lines.size(); ++i) {
            bar.Update(static_cast<int64_t>(i), static_cast<int64_t>(lines.size()));
            const std::string trimmed = orv::Trim(lines[i]);
            // The "name," header is skipped only on the first line, compared with SameText;
            // substr(0, 5) works on shorter lines too.
            if (trimmed.empty() || trimmed[0] == '#' ||
                (i == 0 && orv::SameText(trimmed.substr(0, 5), "name,")))
                continue;
            std::string problem;
            // The untrimmed line is parsed, and each field is trimmed on its own.
            const std::optional<TTownLine> town = ParseTownLine(lines[i], problem);
            if (!town) {
                // Line numbers in messages count from 1.
                std::fprintf(stderr, "%s:%zu: %s; line skipped\n", o.CsvFile.c_str(), i + 1,
                             problem.c_str());
                ++skipped;
                continue;
            }
            const int32_t entry = db.AddTown(
                town->Name, now, 0,
                {static_cast<float>(town->Latitude), static_cast<float>(town->Longitude)},
                static_cast<float>(town->Altitude), static_cast<uint8_t>(town->Class), 0);
            first = first == 0 ? entry : first;
            ++imported;
        }
        // Shows the bar as complete once every line has been handled.
        bar.Update(1, 1);
    }
    db.SetLazyWrite(false);
    // The range printed ends at the database's entry count after the import.
    if (imported > 0)
        std::printf("Imported %d towns (entries %d to %d)", imported, first, db.NumEntries());
    else
        std::printf("Imported no towns");
    std::printf(", skipped %d bad lines\n", skipped);
    // Exit status 1 whenever any line was skipped, even if others were imported.
    ExitCode = skipped > 0 ? 1 : 0;
}

void Setup(CLI::App &App, int &ExitCode) {
    auto o = std::make_shared<TOptions>();
    auto *cmd = App.add_subcommand(
        "import", "Import towns from CSV lines name,lat,lon[,alt,class] (exit status 1 when "
                  "lines were skipped)");
    cmd->add_option("PATH", o->Path, "The database (base name or any of its files)")->required();
    cmd->add_option("CSVFILE", o->CsvFile, "The CSV file (UTF-8)")->required();
    cmd->callback([o, &ExitCode] { Run(*o, ExitCode); });
}

} // namespace

ORVTERRA_SUBCOMMAND("db", "import", Setup)
