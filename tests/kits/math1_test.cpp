// Angle, date-time and hexadecimal text, random decisions and 1-2-5 rounding.
#include "kits/num/Orv_math1.h"

#include <gtest/gtest.h>

using namespace orv;

// The degree sign is written as the UTF-8 bytes C2 B0. Minutes and seconds always have two integer
// digits, and a rounded-up 60 carries upward: 10°59'59.996" at two decimals becomes 11°00'00.00".
TEST(DegreeToStr, FormatsAndCarries) {
    const struct {
        double Angle;
        TDegreeFormat Format;
        int Decimals;
        const char* Text;
    } cases[] = {
        {47.5, dgfDecimal, 5, "47.50000\xC2\xB0"},
        {-8.25, dgfDecimal, 2, "-8.25\xC2\xB0"},
        {0.125, dgfDecimal, 2, "0.12\xC2\xB0"}, // a half rounds to even
        {47.5, dgfDegMin, 3,
         "47\xC2\xB0"
         "30.000'"},
        {47.0 + 5.5 / 60, dgfDegMin, 1,
         "47\xC2\xB0"
         "05.5'"},
        {47.99999, dgfDegMin, 2,
         "48\xC2\xB0"
         "00.00'"}, // 59.9994' carries into the degree
        {47.5, dgfDegMinSec, 2,
         "47\xC2\xB0"
         "30'00.00\""},
        {10.0 + 59.0 / 60 + 59.996 / 3600, dgfDegMinSec, 2,
         "11\xC2\xB0"
         "00'00.00\""},
        {-(12 + 3.0 / 60 + 4.25 / 3600), dgfDegMinSec, 1,
         "-12\xC2\xB0"
         "03'04.2\""},
        {-0.000001, dgfDegMinSec, 0,
         "0\xC2\xB0"
         "00'00\""}, // no sign on a zero text
        {359.5, dgfDecimal, 0, "360\xC2\xB0"},
    };
    // 359.5 at no decimals gives 360, the even neighbour, as 0.125 gives 0.12.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(DegreeToStr(c.Angle, c.Format, c.Decimals), c.Text);
    }
}

// The code is 0 on success, and otherwise the 1-based position where reading failed: 1 for empty
// input, 8 for the seven-character "2024123", and 5 where 'x' stands.
TEST(ScanDateTime, ReadsTheLandmarkLayout) {
    int code = -1;
    const TDateTime t = ScanDateTime("20241231235958", "yyyymmddHHMMSS", lanEnglish, code);
    EXPECT_EQ(code, 0);
    EXPECT_DOUBLE_EQ(t, EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 58, 0));
    EXPECT_EQ(ScanDateTime("", "yyyymmddHHMMSS", lanEnglish, code), 0.0);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(ScanDateTime("2024123", "yyyymmddHHMMSS", lanEnglish, code), 0.0);
    EXPECT_EQ(code, 8);
    EXPECT_EQ(ScanDateTime("2024x231235958", "yyyymmddHHMMSS", lanEnglish, code), 0.0);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(ScanDateTime("20240230000000", "yyyymmddHHMMSS", lanEnglish, code), 0.0);
    EXPECT_NE(code, 0); // 30 February
    EXPECT_DOUBLE_EQ(ScanDateTime("05-Oct-2023", "dd-mmm-yyyy", lanEnglish, code),
                     EncodeDate(2023, 10, 5));
    EXPECT_EQ(code, 0);
    // Month abbreviations follow the language: German "Okt" reads as October.
    EXPECT_DOUBLE_EQ(ScanDateTime("05-Okt-2023", "dd-mmm-yyyy", lanGerman, code),
                     EncodeDate(2023, 10, 5));
    // Before 1899-12-30 the time of day counts away from zero: 1899-12-29 06:00 is -1.25, and it
    // decodes to the same date and time again.
    const TDateTime early = ScanDateTime("18991229060000", "yyyymmddHHMMSS", lanEnglish, code);
    EXPECT_EQ(code, 0);
    EXPECT_DOUBLE_EQ(early, -1.25);
    int y, m, d, hh, mm, ss, ms;
    DecodeDate(early, y, m, d);
    DecodeTime(early, hh, mm, ss, ms);
    EXPECT_EQ(std::vector<int>({y, m, d, hh, mm, ss}), std::vector<int>({1899, 12, 29, 6, 0, 0}));
}

TEST(Hex, WriteAndScan) {
    // The width is a minimum: 0x12345 asked for 2 digits still gives all 5, in upper case.
    EXPECT_EQ(Hex(0xFF00AB, 8), "00FF00AB");
    EXPECT_EQ(Hex(0, 1), "0");
    EXPECT_EQ(Hex(0x12345, 2), "12345");
    // pos is 1-based and moves past the digits read. Lower-case digits are accepted and reading
    // stops at 'Z', leaving pos at 9. From pos 3, the space is skipped, a '$' prefix is accepted,
    // and reading stops at ',' with pos 7. A "0x" prefix is accepted as well.
    int pos = 1;
    EXPECT_EQ(ScanHex("00ff00abZ", pos), 0xFF00ABu);
    EXPECT_EQ(pos, 9);
    pos = 3;
    EXPECT_EQ(ScanHex("x= $1F,", pos), 0x1Fu);
    EXPECT_EQ(pos, 7);
    pos = 1;
    EXPECT_EQ(ScanHex("", pos), 0u);
    pos = 1;
    EXPECT_EQ(ScanHex("0x10", pos), 16u);
    pos = 1;
    EXPECT_EQ(ScanHex("1FFFFFFFFFFFFFFFF", pos), 0xFFFFFFFFFFFFFFFFu); // low 64 bits kept
}

// A probability of 1.0 always gives true and 0.0 never does; 0.25 over 10000 draws must land
// within 200 of 2500. Reseeding with the same value repeats the same sequence.
TEST(BRandom, ProbabilityBoundsAndSeeding) {
    RandSeed(42);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
        EXPECT_TRUE(BRandom(1.0));
        EXPECT_FALSE(BRandom(0.0));
        hits += BRandom(0.25) ? 1 : 0;
    }
    EXPECT_NEAR(hits, 2500, 200);
    RandSeed(7);
    std::vector<bool> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(BRandom(0.5));
    RandSeed(7);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(BRandom(0.5), first[static_cast<size_t>(i)]);
}

// ExChange swaps both doubles and integers.
TEST(ExChange, SwapsDoublesAndIntegers) {
    double a = 1.5, b = -2;
    ExChange(a, b);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 1.5);
    int i = 3, j = 4;
    ExChange(i, j);
    EXPECT_EQ(i, 4);
}

// Round125 picks the nearest of 1, 2 or 5 times a power of ten on a log scale. The limits lie at
// √2 ≈ 1.414, √10 ≈ 3.162 and √50 ≈ 7.071, so 1.41→1, 1.42→2, 3.1→2, 3.2→5, 7.0→5 and 7.1→10. Zero
// and negative values give 0.
TEST(Round125, NearestOnALogScale) {
    const struct {
        double In, Out;
    } cases[] = {{1200, 1000}, {1, 1},     {1.41, 1}, {1.42, 2},      {3.1, 2},
                 {3.2, 5},     {7.0, 5},   {7.1, 10}, {0.003, 0.002}, {0.05, 0.05},
                 {999, 1000},  {100, 100}, {0, 0},    {-5, 0},        {4.5e6, 5e6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.In);
        EXPECT_EQ(Round125(c.In), c.Out);
    }
}
