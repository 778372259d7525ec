// Options and messages shared by the coordinate commands of orvterra.
#include "geo_options.h"

#include "platform/sysutils.h"

namespace orvterra {

// The options are shared between the parse callbacks and the command callback. They are returned
// so that the caller can add its own flags, which fill the same object.
std::shared_ptr<TConversionOptions> AddConversion(CLI::App* Command, int& ExitCode,
                                                  const std::string& Names,
                                                  TOptionsConverter Convert) {
    auto options = std::make_shared<TConversionOptions>();
    Command->add_option("coordinates", options->Coordinates,
                        Names + " (without them, lines of standard input are converted)");
    Command
        ->add_option_function<int>(
            "--precision",
            [options](int Decimals) {
                // One value sets both the metre and the degree decimals. Without the option, the
                // defaults of TConversionOptions apply.
                options->Precision = {Decimals, Decimals};
            },
            "Decimals of every number of the results (default 3 for metres, 9 for degrees)")
        ->check(CLI::Range(0, 17));
    // The callback runs after parsing, so it sees every option's final value. ExitCode takes the
    // result of RunConversion.
    Command->callback([options, Convert, &ExitCode] {
        const TConversionOptions& o = *options;
        ExitCode = RunConversion(o.Coordinates,
                                 [&o, &Convert](const TFields& F, TOutput& Out, std::string& M) {
                                     // Each line's fields go to the command's converter together
                                     // with the parsed options.
                                     return Convert(o, F, Out, M);
                                 });
    });
    return options;
}

void AddDirectionFlags(CLI::App* Command, TConversionOptions& Options, const std::string& Help,
                       const std::string& SouthHelp) {
    Command->add_flag("--inverse", Options.Inverse, Help);
    // --south is added only with help text, so ecef, which passes none, has no such flag.
    if (!SouthHelp.empty())
        Command->add_flag("--south", Options.South, SouthHelp);
}

bool ParseEllipsoid(const std::string& Text, orv::TGeoEllipsoid& Ellipsoid) {
    int32_t ordinal = 0;
    // Numbers are tried first as ordinals, so "0" picks the first ellipsoid. An ordinal outside
    // 0..kGeoEllipsoidCount-1 fails and does not fall through to the names.
    if (orv::TryStrToInt(Text, ordinal)) {
        if (ordinal < 0 || ordinal >= orv::kGeoEllipsoidCount)
            return false;
        Ellipsoid = static_cast<orv::TGeoEllipsoid>(ordinal);
        return true;
    }
    for (int i = 0; i < orv::kGeoEllipsoidCount; ++i) {
        const std::string_view id = orv::GeoEllipsoidId[static_cast<size_t>(i)];
        // Names match in any letter case, either the full identifier or the identifier without its
        // first three characters: "gelWGS84" or "WGS84".
        if (orv::SameText(Text, id) || orv::SameText(Text, id.substr(3))) {
            Ellipsoid = static_cast<orv::TGeoEllipsoid>(i);
            return true;
        }
    }
    return false;
}

void AddEllipsoidOption(CLI::App* Command, orv::TGeoEllipsoid& Ellipsoid) {
    Command->add_option_function<std::string>(
        "--ellipsoid",
        [&Ellipsoid](const std::string& Text) {
            // Throwing a ValidationError makes CLI report the bad name while parsing, before any
            // conversion runs.
            if (!ParseEllipsoid(Text, Ellipsoid))
                throw CLI::ValidationError("--ellipsoid", "no ellipsoid \"" + Text +
                                                              "\" (see orvterra ellipsoids)");
        },
        "Ellipsoid identifier (gelWGS84 or WGS84) or ordinal, as orvterra ellipsoids lists them");
}

bool ReadLatLong(const TFields& Fields, double& Latitude, double& Longitude, std::string& Message) {
    double v[2];
    // Exactly two numbers are required.
    if (!ReadNumberFields(Fields, 2, 2, "2 numbers (latitude, longitude)", v, Message))
        return false;
    Latitude = v[0];
    Longitude = v[1];
    return true;
}

std::string OutsideUTMGridMessage(double Latitude, double Longitude) {
    // The message ends in "zone 0", matching the zone that the converters print for such
    // positions.
    return "latitude " + NumberText(Latitude) + ", longitude " + NumberText(Longitude) +
           " is outside the UTM grid (latitudes -80..84, longitudes from -180 to below 180): zone "
           "0";
}

std::string LatitudeOutOfRangeMessage(double Latitude) {
    return "latitude " + NumberText(Latitude) + " is outside -90..90";
}

} // namespace orvterra
