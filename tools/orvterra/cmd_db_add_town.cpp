// orvterra db add-town: one town at a position.
#include "command.h"
#include "db_common.h"

#include <cstdio>
#include <memory>

namespace {

// Class is limited to 0..255 by Setup, so its later uint8_t cast loses nothing.
struct TOptions {
    std::string Path;
    std::string Name;
    double Latitude = 0;
    double Longitude = 0;
    double Altitude = 0;
    int Class = 0;
    int32_t Tag = 0;
};

void Run(const TOptions &o) {
    orv::TGeoDB db(nullptr);
    orvterra::OpenExistingDatabase(db, o.Path);
    // Both coordinates are narrowed to float for storage.
    const orv::TSCoords location{static_cast<float>(o.Latitude), static_cast<float>(o.Longitude)};
    // AddTown returns the new entry's number, and the town is stamped with the current time.
    const int32_t entry =
        db.AddTown(o.Name, orv::Now(), 0, location, static_cast<float>(o.Altitude),
                   static_cast<uint8_t>(o.Class), o.Tag);
    // The entry is read back so the message shows what was stored, such as the name as kept and
    // the float position printed with five decimals.
    const orv::TgdbData data = db.Data(entry);
    std::printf("Added entry %d (ItemId %d): %s at %s, %s\n", entry, data.ItemId,
                data.Name.str().c_str(), orv::GeoLatitude(data.LatLow, orv::dgfDecimal, 5).c_str(),
                orv::GeoLongitude(data.LongLow, orv::dgfDecimal, 5).c_str());
}

void Setup(CLI::App &App, int & /*ExitCode*/) {
    auto o = std::make_shared<TOptions>();
    auto *cmd = App.add_subcommand("add-town", "Add a town at a position");
    cmd->add_option("PATH", o->Path, "The database (base name or any of its files)")->required();
    cmd->add_option("NAME", o->Name, "Name of the town (the first 59 characters are kept)")
        ->required();
    // Out-of-range coordinates are refused during option parsing, before the database is opened.
    cmd->add_option("LAT", o->Latitude, "Latitude in degrees, north positive")
        ->required()
        ->check(CLI::Range(-90.0, 90.0));
    cmd->add_option("LON", o->Longitude, "Longitude in degrees, east positive")
        ->required()
        ->check(CLI::Range(-180.0, 180.0));
    cmd->add_option("--alt", o->Altitude, "Altitude");
    cmd->add_option("--class", o->Class, "Class number")->check(CLI::Range(0, 255));
    cmd->add_option("--tag", o->Tag, "User tag");
    cmd->callback([o] { Run(*o); });
}

} // namespace

ORVTERRA_SUBCOMMAND("db", "add-town", Setup)
