// Writing calibration files: one data set as lines of text, to a text file or a stream.
//
// Layout of a data set (lines end with CR LF; numbers: positions with 5 decimals, the resolution
// with 3, both with "."; the value of a graticule line in the general format of the locale):
//   <?xml version="1.0"?>                                   only with the header
//   (empty line)
//   <!-- TGeoMap Calibration / ORV Component Suite -->
//   <geomap sig="VORODivor" vers="1.0" id=".." model=".." map=".." caption="..">
//   <corners>
//   [LAT,LON] x 4, top-left, bottom-left, bottom-right, top-right, each followed by a blank
//   </corners>
//   <resolution>RES</resolution>                            when the resolution is positive
//   <utmzone>Z</utmzone> and <utmsouth>TRUE|FALSE</utmsouth>  when the zone is 1..60
//   <ellipsoid>gelWGS84</ellipsoid>
//   per graticule line: <calline type=".." value=".." npoints="N">, "[X,Y] " x N, </calline>
//   <calquads npoints="N">, "[LAT,LON,X,Y] " x N, </calquads>   when there are points
//   </geomap>
// Values are not escaped.
#include "geomap/GeoMapText.h"
#include "geomap/Orv_geomap.h"
#include "geomap/XMLTextSource.h"
#include "kits/core/Orv_streams.h"
#include "platform/sysutils.h"

#include <algorithm>

namespace orv {

namespace {
std::string Fixed5(double Value) {
    return FormatFloatFixed(Value, 1, 5);
}
} // namespace

void WriteCalibDataSet(const std::function<void(std::string_view)>& WriteLine, bool WithHeader,
                       std::string_view DataID, const TCalibData& Data, TCalibModel Model) {
    if (WithHeader)
        WriteLine("<?xml version=\"1.0\"?>");
    WriteLine("");
    WriteLine("<!-- TGeoMap Calibration / ORV Component Suite -->");
    const std::string_view model = CalibModelNames[std::min<size_t>(Model, cmUndefined)];
    WriteLine("<geomap sig=\"VORODivor\" vers=\"1.0\" id=\"" + std::string(DataID) + "\" model=\"" +
              std::string(model) + "\" map=\"" + Data.MapFName + "\" caption=\"" + Data.Caption +
              "\">");
    WriteLine("<corners>");
    std::string corners;
    for (const TCorners c : {gcoTopLeft, gcoBottomLeft, gcoBottomRight, gcoTopRight})
        corners +=
            "[" + Fixed5(Data.Corners[c].Latit) + "," + Fixed5(Data.Corners[c].Longit) + "] ";
    WriteLine(corners);
    WriteLine("</corners>");
    if (Data.Resolution > 0)
        WriteLine("<resolution>" + FormatFloatFixed(Data.Resolution, 1, 3) + "</resolution>");
    if (Data.UTMZone >= 1 && Data.UTMZone <= 60) {
        WriteLine("<utmzone>" + IntToStr(Data.UTMZone) + "</utmzone>");
        WriteLine("<utmsouth>" + BoolToText(Data.UTMSouth, 0) + "</utmsouth>");
    }
    const auto ellipsoid = static_cast<size_t>(Data.Ellipsoid);
    WriteLine("<ellipsoid>" +
              std::string(GeoEllipsoidId[ellipsoid < GeoEllipsoidId.size() ? ellipsoid : 0]) +
              "</ellipsoid>");
    // Counts beyond the record's capacity are not meaningful; write what the record can hold.
    const int32_t lines = std::clamp(Data.NumCalLines, 0, kMaxCalLines);
    for (int32_t i = 1; i <= lines; ++i) {
        const TCalibLine& line = Data.CalLines[i];
        const int32_t n = std::clamp(line.NumPoints, 0, kMaxLinePoints);
        WriteLine(std::string("<calline type=\"") +
                  (line.LineType == gtlParallel ? "parallel" : "meridian") + "\" value=\"" +
                  FloatToStr(line.LineValue) + "\" npoints=\"" + IntToStr(n) + "\">");
        std::string points;
        for (int32_t k = 1; k <= n; ++k)
            points +=
                "[" + IntToStr(line.CalPoints[k].X) + "," + IntToStr(line.CalPoints[k].Y) + "] ";
        WriteLine(points);
        WriteLine("</calline>");
    }
    const int32_t quads = std::clamp(Data.NumCalQuads, 0, kMaxCalQuads);
    if (quads > 0) {
        WriteLine("<calquads npoints=\"" + IntToStr(quads) + "\">");
        std::string points;
        for (int32_t k = 1; k <= quads; ++k) {
            const TCalQuad& q = Data.CalQuads[k];
            points += "[" + Fixed5(q.Latitude) + "," + Fixed5(q.Longitude) + "," +
                      IntToStr(q.MapX) + "," + IntToStr(q.MapY) + "] ";
        }
        WriteLine(points);
        WriteLine("</calquads>");
    }
    WriteLine("</geomap>");
}

void WriteRawCalDataToOpenXMLFile(TTextFile& TxtFile, bool WithHeader, const std::string& DataID,
                                  const TCalibData& CalData, TCalibModel Model) {
    WriteCalibDataSet([&](std::string_view Line) { TxtFile.WriteLn(Line); }, WithHeader, DataID,
                      CalData, Model);
}

void TGeoMap::PrepareCalDataForWriting() {
    CalcExtentsAndResolution();
    FCalib.CalibData.MapFName = FMapImgName;
}

void TGeoMap::WriteCalDataToOpenXMLFile(TTextFile& TxtFile, bool WithHeader,
                                        const std::string& DataID) {
    PrepareCalDataForWriting();
    WriteRawCalDataToOpenXMLFile(TxtFile, WithHeader, DataID, FCalib.CalibData, FCalib.CalibModel);
}

void TGeoMap::SaveCalDataAsXML(const std::string& FileName, const std::string& DataID) {
    TTextFile file(FileName);
    file.Rewrite();
    WriteCalDataToOpenXMLFile(file, true, DataID);
    file.Close();
}

void TGeoMap::SaveCalDataAsXML(TStream& OutStream, const std::string& DataID) {
    PrepareCalDataForWriting();
    WriteCalibDataSet([&](std::string_view Line) { WriteLnStream(OutStream, Line); }, true, DataID,
                      FCalib.CalibData, FCalib.CalibModel);
}

} // namespace orv
