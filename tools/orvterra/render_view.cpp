// View options of the map-rendering commands and the off-screen composition of a view.
#include "render_view.h"

#include "platform/sysutils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <system_error>

namespace orvterra {

namespace {

// Two numbers separated by Separator ("800x600", "47.5,8.25"); false on any other text.
template <class T> bool ParsePair(const std::string& Text, char Separator, T& First, T& Second) {
    // Only the first separator splits the text. "800x600" gives sep 3, "800" and "600", while
    // "1x2x3" fails because "2x3" is not wholly a number.
    const size_t sep = Text.find(Separator);
    if (sep == std::string::npos)
        return false;
    const auto parse = [](const char* begin, const char* end, T& value) {
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // Requiring ptr == end rejects trailing text such as "800px" or a space. A value that does
        // not fit T gives result_out_of_range, which also returns false.
        return ec == std::errc() && ptr == end;
    };
    const char* text = Text.data();
    return parse(text, text + sep, First) && parse(text + sep + 1, text + Text.size(), Second);
}

// The largest view the tool composes on each side.
constexpr int32_t kMaxViewSide = 16384;

} // namespace

void AddViewOptions(CLI::App& Command, TViewOptions& Options) {
    Command
        .add_option_function<std::string>(
            "--size",
            [&Options](const std::string& Text) {
                int32_t w = 0, h = 0;
                // Each side must be within 1..kMaxViewSide: "0x600" and "16385x1" are rejected,
                // and "16384x1" is accepted.
                if (!ParsePair(Text, 'x', w, h) || w < 1 || h < 1 || w > kMaxViewSide ||
                    h > kMaxViewSide)
                    throw CLI::ValidationError("--size", "expected WxH with sides 1.." +
                                                             std::to_string(kMaxViewSide));
                Options.Size = orv::TPoint{w, h};
            },
            "Size of the view in pixels, WxH (default: the map image's size)")
        ->type_name("WxH");
    Command
        .add_option_function<double>(
            "--magnification",
            [&Options](double Value) {
                // The condition is written as a negation so that NaN, for which every comparison
                // is false, is rejected as well.
                if (!(std::isfinite(Value) && Value > 0))
                    throw CLI::ValidationError("--magnification", "expected a number above 0");
                Options.Magnification = Value;
            },
            "View pixels per map-image pixel (clamped to 0.001..1000)")
        ->type_name("M");
    Command
        .add_option_function<std::string>(
            "--topleft",
            [&Options](const std::string& Text) {
                int32_t x = 0, y = 0;
                // Negative offsets pass, since no range is checked here.
                if (!ParsePair(Text, ',', x, y))
                    throw CLI::ValidationError("--topleft", "expected X,Y in map-image pixels");
                Options.TopLeft = orv::TPoint{x, y};
            },
            "Map-image pixel shown at the view's top-left corner (default 0,0)")
        ->type_name("X,Y");
    Command
        .add_option_function<std::string>(
            "--center",
            [&Options](const std::string& Text) {
                double lat = 0, lon = 0;
                // from_chars for double accepts "inf" and "nan", so isfinite rejects them.
                // Latitude and longitude ranges are left to the calibration test in RenderView.
                if (!ParsePair(Text, ',', lat, lon) || !std::isfinite(lat) || !std::isfinite(lon))
                    throw CLI::ValidationError("--center", "expected LAT,LON in degrees");
                Options.Center = std::pair{lat, lon};
            },
            "Centre the view on a position, kept inside the map image")
        ->type_name("LAT,LON");
    Command
        .add_option_function<std::string>(
            "--antialias",
            [&Options](const std::string& Text) { Options.AntiAlias = Text == "on"; },
            "Area-averaging (on, the default) or nearest-pixel (off) scaling")
        ->check(CLI::IsMember({"on", "off"}))
        ->type_name("on|off");
    Command.add_option("-o,--output", Options.Output, "PNG file to write")
        ->required()
        ->type_name("OUT.png");
}

void RenderView(TRenderMap& Map, const TViewOptions& Options) {
    // One paint at the end, whatever the options change on the way.
    Map.SetSuppressPaint(true);
    // Without --size the view takes the map image's size, so a map with no image yields 0x0 and
    // the exception below.
    const orv::TPoint size =
        Options.Size.value_or(orv::TPoint{Map.MapImgWidth(), Map.MapImgHeight()});
    if (size.X < 1 || size.Y < 1)
        throw orv::Exception("The map has no image to take the view's size from; give --size");
    // The view gets its size before magnification and position are set, so those later steps act
    // on the final bounds.
    Map.SetBounds(0, 0, size.X, size.Y);
    // Each optional setting is applied only when it was given; otherwise the map keeps its own
    // value.
    if (Options.AntiAlias)
        Map.SetAntiAlias(*Options.AntiAlias);
    if (Options.Magnification)
        Map.SetMagnification(*Options.Magnification);
    if (Options.TopLeft)
        Map.SetTopLeft(*Options.TopLeft);
    // Centring comes after TopLeft, so when both are given the centre is the last position set.
    if (Options.Center) {
        const auto [lat, lon] = *Options.Center;
        int32_t x = 0, y = 0;
        // The pixel coordinates are not used. The call only checks that the calibration can place
        // the position, so an unplaceable --center raises an error before the view is moved.
        if (!Map.CalcPixelCoords(lat, lon, x, y))
            throw orv::Exception("The map's calibration cannot place the position " +
                                 orv::FloatToStr(lat) + ", " + orv::FloatToStr(lon));
        Map.BringLocationToCenter(lat, lon);
    }
    // Painting is enabled again before the surface is read, so the PNG shows the settings above.
    Map.SetSuppressPaint(false);
    Map.Surface().SaveToPNGFile(Options.Output);
}

void AddOverlayOptions(CLI::App& Command, TOverlayOptions& Options) {
    Command.add_option("--landmarks", Options.LandmarkFile, "Landmark file drawn over the map")
        ->type_name("FILE");
    Command.add_option("--landmarks-id", Options.LandmarkId,
                       "Data set of the landmark file (default: the first)");
    Command
        .add_option_function<std::string>(
            "--graticule",
            [&Options](const std::string& Text) {
                // The table is built once on first use. Its keys are lower case and Text is
                // lowered before lookup, so "Points" or "BOTH" match.
                static const std::map<std::string, orv::TShowGrat> kShows = {
                    {"points", orv::sgPoints},
                    {"lines", orv::sgLines},
                    {"both", orv::sgPointsAndLines},
                    {"utm", orv::sgUTMGrid},
                    {"points+utm", orv::sgPointsAndUTMGrid}};
                const auto show = kShows.find(orv::LowerCase(Text));
                if (show == kShows.end())
                    throw CLI::ValidationError("--graticule",
                                               "expected points, lines, both, utm or points+utm");
                Options.Graticule = show->second;
            },
            "Calibration point markers, graticule lines, both, or the UTM grid (UTM maps)")
        ->type_name("points|lines|both|utm|points+utm");
    Command
        .add_option_function<double>(
            "--grid-spacing",
            [&Options](double Value) {
                if (!(std::isfinite(Value) && Value > 0))
                    throw CLI::ValidationError("--grid-spacing", "expected a number above 0");
                Options.GridSpacing = Value;
            },
            "Graticule spacing in degrees (up to 60), UTM grid spacing in metres (default: "
            "automatic)")
        ->type_name("D");
}

void ApplyOverlays(TRenderMap& Map, const TOverlayOptions& Options) {
    if (!Options.LandmarkFile.empty()) {
        // The file's existence is checked first, so a missing file gets its own message. A false
        // return from LoadLandMarks is then reported as a missing data set.
        if (!orv::FileExists(Options.LandmarkFile))
            throw orv::Exception("Cannot open file \"" + Options.LandmarkFile + "\": No such file");
        if (!Map.LoadLandMarks(Options.LandmarkFile, Options.LandmarkId))
            throw orv::Exception("Landmark data set \"" + Options.LandmarkId +
                                 "\" not found in \"" + Options.LandmarkFile + "\"");
    }
    // One value sets both spacings, read as degrees for the graticule and metres for the UTM grid.
    if (Options.GridSpacing) {
        Map.SetGratLineDist(*Options.GridSpacing);
        // The value is capped at 1e7 before the cast, which keeps it within int32_t and drops any
        // fraction: 5e8 gives 10000000, and 2500.7 gives 2500.
        Map.SetUTMGridDist(static_cast<int32_t>(std::min(*Options.GridSpacing, 1e7)));
    }
    // The graticule mode is set even when not given, so the default sgNone is passed on
    // explicitly.
    Map.SetShowGrat(Options.Graticule);
}

} // namespace orvterra
