// orvterra demo-map: draws a small map of an invented region, calibrates it with its four corner
// positions and renders a view of it to PNG, so that the renderer can be seen without any files.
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
    // The graticule, every degree, with its labels.
    c.Pen().SetColor(0x707070);
    c.Font().SetName("DejaVu Sans");
    c.Font().SetSize(9);
    c.Brush().SetStyle(orv::bsClear);
    for (int lat = 45; lat < kNorth; ++lat) {
        const TPoint p = PixelOf(lat, kWest);
        c.MoveTo(0, p.Y);
        c.LineTo(kImageW, p.Y);
        c.TextOut(4, p.Y + 2, std::to_string(lat) + "\xC2\xB0N");
    }
    for (int lon = 7; lon < kEast; ++lon) {
        const TPoint p = PixelOf(kNorth, lon);
        c.MoveTo(p.X, 0);
        c.LineTo(p.X, kImageH);
        c.TextOut(p.X + 3, 4,
                  std::to_string(lon) + "\xC2\xB0"
                                        "E");
    }
    // Towns.
    const struct {
        const char* name;
        double lat, lon;
    } towns[] = {{"Orvel", 47.1, 7.4},
                 {"Terrin", 46.3, 10.6},
                 {"Kalmar Bay", 45.1, 10.4},
                 {"Varnholm", 45.6, 7.9}};
    c.Font().SetSize(11);
    c.Font().SetStyle(orv::fsBold);
    for (const auto& town : towns) {
        const TPoint p = PixelOf(town.lat, town.lon);
        c.Pen().SetColor(0x000000);
        c.Brush().SetStyle(orv::bsSolid);
        c.Brush().SetColor(0x0000C8);
        c.Rectangle(p.X - 5, p.Y - 5, p.X + 6, p.Y + 6);
        c.Brush().SetStyle(orv::bsClear);
        c.TextOut(p.X + 9, p.Y - 9, town.name);
    }
    c.Brush().SetStyle(orv::bsSolid);
}

void Run(orvterra::TViewOptions View) {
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
    auto* cmd = App.add_subcommand(
        "demo-map", "Draw and calibrate a small demonstration map and render a view of it to PNG "
                    "(default: 800x600 at 0.8, centred on 46.3,9.1)");
    orvterra::AddViewOptions(*cmd, *view);
    cmd->callback([view] { Run(*view); });
}

} // namespace

ORVTERRA_COMMAND("demo-map", Setup)
