// orvterra demo-map: draws a small map of an invented region, calibrates it with its four corner
// positions, adds its towns as landmarks and renders a view of it with a graticule to PNG, so
// that the renderer can be seen without any files.
#include "command.h"
#include "render_view.h"

#include "platform/sysutils.h"

#include <cstdio>
#include <vector>

namespace {

using orv::TPoint;

// The invented region: latitude 48 (top) down to 44, longitude 6 (left) to 12, drawn at 200
// pixels per degree of longitude and 225 per degree of latitude.
constexpr double kNorth = 48, kSouth = 44, kWest = 6, kEast = 12;
constexpr int32_t kImageW = 1200, kImageH = 900;

TPoint PixelOf(double Lat, double Lon) {
    return {orv::Round((Lon - kWest) / (kEast - kWest) * kImageW),
            orv::Round((kNorth - Lat) / (kNorth - kSouth) * kImageH)};
}

std::vector<TPoint> Outline(const std::vector<std::pair<double, double>>& Positions) {
    std::vector<TPoint> points;
    for (const auto& [lat, lon] : Positions)
        points.push_back(PixelOf(lat, lon));
    return points;
}

void DrawDemoMap(orv::TBitmap& Image) {
    Image.SetPixelFormat(orv::pf24bit);
    Image.SetSize(kImageW, kImageH);
    orv::TCanvas& c = Image.Canvas();
    c.Brush().SetColor(0xE6C89B); // sea
    c.FillRect(orv::Rect(0, 0, kImageW, kImageH));
    c.Pen().SetColor(0x3C7828);
    c.Brush().SetColor(0xAADCC3); // land
    c.Polygon(Outline({{47.6, 6.4},
                       {47.8, 8.5},
                       {47.3, 11.6},
                       {45.9, 11.8},
                       {44.4, 10.9},
                       {44.6, 9.0},
                       {45.2, 7.8},
                       {44.3, 6.6},
                       {46.2, 6.2}}));
    c.Pen().SetColor(0x8C5A1E);
    c.Brush().SetColor(0xE6B478); // a lake
    const TPoint lakeA = PixelOf(46.6, 8.6), lakeB = PixelOf(46.1, 9.6);
    c.Ellipse(lakeA.X, lakeA.Y, lakeB.X, lakeB.Y);
    c.Pen().SetWidth(3); // a river from the lake to the sea
    c.Polyline(Outline({{46.1, 9.1}, {45.7, 9.4}, {45.4, 10.2}, {45.0, 10.5}, {44.5, 11.2}}));
    c.Pen().SetWidth(1);
    // Labels of the graticule, which the map draws every degree over the image.
    c.Font().SetName("DejaVu Sans");
    c.Font().SetSize(9);
    c.Brush().SetStyle(orv::bsClear);
    for (int lat = 45; lat < kNorth; ++lat)
        c.TextOut(4, PixelOf(lat, kWest).Y + 2, std::to_string(lat) + "\xC2\xB0N");
    for (int lon = 7; lon < kEast; ++lon)
        c.TextOut(PixelOf(kNorth, lon).X + 3, 4,
                  std::to_string(lon) + "\xC2\xB0"
                                        "E");
    c.Brush().SetStyle(orv::bsSolid);
}

// The towns, as landmarks with captions.
void AddTowns(orvterra::TRenderMap& Map) {
    const struct {
        const char* name;
        double lat, lon;
    } towns[] = {{"Orvel", 47.1, 7.4},
                 {"Terrin", 46.3, 10.6},
                 {"Kalmar Bay", 45.1, 10.4},
                 {"Varnholm", 45.6, 7.9}};
    orv::TLandMark style = Map.LandMarkDefault();
    style.SymbolProps = {orv::lmSquare, 5, 0x000000, 0x0000C8, false, 0, 0};
    style.Caption.FontName = "DejaVu Sans";
    style.Caption.FontStyles = orv::fsBold;
    style.Caption.dy = 9;
    Map.SetLandMarkDefault(style);
    for (const auto& town : towns)
        Map.AddLandMark(town.lat, town.lon, 0, town.name, 11, 0x000000);
}

void Run(orvterra::TViewOptions View, orvterra::TOverlayOptions Overlays) {
    orvterra::TRenderMap map;
    orv::TBitmap image;
    DrawDemoMap(image);
    map.UseMapImage(image, "demo-map.bmp");
    // Calibrated by its corners: an equirectangular map is linear in latitude and longitude.
    map.SetCalibModel(orv::cmEquiRect);
    for (double lat : {kNorth, kSouth})
        for (double lon : {kWest, kEast}) {
            const TPoint p = PixelOf(lat, lon);
            map.AddCalibPoint(lat, lon, p.X, p.Y);
        }
    map.SetSuppressPaint(true);
    AddTowns(map);
    map.SetColorGratLine(0x707070);
    if (Overlays.Graticule == orv::sgNone)
        Overlays.Graticule = orv::sgLines;
    if (!Overlays.GridSpacing)
        Overlays.GridSpacing = 1.0;
    orvterra::ApplyOverlays(map, Overlays);
    map.SetSuppressPaint(false);
    if (!View.Size)
        View.Size = TPoint{800, 600};
    if (!View.Magnification)
        View.Magnification = 0.8;
    if (!View.Center && !View.TopLeft)
        View.Center = std::pair{46.3, 9.1};
    orvterra::RenderView(map, View);
    std::printf("%s: %d x %d view at magnification %g of a %d x %d calibrated map\n",
                View.Output.c_str(), View.Size->X, View.Size->Y, map.Magnification(), kImageW,
                kImageH);
}

void Setup(CLI::App& App, int& /*ExitCode*/) {
    auto view = std::make_shared<orvterra::TViewOptions>();
    auto overlays = std::make_shared<orvterra::TOverlayOptions>();
    auto* cmd = App.add_subcommand(
        "demo-map", "Draw and calibrate a small demonstration map and render a view of it to PNG "
                    "(default: 800x600 at 0.8, centred on 46.3,9.1)");
    orvterra::AddViewOptions(*cmd, *view);
    orvterra::AddOverlayOptions(*cmd, *overlays);
    cmd->callback([view, overlays] { Run(*view, *overlays); });
}

} // namespace

ORVTERRA_COMMAND("demo-map", Setup)
