// Options and messages shared by the coordinate commands of orvterra: the coordinates themselves,
// the number of decimals, the ellipsoid, and the texts for positions out of range.
#pragma once

#include "geobasics/Orv_geobasics.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace orvterra {

// Decimals of the results: metres (grid and cartesian coordinates, heights) and degrees.
struct TPrecision {
    int Metres = 3;
    int Degrees = 9;
};

// Adds the positional coordinates (Names for the help text, such as "LAT LON"). Without them the
// command reads lines from standard input.
void AddCoordinates(CLI::App* Command, std::vector<std::string>& Coordinates,
                    const std::string& Names);
// Adds --precision N: when given, every number of the results gets N decimals (0..17).
void AddPrecisionOption(CLI::App* Command, TPrecision& Precision);
// Adds --ellipsoid ID: an identifier as "orvterra ellipsoids" lists it, with or without its "gel"
// prefix and in any letter case, or its ordinal; WGS 84 when not given.
void AddEllipsoidOption(CLI::App* Command, orv::TGeoEllipsoid& Ellipsoid);

// The ellipsoid named by Text as --ellipsoid takes it; false when there is none.
bool ParseEllipsoid(const std::string& Text, orv::TGeoEllipsoid& Ellipsoid);

// "latitude 85, longitude 10 is outside the UTM grid (...): zone 0"
std::string OutsideUTMGridMessage(double Latitude, double Longitude);
// "latitude 95 is outside -90..90"
std::string LatitudeOutOfRangeMessage(double Latitude);

} // namespace orvterra
