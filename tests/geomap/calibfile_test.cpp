// Calibration files: the exact text written, round trips of every model through files and
// streams, the data-set search, the differences between reading into a map and into a record,
// and damaged or oversized input.
#include "geomap/Orv_geomap.h"

#include "MapErrorMessage.h"
#include "TempDir.h"
#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace orv;

namespace {

// Reads in binary so that the CR LF pairs are compared exactly as written.
std::string ReadBytes(const std::string& FileName) {
    std::ifstream in(FileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is rewound to 0 after writing, so the parsers read from the start.
std::unique_ptr<TMemoryStream> StreamOf(const std::string& Text) {
    auto stream = std::make_unique<TMemoryStream>();
    stream->WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
    stream->SetPosition(0);
    return stream;
}

// A data set's start line and its elements, lines joined with LF.
std::string DataSet(const std::string& Id, const std::string& Attributes, const std::string& Body) {
    // Attributes are pasted in raw after the id, so each must begin with a blank. No XML
    // declaration is written.
    return "<geomap sig=\"VORODivor\" vers=\"1.0\" id=\"" + Id + "\"" + Attributes + ">\n" + Body +
           "</geomap>\n";
}

// The map is named GeoMap1 so that its error messages carry that component name.
struct TCalibFileFixture : testing::Test {
    TGeoMap Map{nullptr};
    orvtest::TTempDir Dir;
    TCalibFileFixture() { Map.SetName("GeoMap1"); }

    // ParseText fills a free record and model; LoadText goes through the map and changes Map.
    bool ParseText(const std::string& Text, const std::string& Id, TCalibData& Data,
                   TCalibModel& Model) {
        auto stream = StreamOf(Text);
        return ParseCalibData(stream.get(), Id, Data, Model);
    }
    bool LoadText(const std::string& Text, const std::string& Id) {
        auto stream = StreamOf(Text);
        return Map.LoadCalDataFromXML(*stream, Id);
    }
};

// Corners span 46.5 to 47.5 and 8.0 to 9.5; the three calibration quads fill the 1-based array
// from index 1.
TCalibData ExampleRecord() {
    TCalibData d;
    d.MapFName = "alps.jpg";
    d.Caption = "Alps";
    d.Corners[gcoTopLeft] = {47.5, 8.0};
    d.Corners[gcoBottomLeft] = {46.5, 8.0};
    d.Corners[gcoBottomRight] = {46.5, 9.5};
    d.Corners[gcoTopRight] = {47.5, 9.5};
    d.Resolution = 108.75;
    d.NumCalQuads = 3;
    d.CalQuads[1] = {47.4, 8.1, 50, 60};
    d.CalQuads[2] = {46.6, 8.2, 70, 940};
    d.CalQuads[3] = {47.0, 9.4, 1400, 500};
    return d;
}

} // namespace

TEST_F(TCalibFileFixture, WritesTheDocumentedLayoutByteForByte) {
    const std::string name = Dir.File("alps.xml");
    {
        TTextFile file(name);
        file.Rewrite();
        // true writes the XML declaration and a blank line first; the second call passes false and
        // starts at the blank line.
        WriteRawCalDataToOpenXMLFile(file, true, "map1", ExampleRecord(), cmEquiRect);
        file.Close();
    }
    // Coordinates take five decimals, the resolution three, and pixels are integers. Each item is
    // followed by a blank, and every line ends in CR LF.
    EXPECT_EQ(ReadBytes(name),
              "<?xml version=\"1.0\"?>\r\n"
              "\r\n"
              "<!-- TGeoMap Calibration / ORV Component Suite -->\r\n"
              "<geomap sig=\"VORODivor\" vers=\"1.0\" id=\"map1\" model=\"equirect\" "
              "map=\"alps.jpg\" caption=\"Alps\">\r\n"
              "<corners>\r\n"
              "[47.50000,8.00000] [46.50000,8.00000] [46.50000,9.50000] [47.50000,9.50000] \r\n"
              "</corners>\r\n"
              "<resolution>108.750</resolution>\r\n"
              "<ellipsoid>gelWGS84</ellipsoid>\r\n"
              "<calquads npoints=\"3\">\r\n"
              "[47.40000,8.10000,50,60] [46.60000,8.20000,70,940] [47.00000,9.40000,1400,500] \r\n"
              "</calquads>\r\n"
              "</geomap>\r\n");

    // Graticule lines (the value in the locale's general format), UTM elements, no header.
    TCalibData d;
    // Only the top-left corner is set; the other three are written as zeros.
    d.Corners[gcoTopLeft] = {-1.5, -0.25};
    d.UTMZone = 32;
    d.UTMSouth = true;
    d.Ellipsoid = gelWGS72;
    d.NumCalLines = 2;
    d.CalLines[1].LineType = gtlParallel;
    d.CalLines[1].LineValue = 47.5;
    d.CalLines[1].NumPoints = 3;
    d.CalLines[1].CalPoints[1] = {10, 12};
    d.CalLines[1].CalPoints[2] = {500, 20};
    d.CalLines[1].CalPoints[3] = {-990, 35};
    // The second line keeps the default type, written as meridian with 0 points and an empty line
    // between the tags.
    d.CalLines[2].LineValue = 0.00001;
    // With a comma separator, the line values follow it (47,5, and 1E-5 in the general format),
    // while the fixed-format corners keep the point.
    SetDecimalSeparator(',');
    {
        TTextFile file(name);
        file.Rewrite();
        WriteRawCalDataToOpenXMLFile(file, false, "g", d, cmParabolicIp);
        file.Close();
    }
    // The point is restored before the comparison, so a failing expectation does not leave the
    // comma for later tests.
    SetDecimalSeparator('.');
    EXPECT_EQ(ReadBytes(name),
              "\r\n"
              "<!-- TGeoMap Calibration / ORV Component Suite -->\r\n"
              "<geomap sig=\"VORODivor\" vers=\"1.0\" id=\"g\" model=\"parabolicip\" map=\"\" "
              "caption=\"\">\r\n"
              "<corners>\r\n"
              "[-1.50000,-0.25000] [0.00000,0.00000] [0.00000,0.00000] [0.00000,0.00000] \r\n"
              "</corners>\r\n"
              "<utmzone>32</utmzone>\r\n"
              "<utmsouth>TRUE</utmsouth>\r\n"
              "<ellipsoid>gelWGS72</ellipsoid>\r\n"
              "<calline type=\"parallel\" value=\"47,5\" npoints=\"3\">\r\n"
              "[10,12] [500,20] [-990,35] \r\n"
              "</calline>\r\n"
              "<calline type=\"meridian\" value=\"1E-5\" npoints=\"0\">\r\n"
              "\r\n"
              "</calline>\r\n"
              "</geomap>\r\n");
}

TEST_F(TCalibFileFixture, EveryModelSurvivesFileAndStream) {
    // The loop runs from cmParabolicIp through cmUndefined inclusive.
    for (int m = cmParabolicIp; m <= cmUndefined; ++m) {
        const auto model = static_cast<TCalibModel>(m);
        SCOPED_TRACE(m);
        TGeoMap source(nullptr);
        source.SetCalibModel(model);
        source.SetMapCaption("Alpine \u00C9tude");
        // Each model gets calibration input of its own kind. The parabolic model gets three
        // graticule lines of three points plus a one-point meridian, UTM gets three points in zone
        // 32 south, the other models get four geographic points, and cmUndefined gets none.
        if (model == cmParabolicIp) {
            for (int k = 0; k < 3; ++k) {
                source.AddCalibPoint(gtlParallel, 47.5, 10 + 400 * k, 12 + k);
                source.AddCalibPoint(gtlParallel, 46.25, 10 + 400 * k, 500 + 3 * k);
                source.AddCalibPoint(gtlMeridian, 8.0, 20 + k, 10 + 300 * k);
            }
            source.AddCalibPoint(gtlMeridian, 9.0, 900, 40); // a short line
        } else if (model == cmUTM) {
            source.SetUTMZone(32);
            source.SetUTMHemisphere(hemiSouth);
            source.AddCalibPoint(5200000.5, 400000.25, 32, hemiSouth, 50, 60);
            source.AddCalibPoint(5100000.0, 400100.0, 32, hemiSouth, 70, 940);
            source.AddCalibPoint(5150000.0, 480000.0, 32, hemiSouth, 1400, 500);
        } else if (model != cmUndefined) {
            source.AddCalibPoint(47.4, 8.1, 50, 60);
            source.AddCalibPoint(46.6, 8.2, 70, 940);
            source.AddCalibPoint(47.0, 9.4, 1400, 500);
            source.AddCalibPoint(46.9, 8.9, 1000, 450);
        }
        const std::string name = Dir.File("m.xml");
        source.SaveCalDataAsXML(name, "Set" + std::to_string(m));
        TMemoryStream written;
        source.SaveCalDataAsXML(written, "x");

        TGeoMap fromFile(nullptr), fromStream(nullptr);
        // The set is saved as Set<m> and found as set<m>, so ids are compared without letter case.
        ASSERT_TRUE(fromFile.LoadCalDataFromXML(name, "set" + std::to_string(m)));
        written.SetPosition(0);
        // An empty id takes the first data set; the position check shows the whole written stream
        // is consumed.
        ASSERT_TRUE(fromStream.LoadCalDataFromXML(written, ""));
        EXPECT_EQ(written.Position(), written.Size());
        for (TGeoMap* loaded : {&fromFile, &fromStream}) {
            EXPECT_EQ(loaded->CalibModel(), model);
            EXPECT_EQ(loaded->Caption(), "Alpine \u00C9tude");
            const TCalibData& a = source.CalibData();
            const TCalibData& b = loaded->CalibData();
            EXPECT_EQ(b.NumCalQuads, a.NumCalQuads);
            for (int i = 1; i <= a.NumCalQuads; ++i)
                EXPECT_EQ(b.CalQuads[i], a.CalQuads[i]) << i;
            // Lines of fewer than three points are written but not loaded into a map.
            EXPECT_EQ(b.NumCalLines, model == cmParabolicIp ? 3 : 0);
            for (int i = 1; i <= b.NumCalLines; ++i)
                EXPECT_EQ(b.CalLines[i], a.CalLines[i]) << i;
            // Models other than UTM load zone -1 and the northern hemisphere.
            EXPECT_EQ(b.UTMZone, model == cmUTM ? 32 : -1);
            EXPECT_EQ(b.UTMSouth, model == cmUTM);
            for (int c = 0; c < 4; ++c) {
                // The tolerances match the five decimals written for corners and the three for the
                // resolution.
                EXPECT_NEAR(b.Corners[c].Latit, a.Corners[c].Latit, 5e-6);
                EXPECT_NEAR(b.Corners[c].Longit, a.Corners[c].Longit, 5e-6);
            }
            EXPECT_NEAR(b.Resolution, a.Resolution, 5e-4);
        }
        TCalibData record;
        TCalibModel parsedModel = cmUndefined;
        // Parsing into a record keeps the short line, so its line count equals the source's, the
        // short line included.
        ASSERT_TRUE(ParseCalibData(name, "", record, parsedModel));
        EXPECT_EQ(parsedModel, model);
        EXPECT_EQ(record.NumCalLines, source.CalibData().NumCalLines); // the short line stays
    }
}

TEST_F(TCalibFileFixture, FindsDataSetsByIdInAnyCase) {
    const std::string text =
        "<geomap sig=\"other\" id=\"b\" model=\"utm\">\n" // no signature: not a start line
        "<GEOMAP SIG=\"VORODivor\" ID=\"A\" MODEL=\"equirect\" map=\"A.JPG\" caption=\"First\">\n"
        "<resolution>5</resolution>\n</geomap>\n" +
        DataSet("b", " model=\"Conicconformal\" map=\" Maps/B.Jpg \" caption=\" Big \"B\" map\"",
                "<resolution>7.5</resolution>\n");
    // Set b's map and caption carry blanks around them; the expectations below show they are
    // dropped.
    EXPECT_TRUE(LoadText(text, "B"));
    EXPECT_EQ(Map.CalibModel(), cmConicConformal);
    EXPECT_EQ(Map.CalibData().MapFName, "maps/b.jpg"); // the map name is read in lower case
    EXPECT_EQ(Map.Caption(), "Big");                   // up to the quote inside it
    EXPECT_EQ(Map.CalibData().Resolution, 7.5);

    // An empty id takes the first start line with the signature, set A.
    EXPECT_TRUE(LoadText(text, ""));
    EXPECT_EQ(Map.CalibModel(), cmEquiRect);
    EXPECT_EQ(Map.Caption(), "First");

    // Not found: the last start line's model, map and caption stay; nothing else is read.
    EXPECT_FALSE(LoadText(text, "c"));
    EXPECT_EQ(Map.CalibModel(), cmConicConformal);
    EXPECT_EQ(Map.Caption(), "Big");
    // Resolution 5 is left from loading set A, because set c is never found and no element is
    // read.
    EXPECT_EQ(Map.CalibData().Resolution, 5.0);

    TCalibData record;
    record.Resolution = 1;
    TCalibModel model = cmUTM;
    // The record parser also takes model and caption from the last start line, and keeps the
    // caller's resolution of 1.
    EXPECT_FALSE(ParseText(text, "c", record, model));
    EXPECT_EQ(model, cmConicConformal);
    EXPECT_EQ(record.Caption, "Big");
    EXPECT_EQ(record.Resolution, 1.0);
    // A null stream and a missing file both give false without raising.
    EXPECT_FALSE(ParseCalibData(nullptr, "", record, model));
    EXPECT_FALSE(ParseCalibData(Dir.File("missing.xml"), "", record, model));
    EXPECT_FALSE(Map.LoadCalDataFromXML(Dir.File("missing.xml"), ""));
}

TEST_F(TCalibFileFixture, MapAndRecordReadersDiffer) {
    const std::string text = DataSet(
        "s", "",
        "<calline type=\"Meridian\" value=\"8,25\" npoints=\"2\">\n[1,2] [3,4]\n</calline>\n"
        "<calline type=\"parallel\" value=\"4.5e1\" npoints=\"3\">[1,2] [3,4] [5,6]</calline>\n"
        "<utmzone>33</utmzone><ellipsoid>gelNoSuchThing</ellipsoid>\n");
    // The record: no model attribute means the biquadratic model; short lines are kept; elements
    // not in the text keep the caller's values.
    TCalibData record;
    // These preset values show that elements absent from the text keep what the caller had.
    record.NumCalQuads = 1;
    record.CalQuads[1] = {1, 2, 3, 4};
    record.Resolution = 9;
    record.Ellipsoid = gelClrk66;
    TCalibModel model = cmUTM;
    ASSERT_TRUE(ParseText(text, "S", record, model));
    EXPECT_EQ(model, cmBiquadraticPn);
    ASSERT_EQ(record.NumCalLines, 2);
    EXPECT_EQ(record.CalLines[1].LineType, gtlMeridian);
    // The type matches without case, and value 8,25 is read with a comma as 8.25; 4.5e1 below is
    // read as 45.
    EXPECT_EQ(record.CalLines[1].LineValue, 8.25);
    EXPECT_EQ(record.CalLines[1].NumPoints, 2);
    EXPECT_EQ(record.CalLines[2].LineValue, 45.0);
    EXPECT_EQ(record.CalLines[2].CalPoints[3], (TPoint{5, 6}));
    EXPECT_EQ(record.NumCalQuads, 1);
    EXPECT_EQ(record.Resolution, 9.0);
    EXPECT_EQ(record.UTMZone, 33);
    EXPECT_EQ(record.Ellipsoid, gelWGS84); // unknown ellipsoid text

    // The map: no model attribute means no model; the short line is dropped.
    ASSERT_TRUE(LoadText(text, "s"));
    EXPECT_EQ(Map.CalibModel(), cmUndefined);
    // Only the three-point parallel survives in the map; the two-point meridian is dropped.
    ASSERT_EQ(Map.CalibData().NumCalLines, 1);
    EXPECT_EQ(Map.CalibData().CalLines[1].LineType, gtlParallel);

    // An unknown model name gives cmUndefined in the record.
    ASSERT_TRUE(ParseText(DataSet("s", " model=\"mercator\"", ""), "", record, model));
    EXPECT_EQ(model, cmUndefined);
}

TEST_F(TCalibFileFixture, UTMSouthNeedsTheWordTrue) {
    // Only the exact word true, in any case, counts; a leading blank, another word or nothing
    // gives false.
    const std::pair<std::string, bool> cases[] = {
        {"true", true}, {"TRUE", true}, {"yes", false}, {" true", false}, {"", false}};
    for (const auto& [content, south] : cases) {
        SCOPED_TRACE(content);
        ASSERT_TRUE(LoadText(DataSet("", "", "<utmsouth>" + content + "</utmsouth>"), ""));
        EXPECT_EQ(Map.CalibData().UTMSouth, south);
    }
}

TEST_F(TCalibFileFixture, MalformedElementsRaiseInBothForms) {
    const std::string mismatch =
        "specified number of calibration points and actual number does not match";
    // Each list goes one past its limit: 26 lines for 25, 201 quads for 200, and, below, 11 points
    // for 10.
    std::string manyLines, manyQuads = "<calquads npoints=\"201\">";
    for (int i = 0; i < 26; ++i)
        manyLines += "<calline type=\"parallel\" value=\"" + std::to_string(i) +
                     "\" npoints=\"3\">[1,1] [2,2] [3,3]</calline>\n";
    for (int i = 0; i < 201; ++i)
        manyQuads += "[1.0,2.0,3,4] ";
    manyQuads += "</calquads>";
    std::string elevenPoints;
    for (int i = 0; i < 11; ++i)
        elevenPoints += "[1,1] ";
    const std::pair<std::string, std::string> cases[] = {
        {"<calline type=\"parallel\" value=\"1\" npoints=\"3\">[1,2] [3,4]</calline>", mismatch},
        {"<calquads npoints=\"3\">[1.0,2.0,3,4]</calquads>", mismatch},
        {"<calquads npoints=\"99999999999999\">[1.0,2.0,3,4]</calquads>", mismatch},
        {"<calline type=\"equator\" value=\"0\" npoints=\"0\"></calline>",
         "invalid type of graticule line: type=\"equator\""},
        {"<calline value=\"0\" npoints=\"0\"></calline>",
         "invalid type of graticule line: type=\"\""},
        {"<calline type=\"meridian\" value=\"1\" npoints=\"11\">" + elevenPoints + "</calline>",
         "more than 10 points on a graticule line"},
        {manyLines, "more than 25 graticule lines"},
        {manyQuads, "more than 200 calibration points"},
        {"<corners>[1,2] [1,2] [1,2] [1,2] [1,2]</corners>", "more than 4 corners"},
    };
    for (const auto& [body, text] : cases) {
        SCOPED_TRACE(text);
        const std::string file = DataSet("", " model=\"parabolicip\"", body);
        // Map errors carry the component name; the record parser's errors start with
        // ParseCalibData.
        EXPECT_EQ(orvtest::MapErrorMessage([&] { LoadText(file, ""); }),
                  "Component \"GeoMap1\": " + text);
        // The record keeps every count within its capacity.
        const TCalibData& d = Map.CalibData();
        EXPECT_LE(d.NumCalLines, kMaxCalLines);
        EXPECT_LE(d.NumCalQuads, kMaxCalQuads);
        for (int i = 1; i <= d.NumCalLines; ++i)
            EXPECT_LE(d.CalLines[i].NumPoints, kMaxLinePoints);
        TCalibData record;
        TCalibModel model = cmUndefined;
        EXPECT_EQ(orvtest::MapErrorMessage([&] { ParseText(file, "", record, model); }),
                  "ParseCalibData: " + text);
    }
    // What was read before the error stays in the map; a mismatched point list keeps the points
    // that were read.
    EXPECT_EQ(orvtest::MapErrorMessage([&] {
                  LoadText(DataSet("", "",
                                   "<resolution>3</resolution><calquads npoints=\"5\">"
                                   "[1.0,2.0,3,4] [5.0,6.0,7,8]</calquads>"),
                           "");
              }),
              "Component \"GeoMap1\": " + mismatch);
    // The resolution read before the bad element, and the two quads actually read, stay in the
    // map.
    EXPECT_EQ(Map.CalibData().Resolution, 3.0);
    EXPECT_EQ(Map.CalibData().NumCalQuads, 2);
}

TEST_F(TCalibFileFixture, DamagedInputNeverCrashes) {
    const std::string good =
        DataSet("", " model=\"equirect\"",
                "<corners>[47.5,8.0] [46.5,8.0] [46.5,9.5] [47.5,9.5] </corners>\n"
                "<calquads npoints=\"3\">[47.4,8.1,50,60] [46.6,8.2,70,940] [47.0,9.4,1400,500] "
                "</calquads>\n");
    std::string garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    // Every truncation, then garbage with and without a start line in front.
    std::vector<std::string> inputs;
    // Prefixes of the good set, cut every 7 bytes from the empty string on.
    for (size_t n = 0; n < good.size(); n += 7)
        inputs.push_back(good.substr(0, n));
    inputs.push_back(garbage);
    // The good start line followed by garbage, so the element parsers see the garbage.
    inputs.push_back(good.substr(0, good.find('\n') + 1) + garbage);
    // Numbers out of range, empty and broken brackets, and a sign with no digits.
    inputs.push_back(DataSet("", "",
                             "<corners>[1e999999,-1e-99999] [,] [] [[[]]</corners>"
                             "<utmzone>-99999999999999999</utmzone><resolution>"
                             "--</resolution>"));
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.size());
        TCalibData record;
        TCalibModel model = cmUndefined;
        // If LoadText raises, ParseText is skipped for that input; only EORVGeoMapError may escape
        // either reader.
        try {
            LoadText(input, "");
            ParseText(input, "", record, model);
        } catch (const EORVGeoMapError&) {
        }
        // Whatever the input, the map's quad count never exceeds its capacity.
        EXPECT_LE(Map.CalibData().NumCalQuads, kMaxCalQuads);
    }
}

TEST_F(TCalibFileFixture, CalibDataFileLoadsTheFile) {
    const std::string name = Dir.File("cal.xml");
    {
        TTextFile file(name);
        file.Rewrite();
        WriteRawCalDataToOpenXMLFile(file, true, "first", ExampleRecord(), cmEquiRect);
        file.Close();
    }
    // Setting the name loads the file at once; no separate load call precedes the checks below.
    Map.SetCalDatName(name);
    EXPECT_EQ(Map.CalibDataFile(), name);
    EXPECT_EQ(Map.CalibModel(), cmEquiRect);
    EXPECT_EQ(Map.CalibData().NumCalQuads, 3);
    EXPECT_EQ(Map.CalibData().Resolution, 108.75); // corners and resolution stay as read
    EXPECT_EQ(Map.CalibData().Corners[gcoBottomRight], (TCoords{46.5, 9.5}));
    bool valid = false;
    // Pixel (50, 60) is the first quad's own position, so the latitude comes back as its 47.4.
    EXPECT_NEAR(Map.CalcLatitude(50, 60, valid), 47.4, 1e-9);
    EXPECT_TRUE(valid);
}
