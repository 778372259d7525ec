// The datum table behind HelmertTransform. It belongs to the unit and is not installed; the
// command-line tool lists it and the tests read it.
#pragma once

#include "geobasics/Orv_geobasics.h"

#include <array>

namespace orv {

// One geodetic datum with the seven parameters that take its cartesian coordinates to WGS 84:
// X' = DX + k (X - rz Y + ry Z), Y' = DY + k (rz X + Y - rx Z), Z' = DZ + k (-ry X + rx Y + Z) with
// k = 1 + Scale 1e-6 and the rotations in radians (position-vector sense, linearised).
struct TGeoDatum {
    TShortString<33> Name;   // documentation only
    TShortString<35> Region; // region or country the parameters apply to; documentation only
    TGeoEllipsoid Ellipsoid;
    double DX, DY, DZ;       // translation of the origin, metres
    double Scale;            // scale change, parts per million
    double RotX, RotY, RotZ; // rotations about the axes, arc seconds
};

// Datum number i (1..kGeoDatumCount) is GeoDatumData[i - 1].
extern const std::array<TGeoDatum, kGeoDatumCount> GeoDatumData;

} // namespace orv
