// The view options shared by the map-rendering commands and the composition of a map view of a
// given size into a PNG file, without a window.
#pragma once

#include "geomap/Orv_geomap.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace orvterra {

struct TViewOptions {
    std::optional<orv::TPoint> Size; // width and height of the view; default: the image's size
    std::optional<double> Magnification;
    std::optional<orv::TPoint> TopLeft;
    std::optional<std::pair<double, double>> Center; // latitude, longitude
    std::optional<bool> AntiAlias;
    std::string Output; // the PNG file
};

// What is drawn over the map image: landmarks from a file and the graticule or UTM grid.
struct TOverlayOptions {
    std::string LandmarkFile; // empty: none
    std::string LandmarkId;   // data set of the landmark file (default: the first)
    orv::TShowGrat Graticule = orv::sgNone;
    std::optional<double> GridSpacing; // degrees for the graticule, metres for the UTM grid
};

// A map that composes views off screen; it may hand itself an image directly.
class TRenderMap : public orv::TGeoMap {
public:
    TRenderMap() : orv::TGeoMap(nullptr) { SetName("RenderMap"); }
    using orv::TGeoMap::UseMapImage;
};

// Adds --size, --magnification, --topleft, --center, --antialias and -o to Command.
void AddViewOptions(CLI::App& Command, TViewOptions& Options);

// Adds --landmarks, --landmarks-id, --graticule and --grid-spacing to Command.
void AddOverlayOptions(CLI::App& Command, TOverlayOptions& Options);
// Loads the landmark file and sets the graticule as the options say; a landmark file that cannot
// be read or holds no such data set raises orv::Exception.
void ApplyOverlays(TRenderMap& Map, const TOverlayOptions& Options);

// Sizes the map's view, sets magnification, anti-aliasing and position as the options say,
// paints once and writes the view to Options.Output as PNG. A --center position the calibration
// cannot place raises orv::Exception.
void RenderView(TRenderMap& Map, const TViewOptions& Options);

} // namespace orvterra
