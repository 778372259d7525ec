// orvterra countries: the country table, or the rows whose name or codes contain a text.
#include "command.h"

#include "geobasics/Orv_geobasics.h"
#include "platform/sysutils.h"

#include <cstdio>

namespace {

// True when Text is empty or occurs in the row's name or one of its codes, ignoring letter case.
bool Matches(const orv::TCountryData& Row, const std::string& LowerText) {
    // An empty text matches every row, so running without an argument lists the whole table.
    if (LowerText.empty())
        return true;
    // Only the name and the three codes are searched, not the capital. Each one is lowercased so
    // that it matches the already lowercased text.
    for (const std::string& field :
         {Row.Name.str(), Row.Fips10.str(), Row.ISO3166_2.str(), Row.ISO3166_3.str()})
        if (orv::LowerCase(field).find(LowerText) != std::string::npos)
            return true;
    return false;
}

int Run(const std::string& Text) {
    const std::string lowerText = orv::LowerCase(Text);
    // The header is printed just before the first matching row, so nothing goes to standard output
    // when no row matches. It also records whether any row matched.
    bool header = false;
    for (size_t i = 0; i < orv::CountryData.size(); ++i) {
        const orv::TCountryData& c = orv::CountryData[i];
        if (!Matches(c, lowerText))
            continue;
        if (!header) {
            std::printf("%3s  %-33s %-4s %-3s %-4s %9s %10s  %-19s %9s %10s %6s\n", "no", "name",
                        "fips", "iso", "iso3", "lat", "long", "capital", "lat", "long", "alt");
            header = true;
        }
        // Converted to std::string so that printf receives char pointers.
        const std::string name = c.Name, capital = c.Capital;
        const std::string fips = c.Fips10, iso2 = c.ISO3166_2, iso3 = c.ISO3166_3;
        // The "no" column is the row's index in CountryData, counted from 0.
        std::printf("%3zu  %-33s %-4s %-3s %-4s %9.4f %10.4f  %-19s %9.4f %10.4f %6d\n", i,
                    name.c_str(), fips.c_str(), iso2.c_str(), iso3.c_str(), c.CLat, c.CLong,
                    capital.c_str(), c.CapLat, c.CapLong, c.CapAlt);
    }
    // No match gives a message on standard error and exit status 1.
    if (!header) {
        std::fprintf(stderr, "orvterra: no country's name or codes contain \"%s\"\n", Text.c_str());
        return 1;
    }
    return 0;
}

void Setup(CLI::App& App, int& ExitCode) {
    auto text = std::make_shared<std::string>();
    auto* cmd = App.add_subcommand(
        "countries", "List the countries, or those whose name or codes contain TEXT (any case)");
    cmd->add_option("text", *text, "Part of a name or code, such as \"kingdom\" or \"de\"");
    cmd->callback([text, &ExitCode] { ExitCode = Run(*text); });
}

} // namespace

ORVTERRA_COMMAND("countries", Setup)
