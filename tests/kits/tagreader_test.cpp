// The XML-like tag readers over text files and streams.
#include "kits/core/Orv_streams.h"

#include "TempDir.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>

using namespace orv;

namespace {
// The calibration, landmark and symbol files' tag list.
constexpr std::array<std::string_view, 16> kTags = {
    "geomap",   "/geomap",   "calline",    "corners", "resolution", "gmlandmarks",
    "/gmlandmarks", "landmark", "calquads", "lmsymbols", "/lmsymbols", "symbol",
    "utmzone",  "utmsouth",  "ellipsoid",  "invalidtag"};

// One call's result: the index into kTags, the text inside the tag after its name, and the text
// after it. The defaulted == and operator<< let EXPECT_EQ compare whole vectors and print them on
// failure.
struct TTag {
    int Index;
    std::string Attributes, Content;
    friend bool operator==(const TTag&, const TTag&) = default;
};
std::ostream& operator<<(std::ostream& os, const TTag& t) {
    return os << t.Index << " [" << t.Attributes << "] [" << t.Content << "]";
}

TMemoryStream StreamOf(const std::string& Text) {
    TMemoryStream s;
    s.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
    // Writing leaves the position at the end of the text, so the stream is rewound and the reader
    // starts at the first byte.
    s.SetPosition(0);
    return s;
}

// Calls the reader until it returns 15, the highest index passed in, which serves as end of input.
// That last entry is kept, so every expected list ends with {15, "", ""}. A reader that never
// returned 15 would keep this loop running forever.
std::vector<TTag> AllTags(TStream& S) {
    std::vector<TTag> tags;
    for (;;) {
        TTag t;
        t.Index = ReadNextTagInStream(S, kTags, 15, t.Attributes, t.Content);
        tags.push_back(t);
        if (t.Index == 15)
            return tags;
    }
}

// The sample covers the following cases. The XML declaration and a comment are skipped, even
// though the comment holds a tag name. CORNERS is written in capitals. The calline attributes span
// two lines. An unknown tag appears with its own closing tag. Attribute values appear unquoted.
// Some tags close themselves. "landmarks" is only a longer name that starts with "landmark".
const char* const kSample =
    "<?xml version=\"1.0\"?>\r\n"
    "\r\n"
    "<!-- TGeoMap Calibration / ORV Component Suite <corners> -->\r\n"
    "<geomap sig=\"VORODivor\" vers=\"1.0\" id=\"map1\">\r\n"
    "<CORNERS>\r\n"
    "[47.50000,8.00000] [46.50000,8.00000] \r\n"
    "</corners>\r\n"
    "<resolution>108.750</resolution>\r\n"
    "<calline type=\"parallel\"\r\n   value=\"47.5\" npoints=\"3\">\r\n"
    "[10,12] [500,20] [990,35] \r\n"
    "</calline>\r\n"
    "<unknown a=\"1\">text</unknown>\r\n"
    "</geomap>\r\n"
    "<gmlandmarks id=lm1>\r\n"
    "<landmark lat=\"47.5\" long=8 />\r\n"
    "<landmarks x=\"1\"/>\r\n"
    "</gmlandmarks>\r\n"
    "<lmsymbols><symbol name=\"a\"/></lmsymbols>\r\n";

// Content runs from after a tag's ">" up to the next "<". A container such as geomap therefore
// yields only the line break before its first child. Closing tags that are in kTags (/geomap,
// /gmlandmarks, /lmsymbols) come back as entries of their own, while </corners>, </resolution>,
// </calline> and every unknown tag are skipped. Self-closing tags give empty content, and the
// trailing "/" is dropped from their attributes.
const std::vector<TTag> kExpected = {
    {0, "sig=\"VORODivor\" vers=\"1.0\" id=\"map1\"", "\r\n"},
    {3, "", "\r\n[47.50000,8.00000] [46.50000,8.00000] \r\n"},
    {4, "", "108.750"},
    {2, "type=\"parallel\"\r\n   value=\"47.5\" npoints=\"3\"", "\r\n[10,12] [500,20] [990,35] \r\n"},
    {1, "", "\r\n"},
    {5, "id=lm1", "\r\n"},
    {7, "lat=\"47.5\" long=8", ""},
    {6, "", "\r\n"},
    {9, "", ""},
    {11, "name=\"a\"", ""},
    {10, "", "\r\n"},
    {15, "", ""},
};
} // namespace

TEST(TagReader, StreamReadsKnownTagsSkippingTheRest) {
    auto s = StreamOf(kSample);
    EXPECT_EQ(AllTags(s), kExpected);
}

TEST(TagReader, TextFileReadsTheSameTags) {
    orvtest::TTempDir dir;
    // Binary mode keeps the CR LF pairs, so the text file sees exactly the bytes the stream test
    // reads.
    std::ofstream(dir.File("a.xml"), std::ios::binary) << kSample;
    TTextFile f(dir.File("a.xml"));
    f.Reset();
    std::vector<TTag> tags;
    for (;;) {
        TTag t;
        t.Index = ReadNextTagInTextFile(f, kTags, 15, t.Attributes, t.Content);
        tags.push_back(t);
        if (t.Index == 15)
            break;
    }
    EXPECT_EQ(tags, kExpected);
}

// A reader consumes input only up to the end of the returned tag's content. After the first line
// is read with ReadLn, the tag reader finds resolution on the next line. The following ReadLn then
// returns the rest of that line, starting at "</resolution>".
TEST(TagReader, ConsumesOnlyWhatItReturns) {
    orvtest::TTempDir dir;
    std::ofstream(dir.File("a.xml"), std::ios::binary)
        << "<geomap id=\"x\">\r\n<resolution>5</resolution> tail\r\nnext line\r\n";
    TTextFile f(dir.File("a.xml"));
    f.Reset();
    EXPECT_EQ(f.ReadLn(), "<geomap id=\"x\">"); // a line read first, then tags from the next line
    std::string a, c;
    EXPECT_EQ(ReadNextTagInTextFile(f, kTags, 15, a, c), 4);
    EXPECT_EQ(c, "5");
    EXPECT_EQ(f.ReadLn(), "</resolution> tail");
    EXPECT_EQ(f.ReadLn(), "next line");

    auto s = StreamOf("<resolution>7</resolution><utmzone>32</utmzone>");
    EXPECT_EQ(ReadNextTagInStream(s, kTags, 15, a, c), 4);
    // "<resolution>" is 12 bytes and "7" is one more, so position 13 is where the content stopped.
    EXPECT_EQ(s.Position(), 13); // on the "<" of "</resolution>"
    EXPECT_EQ(ReadNextTagInStream(s, kTags, 15, a, c), 12);
    EXPECT_EQ(c, "32");
}

// The inputs are: empty input, text without tags, a tag with no ">", a comment that never closes,
// and attributes that run to the end. Each returns the highest index. Both outputs are cleared
// rather than left at "old".
TEST(TagReader, EndOfInputAndUnfinishedTagsReturnTheHighestIndex) {
    const char* inputs[] = {"", "plain text", "<corners", "<!-- never closed <corners>",
                            "<geomap id=\"x\"\r\n"};
    for (const char* in : inputs) {
        SCOPED_TRACE(in);
        auto s = StreamOf(in);
        std::string a = "old", c = "old";
        EXPECT_EQ(ReadNextTagInStream(s, kTags, 15, a, c), 15);
        EXPECT_EQ(a, "");
        EXPECT_EQ(c, "");
    }
}

// "<landmarks/>" is skipped because names must match whole, and "Landmark" matches regardless of
// case. The single non-ASCII byte in the attribute comes back as a two-byte UTF-8 sequence.
// Content stops at the first "<", even when that "<" starts no tag.
TEST(TagReader, NamesMatchWholeAndTextComesBackAsUtf8) {
    auto s = StreamOf("<landmarks/><Landmark caption=\"Z\xFCrich\">x < y</landmark>");
    std::string a, c;
    EXPECT_EQ(ReadNextTagInStream(s, kTags, 15, a, c), 7);
    EXPECT_EQ(a, "caption=\"Z\xC3\xBCrich\"");
    EXPECT_EQ(c, "x ");
    // A lower highest index limits the list.
    auto t = StreamOf("<symbol/><geomap>");
    // With 5 as the highest index, symbol (index 11) lies outside the list and is skipped, so
    // geomap is the first match.
    EXPECT_EQ(ReadNextTagInStream(t, kTags, 5, a, c), 0);
}

// Each call converts its UTF-8 text to one byte per character and appends CR LF. An empty line
// still writes CR LF. The total is 3 bytes for "47" plus the degree sign, 2 for its line end and 2
// for the empty line, giving 7.
TEST(WriteLnStream, WritesCp1252AndCrLf) {
    TMemoryStream s;
    WriteLnStream(s, "47\xC2\xB0");
    WriteLnStream(s, "");
    ASSERT_EQ(s.Size(), 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 7), "47\xB0\r\n\r\n");
}
