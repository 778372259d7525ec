// Landmark files: finding the section, reading the attributes of landmark elements, what a load
// replaces, and writing files that read back with the same field values.
#include "TempDir.h"
#include "geomap/Orv_geomap.h"
#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace orv;

namespace {

struct TLandMarkFileFixture : testing::Test {
    orvtest::TTempDir Dir;
    TGeoMap Map{nullptr};

    // Every call writes to the same landmarks.xml, so each call replaces the previous file. The
    // stream is a temporary, so it is closed and flushed before the name is returned.
    std::string WriteFile(const std::string& Text) {
        const std::string name = Dir.File("landmarks.xml");
        std::ofstream(name, std::ios::binary) << Text;
        return name;
    }
    static std::string Section(const std::string& Id, const std::string& Elements) {
        return "<gmlandmarks sig=\"VORODivor\" vers=\"1.0\" id=\"" + Id + "\">\n" + Elements +
               "</gmlandmarks>\n";
    }
    // A file holding one landmark element with the given attributes.
    TLandMark ReadOne(const std::string& Attributes) {
        // The section is loaded with an empty id, which takes the first section. Landmark numbers
        // start at 1, so record 1 is the only one read.
        const std::string name = WriteFile(Section("x", "<landmark " + Attributes + " />\n"));
        EXPECT_TRUE(Map.LoadLandMarks(name, ""));
        EXPECT_EQ(Map.NumLandMarks(), 1);
        return Map.LandMarkData(1);
    }
};

} // namespace

// The file holds an XML declaration and a comment before section a. The sections a and " B "
// follow, then a </geomap> end tag, and section c after it. Section c is reached only when it is
// asked for by its own id.
TEST_F(TLandMarkFileFixture, SectionsAreChosenByIdAndLaterSectionsAreReadToo) {
    const std::string name =
        WriteFile("<?xml version=\"1.0\"?>\n\n<!-- test -->\n" +
                  Section("a", "<landmark lat=\"1\" />\n<landmark lat=\"2\" />\n") +
                  Section(" B ", "<landmark lat=\"3\" />\n") + "</geomap>\n" +
                  Section("c", "<landmark lat=\"4\" />\n"));
    struct TCase {
        std::string Id;
        bool Found;
        std::vector<double> Latitudes;
    };
    const std::vector<TCase> cases = {
        {"", true, {1, 2, 3}},  // the first section, then on to the calibration end tag
        {"a", true, {1, 2, 3}}, // b follows a and is read along
        {"b", true, {3}},       // ids compare trimmed and without regard to case
        {"C", true, {4}},       {"d", false, {9}}, // not there: the landmarks stay
    };
    // Each case starts from a single landmark at latitude 9. A failed load therefore shows as {9},
    // and a successful one replaces it.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Id);
        Map.RemoveAllLandMarks();
        Map.AddLandMark(9, 9, 0);
        EXPECT_EQ(Map.LoadLandMarks(name, c.Id), c.Found);
        std::vector<double> latitudes;
        // Landmark numbers run from 1 up to and including NumLandMarks.
        for (int32_t n = 1; n <= Map.NumLandMarks(); ++n)
            latitudes.push_back(Map.LandMarkData(n).Latitude);
        EXPECT_EQ(latitudes, c.Latitudes);
    }
}

// The default's size 33 and font name must not appear in the result. Expected is a
// default-constructed record, so the reader starts from an empty record, not from the map's
// default.
TEST_F(TLandMarkFileFixture, MissingAttributesReadAsEmptyValues) {
    Map.SetLandMarkDefault([] {
        TLandMark lm;
        lm.SymbolProps.Size = 33; // the reader must not take anything from the default
        lm.Caption.FontName = "Default";
        return lm;
    }());
    // The attribute name LONG in capitals is still read as the longitude.
    const TLandMark lm = ReadOne("lat=\"47.5\" LONG=\"8.25\"");
    TLandMark expected;
    expected.Latitude = 47.5;
    expected.Longitude = 8.25;
    // An absent element attribute reads as lmCross.
    expected.SymbolProps.Kind = lmCross;
    EXPECT_EQ(lm, expected);
}

TEST_F(TLandMarkFileFixture, AttributeValuesAreScannedAsTheFormatSays) {
    // Worked values: a comma is taken as the decimal point. The class keeps 300 − 256 = 44. The
    // colour is read as hex. The date is read as YYYYMMDDhhmmss, here on a leap day. The id is cut
    // to 15 characters.
    EXPECT_EQ(ReadOne("lat=\"47,5\"").Latitude, 47.5);
    EXPECT_EQ(ReadOne("lat=\"-4.75e1\"").Latitude, -47.5);
    EXPECT_EQ(ReadOne("class=\"300\"").ClassFlag, 44);
    EXPECT_EQ(ReadOne("caphal=\"257\"").Caption.HAlignment, taRightJustify);
    EXPECT_EQ(ReadOne("transp=\"isTrue\"").SymbolProps.Transparent, true);
    EXPECT_EQ(ReadOne("colorfg=\"00ff8000\"").SymbolProps.FGColor, 0xFF8000u);
    EXPECT_EQ(ReadOne("date=\"20240229133005\"").Time,
              EncodeDate(2024, 2, 29) + EncodeTime(13, 30, 5, 0));
    EXPECT_EQ(ReadOne("id=\"" + std::string(20, 'x') + "\"").Identifier.str(),
              std::string(15, 'x'));
    struct TKindCase {
        std::string Value;
        TLandMarkElement Kind;
    };
    // Element names compare without regard to case. "Plus" and unknown names such as
    // "User-Defined" both read as lmCross.
    for (const TKindCase& c : {TKindCase{"Spade", lmSpade}, TKindCase{"ARROWTO", lmArrowTo},
                               TKindCase{"Plus", lmCross}, TKindCase{"User-Defined", lmCross}}) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(ReadOne("element=\"" + c.Value + "\"").SymbolProps.Kind, c.Kind);
    }
    struct TStyleCase {
        std::string Flags;
        TFontStyles Styles;
    };
    // Flag positions are bold, italic, underline and strikeout in that order, so "0101" sets the
    // second and fourth. In "0010x" the extra character changes nothing.
    for (const TStyleCase& c : {TStyleCase{"0101", fsItalic | fsStrikeOut}, TStyleCase{"1", fsBold},
                                TStyleCase{"", 0}, TStyleCase{"0010x", fsUnderline}}) {
        SCOPED_TRACE(c.Flags);
        EXPECT_EQ(ReadOne("capfst=\"" + c.Flags + "\"").Caption.FontStyles, c.Styles);
    }
}

TEST_F(TLandMarkFileFixture, SuccessfulLoadReplacesAndMissingFileKeepsTheLandMarks) {
    Map.AddLandMark(1, 1, 0);
    Map.SetHighLM(1);
    // An existing but empty section counts as a successful load and leaves zero landmarks. The
    // highlight stays at number 1 although no landmark 1 exists.
    const std::string empty = WriteFile(Section("x", ""));
    EXPECT_TRUE(Map.LoadLandMarks(empty, "x"));
    EXPECT_EQ(Map.NumLandMarks(), 0);
    EXPECT_EQ(Map.HighLightLandMark(), 1); // a load leaves the highlight number alone

    Map.AddLandMark(2, 2, 0);
    const uint64_t paints = Map.PaintCount();
    // A missing file returns false, keeps the landmark added before it, and leaves the paint count
    // unchanged.
    EXPECT_FALSE(Map.LoadLandMarks(Dir.File("missing.xml"), ""));
    EXPECT_EQ(Map.NumLandMarks(), 1);
    EXPECT_EQ(Map.PaintCount(), paints);
}

TEST_F(TLandMarkFileFixture, WrittenLandMarksReadBackWithTheSameFields) {
    Map.SetSuppressPaint(true);
    const TDateTime when = EncodeDate(2025, 12, 31) + EncodeTime(23, 59, 58, 0);
    // The values sit near their limits: 17-digit doubles, 1e-300, tags near the int32 minimum,
    // UTF-8 captions and a background colour with the top byte set. The comparison at the end only
    // passes if the writer keeps every digit and byte.
    for (int i = 0; i < 12; ++i) {
        TLandMark lm;
        lm.Latitude = -89.123456789012345 + i / 3.0;
        lm.Longitude = i == 0 ? 1e-300 : 179.99999999999997 - i * 0.1;
        lm.Altitude = i * -1234.5678901;
        lm.ClassFlag = static_cast<uint8_t>(i * 23);
        lm.Tag = -2147483647 + i;
        lm.SymbolProps = {static_cast<TLandMarkElement>(1 + i % 8),
                          i,
                          0xFFFFFFu - i,
                          0x01020304u * i,
                          i % 2 == 0,
                          -i * 30,
                          i * 7};
        lm.Caption.Text = "Ch\xC3\xA2teau n\xC2\xB0" + std::to_string(i);
        lm.Caption.Size = 8 + i;
        lm.Caption.FontName = "DejaVu Sans";
        lm.Caption.FontStyles = static_cast<TFontStyles>(i % 16);
        lm.Caption.FGColor = 0x00ABCDEFu + i;
        lm.Caption.BGColor = 0xFF000000u;
        lm.Caption.Transparent = i % 3 == 0;
        lm.Caption.dx = -i;
        lm.Caption.dy = i * 2;
        lm.Caption.Direction = i * 15;
        lm.Caption.HAlignment = static_cast<TAlignment>(i % 3);
        lm.Caption.VAlignment = static_cast<TVerticalAlignment>(i % 3);
        lm.Identifier = "ID-" + std::to_string(i);
        lm.Time = i == 0 ? 0 : when + i;
        Map.AddLandMark(0, 0, 0);
        Map.SetLandMarkData(Map.NumLandMarks(), lm);
    }
    const std::string name = Dir.File("out.xml");
    // The map is saved as "Set 1" and loaded as "set 1"; this works because ids compare without
    // regard to case.
    Map.SaveLandmarks(name, "Set 1");

    TGeoMap other{nullptr};
    ASSERT_TRUE(other.LoadLandMarks(name, "set 1"));
    ASSERT_EQ(other.NumLandMarks(), Map.NumLandMarks());
    for (int32_t n = 1; n <= Map.NumLandMarks(); ++n) {
        SCOPED_TRACE(n);
        // Whole records are compared, so every field must survive the write and the read.
        EXPECT_EQ(other.LandMarkData(n), Map.LandMarkData(n));
    }
}

// The caption's double quotes and angle brackets would end the attribute or open a tag. The writer
// turns them into single quotes and parentheses.
TEST_F(TLandMarkFileFixture, WriterKeepsTextsFromBreakingTheElement) {
    Map.AddLandMark(1, 2, 3, "say \"hi\" <b>", 8, 0);
    Map.AddLandMark(4, 5, 6);
    Map.RemoveLastLandMark(); // Plus and user-defined symbols read back as crosses
    TLandMark plus = Map.LandMarkData(1);
    plus.SymbolProps.Kind = lmPlus;
    Map.SetLandMarkData(1, plus);
    Map.AddLandMark(4, 5, 6);
    const std::string name = Dir.File("texts.xml");
    Map.SaveLandmarks(name, "");

    TGeoMap other{nullptr};
    ASSERT_TRUE(other.LoadLandMarks(name, ""));
    ASSERT_EQ(other.NumLandMarks(), 2);
    EXPECT_EQ(other.LandMarkData(1).Caption.Text.str(), "say 'hi' (b)");
    EXPECT_EQ(other.LandMarkData(1).SymbolProps.Kind, lmCross);
    // The second landmark, added after record 1 became a plus, reads back with its own latitude.
    EXPECT_EQ(other.LandMarkData(2).Latitude, 4);
}

TEST_F(TLandMarkFileFixture, TimesTheDateDigitsCannotHoldAreWrittenAsEmptyDates) {
    Map.SetSuppressPaint(true);
    const TDateTime noon = EncodeDate(2020, 6, 1) + 0.5;
    // The first and last times are valid. NaN, 1e7 days and year 0 fall outside what the date
    // digits can hold.
    const TDateTime times[] = {noon, std::nan(""), 1e7, -693594.5 /* year 0 */, noon};
    for (const TDateTime time : times) {
        TLandMark lm;
        lm.Latitude = Map.NumLandMarks() + 1;
        lm.Time = time;
        Map.AddLandMark(0, 0, 0);
        Map.SetLandMarkData(Map.NumLandMarks(), lm);
    }
    const std::string name = Dir.File("times.xml");
    // Writing NaN or an out-of-range time must not throw.
    ASSERT_NO_THROW(Map.SaveLandmarks(name, ""));

    TGeoMap other{nullptr};
    ASSERT_TRUE(other.LoadLandMarks(name, ""));
    ASSERT_EQ(other.NumLandMarks(), 5);
    for (int32_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(other.LandMarkData(n).Latitude, n);
        // The times that cannot be written come back as 0. The valid noons on either side come
        // back unchanged, and the latitudes 1 to 5 show the order is kept.
        EXPECT_EQ(other.LandMarkData(n).Time, n == 1 || n == 5 ? noon : 0.0);
    }
}
