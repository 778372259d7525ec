// Options and messages shared by the coordinate commands of orvterra: the coordinates themselves,
// the number of decimals, the ellipsoid, the conversion that runs them, and the texts for positions
// out of range.
#pragma once

#include "batch.h"

#include "geobasics/Orv_geobasics.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvterra {

// Decimals of the results: metres (grid and cartesian coordinates, heights) and degrees.
struct TPrecision {
    int Metres = 3;
    int Degrees = 9;
};

// The options of a coordinate command; each command offers those it needs.
struct TConversionOptions {
    bool Inverse = false;
    bool South = false;
    orv::TGeoEllipsoid Ellipsoid = orv::gelWGS84;
    TPrecision Precision;
    std::vector<std::string> Coordinates;
};

using TOptionsConverter = std::function<TLineResult(
    const TConversionOptions& Options, const TFields& Fields, TOutput& Out, std::string& Message)>;

// Gives Command its positional coordinates (Names for the help text, such as "LAT LON") and
// --precision, and makes it run Convert over the coordinates or, without them, over the lines of
// standard input, storing the exit status in ExitCode. Returns the options, for the command's own.
std::shared_ptr<TConversionOptions> AddConversion(CLI::App* Command, int& ExitCode,
                                                  const std::string& Names,
                                                  TOptionsConverter Convert);
// Adds --inverse (Help says what it converts) and, when SouthHelp is given, --south.
void AddDirectionFlags(CLI::App* Command, TConversionOptions& Options, const std::string& Help,
                       const std::string& SouthHelp = "");
// Adds --ellipsoid ID: an identifier as "orvterra ellipsoids" lists it, with or without its "gel"
// prefix and in any letter case, or its ordinal; WGS 84 when not given.
void AddEllipsoidOption(CLI::App* Command, orv::TGeoEllipsoid& Ellipsoid);

// The ellipsoid named by Text as --ellipsoid takes it; false when there is none.
bool ParseEllipsoid(const std::string& Text, orv::TGeoEllipsoid& Ellipsoid);

// The latitude and longitude that make up a line; false with a message otherwise.
bool ReadLatLong(const TFields& Fields, double& Latitude, double& Longitude, std::string& Message);

// "latitude 85, longitude 10 is outside the UTM grid (...): zone 0"
std::string OutsideUTMGridMessage(double Latitude, double Longitude);
// "latitude 95 is outside -90..90"
std::string LatitudeOutOfRangeMessage(double Latitude);

} // namespace orvterra
