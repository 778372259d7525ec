// The GeoJSON export of an open database (RFC 7946): one Feature per entry, in entry order.
// Towns are Points, open point lists LineStrings and closed ones Polygons (the ring closed and
// turned counterclockwise as the RFC recommends); BLOBs, undefined items, empty point lists and
// items with coordinates that are not finite have no geometry. Coordinates are the shortest
// decimals that give the stored singles back, so 48.1 is written as 48.1.
#include "geodb/GeoDBInternal.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace orv {

namespace {

using json = nlohmann::ordered_json;

// The stored single as the double of its shortest decimal text; null when not finite.
json Coordinate(float Value) {
    if (!std::isfinite(Value))
        return nullptr;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, Value).ptr;
    double value = 0;
    std::from_chars(text, end, value);
    return value;
}

json Position(const TSCoords &Point) {
    return json::array({Coordinate(Point.Longit), Coordinate(Point.Latit)});
}

bool AllFinite(const TgdbPolygon &Points) {
    return std::all_of(Points.begin(), Points.end(), [](const TSCoords &p) {
        return std::isfinite(p.Latit) && std::isfinite(p.Longit);
    });
}

json Positions(const TgdbPolygon &Points) {
    json positions = json::array();
    for (const TSCoords &p : Points)
        positions.push_back(Position(p));
    return positions;
}

// Twice the signed area in degrees (longitude east, latitude north): positive counterclockwise.
double SignedArea(const TgdbPolygon &Ring) {
    double sum = 0;
    for (size_t i = 0; i + 1 < Ring.size(); ++i)
        sum += static_cast<double>(Ring[i].Longit) * Ring[i + 1].Latit -
               static_cast<double>(Ring[i + 1].Longit) * Ring[i].Latit;
    return sum;
}

json PointListGeometry(const TgdbPolygon &Points, bool Closed) {
    if (Points.empty() || !AllFinite(Points))
        return nullptr;
    if (Points.size() == 1)
        return {{"type", "Point"}, {"coordinates", Position(Points[0])}};
    if (Closed) {
        TgdbPolygon ring = Points;
        if (!(ring.front() == ring.back()))
            ring.push_back(ring.front());
        if (ring.size() >= 4) {
            if (SignedArea(ring) < 0)
                std::reverse(ring.begin(), ring.end());
            return {{"type", "Polygon"}, {"coordinates", json::array({Positions(ring)})}};
        }
    }
    return {{"type", "LineString"}, {"coordinates", Positions(Points)}};
}

json DateText(TDateTime Date) {
    try {
        return DateTimeToISO8601(Date);
    } catch (const EConvertError &) {
        return nullptr;
    }
}

json SummaryProperties(int32_t Entry, const TgdbData &Record) {
    json properties = {
        {"Entry", Entry},
        {"ItemId", Record.ItemId},
        {"Name", Record.Name.str()},
        {"ItemKind", std::string(GDB_ITEMNAMES[Record.ItemKind])},
        {"ClassFlag", Record.ClassFlag},
        {"Tag", Record.Tag},
        {"StateFlag", Record.StateFlag},
        {"Altitude", Coordinate(Record.Altitude)},
        {"Date", DateText(Record.Date)},
        {"LatLow", Coordinate(Record.LatLow)},
        {"LatHigh", Coordinate(Record.LatHigh)},
        {"LongLow", Coordinate(Record.LongLow)},
        {"LongHigh", Coordinate(Record.LongHigh)},
        {"BlobOffset", Record.BlobOffset},
    };
    if (Record.ItemKind == gitBLOB) {
        properties["Size"] = Record.Size();
    } else {
        properties["NumPoints"] = Record.NumPoints;
        properties["Closed"] = Record.Closed;
    }
    return properties;
}

void AddMetaInfo(json &Properties, const TMetaInfo &Info) {
    Properties["Keywords"] = Info.Keywords.str();
    Properties["Caption"] = Info.Caption.str();
    Properties["FilePath"] = Info.FilePath.str();
    Properties["Descriptor"] = Info.Descriptor.str();
    Properties["Comment"] = Info.Comment.str();
}

} // namespace

void TGeoDB::ExportDataDebug(const std::string &FName) {
    if (!IsOpen())
        return;
    CheckNotDatabaseFile("ExportDataDebug", FName);
    TGdbFile data(FNameGDD, fmOpenRead);
    // One feature per line keeps large exports readable and diffable.
    std::string text = "{\"type\": \"FeatureCollection\", \"features\": [\n";
    for (int32_t entry = 1; entry <= FNumSumItems; ++entry) {
        const TgdbData &record = FSumData[static_cast<size_t>(entry - 1)];
        json properties = SummaryProperties(entry, record);
        json geometry = nullptr;
        if (record.ItemKind == gitTown) {
            if (std::isfinite(record.LatLow) && std::isfinite(record.LongLow))
                geometry = {{"type", "Point"}, {"coordinates", Position(ExtractLocation(record))}};
        } else if (IsPointListKind(record.ItemKind) && record.BlobOffset >= 0) {
            geometry = PointListGeometry(ReadPointList(data, "ExportDataDebug", entry, false),
                                         record.Closed);
        } else if (record.ItemKind == gitBLOB) {
            AddMetaInfo(properties, ReadBlobMetaInfo(data, "ExportDataDebug", entry, record));
        }
        const json feature = {{"type", "Feature"},
                              {"id", record.ItemId},
                              {"geometry", geometry},
                              {"properties", properties}};
        text += feature.dump();
        text += entry < FNumSumItems ? ",\n" : "\n";
    }
    text += "]}\n";
    TFileStream out(FName, fmCreate);
    out.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

} // namespace orv
