// The text helpers of the map unit's files: number and integer scanning, occurrence search,
// attribute parsing, Boolean and fixed-point text, line reading from streams.
#include "geomap/GeoMapText.h"

#include "kits/core/Orv_univconst.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orv;

// Positions are 1-based; Position goes in as the start and comes back just past the number, or at
// the failing character. For "  -12.5e3x" with exponents the leading spaces are skipped and -12500
// is read, ending at 10, on the "x". Overflow clamps to plus or minus uc_MaxDouble, and underflow
// gives 0.
TEST(ScanFloatNumber, StopsWhereTheNumberEnds) {
    struct TCase {
        std::string Text;
        bool Exponent;
        int Mode;
        int Start;
        double Expected;
        int EndPosition;
    };
    const TCase cases[] = {
        {"  -12.5e3x", true, 1, 1, -12500.0, 10},
        {"  -12.5e3x", false, 1, 1, -12.5, 8}, // stops on the "e"
        {"5.", true, 1, 1, 5.0, 3},
        {"abc", true, 1, 1, 0.0, 1},
        {"47,5", true, 3, 1, 47.5, 5},
        {"47,5", true, 1, 1, 47.0, 3}, // "," is no separator in mode 1
        {"47.5", true, 2, 1, 47.0, 3}, // nor "." in mode 2
        {"1.2.3", true, 1, 1, 0.0, 4}, // a second separator is an error
        {"-", true, 1, 1, 0.0, 2},     // a sign alone ends in error at the text's end
        {"+7", true, 1, 1, 7.0, 3},
        {".25", true, 1, 1, 0.25, 4},
        {"3E-2]", true, 1, 1, 0.03, 5},
        {"3e", true, 1, 1, 3.0, 3}, // an exponent mark without digits is dropped
        {"12-3", true, 1, 1, 12.0, 3},
        {"x=8.5", true, 1, 3, 8.5, 6}, // starts at the given position
        {"1e400", true, 1, 1, uc_MaxDouble, 6},
        {"-1e99999999", true, 1, 1, -uc_MaxDouble, 12},
        {"1e-400", true, 1, 1, 0.0, 7},
    };
    for (const TCase& c : cases) {
        // The trace names text, exponent flag and mode, because several cases share the same text.
        SCOPED_TRACE(c.Text + (c.Exponent ? " exp" : " noexp") + " mode " + std::to_string(c.Mode));
        int position = c.Start;
        EXPECT_DOUBLE_EQ(ScanFloatNumber(c.Text, c.Exponent, c.Mode, position), c.Expected);
        EXPECT_EQ(position, c.EndPosition);
    }
}

// Leading spaces are skipped, and Position ends just past the last digit. With no digits the
// result is 0. Values wrap modulo 2^32, so 4294967297 = 2^32 + 1 reads as 1.
TEST(ScanInteger, ReadsSignAndDigits) {
    struct TCase {
        std::string Text;
        int Start;
        int32_t Expected;
        int EndPosition;
    };
    const TCase cases[] = {
        {"  -42,7", 1, -42, 6}, {"", 1, 0, 1},    {"+17]", 1, 17, 4},       {"12,34", 4, 34, 6},
        {"x", 1, 0, 1},         {"   ", 1, 0, 3}, {"4294967297", 1, 1, 11}, // wraps at 2^32
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        int position = c.Start;
        EXPECT_EQ(ScanInteger(c.Text, position), c.Expected);
        EXPECT_EQ(position, c.EndPosition);
    }
}

// The arguments are pattern, text, start, count and ignore-case, and the result is the 1-based
// position of that occurrence, or 0. In id="abc" the quotes stand at 4 and 8, so the second is 8
// and there is no third. A negative start searches from the first character; a count of 0 or an
// empty pattern gives 0.
TEST(PosOfNthOccurrence, CountsOccurrencesFromTheStart) {
    EXPECT_EQ(PosOfNthOccurrence("\"", "id=\"abc\"", 1, 2, false), 8);
    EXPECT_EQ(PosOfNthOccurrence("\"", "id=\"abc\"", 1, 3, false), 0);
    EXPECT_EQ(PosOfNthOccurrence("aa", "aaaa", 1, 2, false), 3); // occurrences do not overlap
    EXPECT_EQ(PosOfNthOccurrence("AB", "xxabxab", 4, 1, true), 6);
    EXPECT_EQ(PosOfNthOccurrence("AB", "xxabxab", 1, 1, false), 0);
    EXPECT_EQ(PosOfNthOccurrence("b", "abc", -5, 1, false), 2);
    EXPECT_EQ(PosOfNthOccurrence("b", "abc", 1, 0, false), 0);
    EXPECT_EQ(PosOfNthOccurrence("", "abc", 1, 1, false), 0);
}

// Result codes: 0 read, 1 quote inside the name, 2 "=" where a value should start, 3 "=" right
// after a value, 4 nothing left. On success Position lands on the next name, e.g. 12, the "l" of
// "long".
TEST(Attributes, NextAttributeResultCodes) {
    struct TCase {
        std::string Text;
        int Result;
        std::string Name, Value;
        int EndPosition;
    };
    const TCase cases[] = {
        {" lat=\"47.5\" long=8", 0, "lat", "47.5", 12},
        {"a = \"x y\"", 0, "a", "x y", 10},
        {"a=b c", 0, "a", "b", 5},
        {"na\"me=1", 1, "na", "", 4},
        {"a==1", 2, "a", "", 4},
        {"a=b=c", 3, "a", "b", 5},
        {"", 4, "", "", 1},
        {"flag", 0, "flag", "", 5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        int position = 1;
        // Seeding both outputs with "old" shows that every result code overwrites them.
        std::string name = "old", value = "old";
        EXPECT_EQ(NextAttribute(c.Text, position, name, value), c.Result);
        EXPECT_EQ(name, c.Name);
        EXPECT_EQ(value, c.Value);
        EXPECT_EQ(position, c.EndPosition);
    }
}

// Names match in any case. A malformed attribute before the wanted one ends the search, so "b" is
// reported absent. QuotedAttribute accepts only a quoted value and reports through found.
TEST(Attributes, AttributeValueFindsNamesInAnyCase) {
    const std::string text = "lat=\"47.5\" long=8";
    EXPECT_EQ(AttributeValue(text, "LONG"), "8");
    EXPECT_EQ(AttributeValue(text, "lat"), "47.5");
    EXPECT_EQ(AttributeValue(text, "height"), "");
    EXPECT_EQ(AttributeValue("a==1 b=\"2\"", "b"), ""); // malformed before it: not found
    bool found = false;
    EXPECT_EQ(QuotedAttribute(" id=\"map1\" x", "id", found), "map1");
    EXPECT_TRUE(found);
    EXPECT_EQ(QuotedAttribute(" id=map1", "id", found), "");
    EXPECT_FALSE(found);
}

// Styles 0 and 99, which match none of the listed forms, give TRUE/FALSE. FormatFloatFixed takes
// value, width and decimals, and pads on the left up to the width: 2.5 at width 6 gives three
// spaces before "2.5".
TEST(TextForms, BooleansAndFixedPoint) {
    const std::pair<int, std::string> styles[] = {
        {1, "T/F"},    {2, ".T./.F."},  {3, "1/0"},        {4, "-1/0"},       {5, "FF/00"},
        {6, "YES/NO"}, {7, "GOOD/BAD"}, {0, "TRUE/FALSE"}, {99, "TRUE/FALSE"}};
    for (const auto& [style, texts] : styles)
        EXPECT_EQ(BoolToText(true, style) + "/" + BoolToText(false, style), texts) << style;
    EXPECT_EQ(FormatFloatFixed(47.5, 1, 5), "47.50000");
    EXPECT_EQ(FormatFloatFixed(-1.5, 1, 3), "-1.500");
    EXPECT_EQ(FormatFloatFixed(2.5, 6, 1), "   2.5");
}

TEST(ReadLineFromStream, SplitsLinesAndFlagsTheEnd) {
    TMemoryStream stream;
    // CRLF and LF both end a line; the text has no final newline, so the last read reaches the end
    // of the stream.
    const std::string data = "one\r\ntwo\n\nlast\xE9";
    stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    stream.SetPosition(0);
    bool end = false;
    EXPECT_EQ(ReadLineFromStream(stream, end), "one");
    EXPECT_FALSE(end);
    EXPECT_EQ(ReadLineFromStream(stream, end), "two");
    EXPECT_EQ(ReadLineFromStream(stream, end), "");
    EXPECT_FALSE(end);
    // The last line sets the end flag at once. A further read returns an empty string and keeps
    // the flag set.
    EXPECT_EQ(ReadLineFromStream(stream, end), "last\u00E9"); // Windows-1252 to UTF-8
    EXPECT_TRUE(end);
    EXPECT_EQ(ReadLineFromStream(stream, end), "");
    EXPECT_TRUE(end);
}
