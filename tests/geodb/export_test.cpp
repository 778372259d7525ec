// The GeoJSON export: one feature per entry with the geometry its kind calls for and every
// summary field as a property.
#include "GeoDBTestUtil.h"

#include <nlohmann/json.hpp>

using namespace orv;
using namespace orvtest;
using nlohmann::json;

namespace {
json ReadJson(const std::string &FileName) {
    // Parses the whole file at once.
    std::ifstream in(FileName);
    return json::parse(in);
}
} // namespace

TEST_F(GeoDBTest, ExportWritesAGeoJsonFeatureCollection) {
    Open();
    // The arguments, as the properties below show: name, date, StateFlag 5, coordinates, Altitude
    // 408, ClassFlag 3 and Tag 77. The name bytes are UTF-8 and must reach the property unchanged.
    DB.AddTown("Z\xC3\xBCrich", EncodeDate(2024, 3, 1) + EncodeTime(12, 30, 0, 0), 5,
               {47.37f, 8.54f}, 408, 3, 77);
    AddRiver("Rhein", {{47.5f, 9.5f}, {47.6f, 8.6f}});
    // A clockwise lake without its closing point.
    DB.AddLake("See", {{47.0f, 8.0f}, {47.2f, 8.2f}, {47.0f, 8.4f}}, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    TMetaInfo meta;
    meta.Caption = "Plan";
    AddBlob("plan.png", "png", meta);
    // A river with no points has no geometry.
    AddRiver("Empty", {});
    DB.ExportDataDebug(Dir.File("out.geojson"));

    const json doc = ReadJson(Dir.File("out.geojson"));
    EXPECT_EQ(doc["type"], "FeatureCollection");
    const json &features = doc["features"];
    // One feature per entry, in entry order.
    ASSERT_EQ(features.size(), 5u);
    for (const json &f : features) {
        EXPECT_EQ(f["type"], "Feature");
        EXPECT_TRUE(f.contains("geometry"));
    }

    const json &town = features[0];
    EXPECT_EQ(town["id"], 1);
    // GeoJSON puts longitude first, so {47.37, 8.54} becomes [8.54, 47.37]. The numbers must equal
    // the doubles 47.37 and 8.54, not the slightly different exact values of the floats.
    EXPECT_EQ(town["geometry"], json::parse(R"({"type":"Point","coordinates":[8.54,47.37]})"));
    const json &p = town["properties"];
    EXPECT_EQ(p["Name"], "Z\xC3\xBCrich");
    EXPECT_EQ(p["ItemKind"], "Town");
    EXPECT_EQ(p["Date"], "2024-03-01T12:30:00");
    EXPECT_EQ(p["ClassFlag"], 3);
    EXPECT_EQ(p["Tag"], 77);
    EXPECT_EQ(p["StateFlag"], 5);
    EXPECT_EQ(p["Altitude"], 408.0);
    EXPECT_EQ(p["LatLow"], 47.37);
    // A town has no data block.
    EXPECT_EQ(p["BlobOffset"], -1);
    EXPECT_EQ(p["Entry"], 1);

    EXPECT_EQ(features[1]["geometry"],
              json::parse(R"({"type":"LineString","coordinates":[[9.5,47.5],[8.6,47.6]]})"));
    // The ring is closed and turned counterclockwise.
    EXPECT_EQ(
        features[2]["geometry"],
        json::parse(
            R"({"type":"Polygon","coordinates":[[[8.0,47.0],[8.4,47.0],[8.2,47.2],[8.0,47.0]]]})"));
    // Closed is true although the input lacked its closing point.
    EXPECT_EQ(features[2]["properties"]["Closed"], true);
    EXPECT_TRUE(features[3]["geometry"].is_null());
    EXPECT_EQ(features[3]["properties"]["ItemKind"], "BLOB");
    // Size is the byte count of the BLOB's contents.
    EXPECT_EQ(features[3]["properties"]["Size"], 3);
    EXPECT_EQ(features[3]["properties"]["Caption"], "Plan");
    EXPECT_TRUE(features[4]["geometry"].is_null());
}

TEST_F(GeoDBTest, ExportOfAnEmptyDatabaseIsAnEmptyCollection) {
    // With no database open, no file is written at all.
    DB.ExportDataDebug(Dir.File("closed.geojson"));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("closed.geojson")));
    Open();
    DB.ExportDataDebug(Dir.File("empty.geojson"));
    EXPECT_EQ(ReadJson(Dir.File("empty.geojson")),
              json::parse(R"({"type":"FeatureCollection","features":[]})"));
}
