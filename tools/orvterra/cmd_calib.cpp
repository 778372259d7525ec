// orvterra calib: prints a calibration file's data set field by field, and with --check fits it
// and shows how far each calibration point lies from where the fit puts it.
#include "command.h"

#include "geomap/GeoMapText.h"
#include "geomap/Orv_geomap.h"
#include "platform/sysutils.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

namespace {

// Upper limit on width times height of the blank image used when the map image is missing: points
// reaching pixel (1999, 1499) need 2000 x 1500 = 3,000,000 pixels, which is still allowed, while
// one more column is refused.
constexpr int64_t kMaxCheckPixels = 3000000;

// Filled in by the options registered in Setup and shared with the callback through a shared_ptr,
// so the values outlive Setup.
struct TOptions {
    std::string File;
    std::string Id;
    bool Check = false;
};

// Up to 15 significant digits with trailing zeros dropped, so 47.5 prints as "47.5" and 12 as
// "12".
std::string General(double Value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", Value);
    return text;
}

// Prints one "key: value" line per field, then one "calline" and one "calquad" line per entry;
// every count and index is clamped to its array's bounds before use, so a stored count that is
// negative prints no entries and one that is too large cannot read past the arrays.
void PrintCalibData(const orv::TCalibData& d, orv::TCalibModel Model) {
    using orv::FormatFloatFixed;
    // A model value above cmUndefined is printed under cmUndefined's name.
    std::printf(
        "model: %s\n",
        std::string(orv::CalibModelNames[std::min<size_t>(Model, orv::cmUndefined)]).c_str());
    std::printf("map: %s\n", d.MapFName.c_str());
    std::printf("caption: %s\n", d.Caption.c_str());
    std::string corners;
    // Corners are written as lat,lon with five decimals; a blank goes before every corner except
    // corner number 0.
    for (int c = orv::gcoTopLeft; c <= orv::gcoTopRight; ++c)
        corners += (c == 0 ? "" : " ") + FormatFloatFixed(d.Corners[c].Latit, 1, 5) + "," +
                   FormatFloatFixed(d.Corners[c].Longit, 1, 5);
    std::printf("corners: %s\n", corners.c_str());
    std::printf("resolution: %s\n", FormatFloatFixed(d.Resolution, 1, 3).c_str());
    std::printf("utmzone: %d\n", d.UTMZone);
    std::printf("utmsouth: %s\n", orv::BoolToText(d.UTMSouth, 0).c_str());
    // An ellipsoid number outside the id table is printed as entry 0 of the table.
    const auto ellipsoid = static_cast<size_t>(d.Ellipsoid);
    std::printf(
        "ellipsoid: %s\n",
        std::string(orv::GeoEllipsoidId[ellipsoid < orv::GeoEllipsoidId.size() ? ellipsoid : 0])
            .c_str());
    // Calibration lines and their points are numbered from 1.
    for (int i = 1; i <= std::clamp(d.NumCalLines, 0, orv::kMaxCalLines); ++i) {
        const orv::TCalibLine& line = d.CalLines[i];
        const int n = std::clamp(line.NumPoints, 0, orv::kMaxLinePoints);
        // Any line type other than gtlParallel is printed as "meridian"; the line is followed by
        // its value, its point count and then its points as x,y.
        std::string text =
            std::string(line.LineType == orv::gtlParallel ? "parallel" : "meridian") + " " +
            General(line.LineValue) + " " + std::to_string(n);
        for (int k = 1; k <= n; ++k)
            text += " " + std::to_string(line.CalPoints[k].X) + "," +
                    std::to_string(line.CalPoints[k].Y);
        std::printf("calline: %s\n", text.c_str());
    }
    for (int i = 1; i <= std::clamp(d.NumCalQuads, 0, orv::kMaxCalQuads); ++i) {
        const orv::TCalQuad& q = d.CalQuads[i];
        std::printf("calquad: %s %s %d %d\n", FormatFloatFixed(q.Latitude, 1, 5).c_str(),
                    FormatFloatFixed(q.Longitude, 1, 5).c_str(), q.MapX, q.MapY);
    }
}

// Loads the data set into a map whose image is the one the file names (looked for beside the
// file), or a blank image covering the calibration pixels from (0, 0); fits it and prints the
// residual of every calibration point and the quality figures. False when no size is usable.
bool PrintCheck(const TOptions& Options, const orv::TCalibData& Parsed) {
    // The map is loaded from the same file and data set id, so the residuals refer to the data set
    // printed just before.
    orv::TGeoMap map(nullptr);
    map.SetName("calib");
    const std::string directory = orv::ExtractFilePath(Options.File);
    // When the map asks for its image, a file of the same name in the calibration file's directory
    // is used if it exists; otherwise the requested name is left as it was.
    map.OnMapImageRequest = [&](orv::TObject*, std::string& FileName) {
        const std::string beside = directory + orv::ExtractFileName(FileName);
        if (orv::FileExists(beside))
            FileName = beside;
    };
    map.LoadCalDataFromXML(Options.File, Options.Id);
    // A zero width or height means no image was loaded. A blank bitmap is then sized one past the
    // largest pixel coordinate of any quad or line point. Both sides start at 1, so a data set
    // without points gives 1 x 1.
    if (map.MapImgWidth() == 0 || map.MapImgHeight() == 0) {
        int64_t width = 1, height = 1;
        const orv::TCalibData& d = Parsed;
        for (int i = 1; i <= std::clamp(d.NumCalQuads, 0, orv::kMaxCalQuads); ++i) {
            // Coordinates are widened to int64_t so the +1 and the width * height product cannot
            // overflow int.
            width = std::max<int64_t>(width, int64_t(d.CalQuads[i].MapX) + 1);
            height = std::max<int64_t>(height, int64_t(d.CalQuads[i].MapY) + 1);
        }
        for (int i = 1; i <= std::clamp(d.NumCalLines, 0, orv::kMaxCalLines); ++i)
            for (int k = 1; k <= std::clamp(d.CalLines[i].NumPoints, 0, orv::kMaxLinePoints); ++k) {
                width = std::max<int64_t>(width, int64_t(d.CalLines[i].CalPoints[k].X) + 1);
                height = std::max<int64_t>(height, int64_t(d.CalLines[i].CalPoints[k].Y) + 1);
            }
        if (width * height > kMaxCheckPixels) {
            std::cerr << "orvterra calib: the calibration pixels span " << width << " x " << height
                      << " pixels, too large for a check without the map image\n";
            return false;
        }
        auto blank = std::make_unique<orv::TBitmap>();
        // The int32_t casts cannot truncate, because the size check caps each side at
        // kMaxCheckPixels.
        blank->SetSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
        map.SetMapBitMap(*blank);
        // The fit is redone once the image size is known.
        map.RecalcCalibration();
    }
    // The residuals are taken from the map's own calibration data after loading and fitting, not
    // from Parsed.
    const orv::TCalibData& d = map.CalibData();
    for (int i = 1; i <= d.NumCalQuads; ++i) {
        const orv::TCalQuad& q = d.CalQuads[i];
        int32_t x = 0, y = 0;
        // The UTM model has its own pixel computation, and every other model uses the general one;
        // a false result prints "invalid" in place of numbers.
        const bool valid = map.CalibModel() == orv::cmUTM
                               ? map.CalcPixelCoordsUTM(q.Latitude, q.Longitude, x, y)
                               : map.CalcPixelCoords(q.Latitude, q.Longitude, x, y);
        // A residual is the fitted pixel minus the stored pixel, computed in long long; for
        // example, a fit at x 105 for a quad stored at x 100 prints 5.
        if (valid)
            std::printf("residual: %d %lld %lld\n", i, static_cast<long long>(x) - q.MapX,
                        static_cast<long long>(y) - q.MapY);
        else
            std::printf("residual: %d invalid\n", i);
    }
    double qualX = 0, qualY = 0;
    map.CalibQuality(qualX, qualY);
    std::printf("quality: %.3f %.3f\n", qualX, qualY);
    return true;
}

// Exit status is 2 when the file does not exist or the check cannot run, and 1 when the file holds
// no matching data set.
void Run(const TOptions& Options, int& ExitCode) {
    if (!orv::FileExists(Options.File)) {
        std::cerr << "orvterra calib: cannot open " << Options.File << "\n";
        ExitCode = 2;
        return;
    }
    orv::TCalibData data;
    orv::TCalibModel model = orv::cmUndefined;
    if (!orv::ParseCalibData(Options.File, Options.Id, data, model)) {
        std::cerr << "orvterra calib: no calibration data set"
                  << (Options.Id.empty() ? std::string() : " \"" + Options.Id + "\"") << " in "
                  << Options.File << "\n";
        ExitCode = 1;
        return;
    }
    PrintCalibData(data, model);
    // The check runs only after the listing has been printed, so the listing still appears when
    // the check fails.
    if (Options.Check && !PrintCheck(Options, data))
        ExitCode = 2;
}

void Setup(CLI::App& App, int& ExitCode) {
    auto options = std::make_shared<TOptions>();
    auto* cmd = App.add_subcommand("calib", "Print a calibration file's data set");
    cmd->add_option("FILE", options->File, "calibration file")->required();
    cmd->add_option("--id", options->Id, "data set identifier (default: the first data set)");
    cmd->add_flag("--check", options->Check,
                  "fit the calibration and print each point's residual in pixels");
    cmd->callback([options, &ExitCode] { Run(*options, ExitCode); });
}

} // namespace

ORVTERRA_COMMAND("calib", Setup)
