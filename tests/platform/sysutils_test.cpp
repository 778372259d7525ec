// Rounding, number text, file names, files and dates of the platform layer.
#include "platform/sysutils.h"

#include "TempDir.h"

#include <array>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

using namespace orv;

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const struct {
        double In;
        int32_t Out;
    } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},     {-0.5, 0},  {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {1e9, 1000000000},
                 {2147483647.0, 2147483647}, {-2147483648.0, -2147483647 - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.In);
        EXPECT_EQ(Round(c.In), c.Out);
    }
    // RoundInt64 keeps the same rule beyond the 32-bit range: 4294967296.5 goes down to the even
    // 4294967296, and -4294967297.5 goes down to the even -4294967298.
    EXPECT_EQ(RoundInt64(4294967296.5), 4294967296LL);
    EXPECT_EQ(RoundInt64(-4294967297.5), -4294967298LL);
}

// One past the int32 maximum, NaN, a Trunc far below the minimum and an infinite RoundInt64
// argument must each throw EConvertError rather than return a wrapped value.
TEST(Rounding, OutOfRangeAndNaNRaiseInsteadOfWrapping) {
    EXPECT_THROW(Round(2147483648.0), EConvertError);
    EXPECT_THROW(Round(std::nan("")), EConvertError);
    EXPECT_THROW(Trunc(-3e9), EConvertError);
    EXPECT_THROW(RoundInt64(std::numeric_limits<double>::infinity()), EConvertError);
}

// Int gives a double and Trunc an integer, both cut towards zero. Frac keeps the sign of its
// argument, so -2.75 leaves -0.75.
TEST(Rounding, TruncIntFracGoTowardZero) {
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Int(-2.9), -2.0);
    EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
}

// The separator is set first because it is shared state that UsesTheDecimalSeparator switches. The
// cases fix the general format: at most 15 significant digits, plain notation from 0.0001 up to 15
// integer digits, and exponent form outside that range, as 0.00001 -> 1E-5 and a 16-digit integer
// -> 1.23456789012346E15.
TEST(FloatToStr, GeneralFormat) {
    SetDecimalSeparator('.');
    const struct {
        double In;
        const char* Out;
    } cases[] = {
        {0, "0"},
        {47.5, "47.5"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-0.000012345, "-1.2345E-5"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e20, "1E20"},
        {100, "100"},
        {298.257223563, "298.257223563"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Out);
        EXPECT_EQ(FloatToStr(c.In), c.Out);
    }
}

// While a comma is set, FloatToStr writes it and StrToFloat accepts both the comma and a point.
// The point is restored at the end so later tests see it.
TEST(FloatToStr, UsesTheDecimalSeparator) {
    SetDecimalSeparator(',');
    EXPECT_EQ(FloatToStr(47.5), "47,5");
    EXPECT_EQ(FloatToStr(1.5e-7), "1,5E-7");
    EXPECT_DOUBLE_EQ(StrToFloat("47,5"), 47.5);
    EXPECT_DOUBLE_EQ(StrToFloat("47.5"), 47.5);
    SetDecimalSeparator('.');
}

// FormatFixed always writes exactly the requested number of decimals and rounds halves to even:
// 2.5 with 0 decimals gives 2, and 1.25 with 1 decimal gives 1,2. A value that rounds to zero
// loses its minus sign, so -0.000001 with 3 decimals gives 0.000.
TEST(FormatFixed, ExactDecimalsNoPadding) {
    EXPECT_EQ(FormatFixed(47.5, 5), "47.50000");
    EXPECT_EQ(FormatFixed(-8.123456, 5), "-8.12346");
    EXPECT_EQ(FormatFixed(108.75, 3), "108.750");
    EXPECT_EQ(FormatFixed(2.5, 0), "2");
    EXPECT_EQ(FormatFixed(-0.000001, 3), "0.000");
    EXPECT_EQ(FormatFixed(1.25, 1, ','), "1,2");
}

// TryStrToInt accepts surrounding spaces but fails on trailing characters, on values beyond int32
// and on empty text. StrToInt raises with the rejected text quoted in the message.
TEST(NumberText, StrictParsing) {
    int32_t v = 0;
    EXPECT_TRUE(TryStrToInt(" 42 ", v));
    EXPECT_EQ(v, 42);
    EXPECT_FALSE(TryStrToInt("42x", v));
    EXPECT_FALSE(TryStrToInt("99999999999", v));
    EXPECT_FALSE(TryStrToInt("", v));
    double d = 0;
    EXPECT_FALSE(TryStrToFloat("1.5.2", d));
    EXPECT_TRUE(TryStrToFloat("+1e3", d));
    EXPECT_EQ(d, 1000.0);
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "\"abc\" is not a valid integer value");
    }
}

// Slash and backslash both separate folders. The extension is taken only from the last dot of the
// file name itself, so a dot in a folder name or the leading dot of a hidden name gives none. The
// case of the extension is kept, and ChangeFileExt appends when there is none.
TEST(FileNames, Parts) {
    EXPECT_EQ(ExtractFilePath("/maps/alps.jpg"), "/maps/");
    EXPECT_EQ(ExtractFilePath("alps.jpg"), "");
    EXPECT_EQ(ExtractFileName("C:\\maps\\alps.jpg"), "alps.jpg");
    EXPECT_EQ(ExtractFileExt("/maps/alps.tar.JPG"), ".JPG");
    EXPECT_EQ(ExtractFileExt("/maps.d/alps"), "");
    EXPECT_EQ(ExtractFileExt("/maps/.hidden"), "");
    EXPECT_EQ(ChangeFileExt("/maps.d/alps.jpg", ".xml"), "/maps.d/alps.xml");
    EXPECT_EQ(ChangeFileExt("/maps.d/alps", ".xml"), "/maps.d/alps.xml");
}

// FileExists is false for a folder. RenameFile returns false, without raising, once the source is
// gone. A failing FileSize raises an error whose message holds the path and the system text, with
// a non-zero code.
TEST(Files, ExistRenameDeleteAndErrorsNameTheFile) {
    orvtest::TTempDir dir;
    const std::string a = dir.File("a.txt"), b = dir.File("b.txt");
    EXPECT_FALSE(FileExists(a));
    std::ofstream(a) << "hello";
    EXPECT_TRUE(FileExists(a));
    EXPECT_FALSE(FileExists(dir.Path().string())); // a folder is not a file
    EXPECT_EQ(FileSize(a), 5);
    EXPECT_TRUE(RenameFile(a, b));
    EXPECT_FALSE(FileExists(a));
    EXPECT_TRUE(FileExists(b));
    EXPECT_FALSE(RenameFile(a, b));
    EXPECT_GT(FileAge(b), EncodeDate(2000, 1, 1));
    EXPECT_TRUE(DeleteFile(b));
    try {
        FileSize(a);
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Message().find(a), std::string::npos);
        EXPECT_NE(e.Message().find("No such file"), std::string::npos);
        EXPECT_NE(e.ErrorCode(), 0);
    }
}

// Days count from 1899-12-30 as 0, so 1900-01-01 is 2 and earlier dates are negative. An
// impossible date and hour 24 raise.
TEST(Dates, EncodeDecodeAgreeWithTheEpoch) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2000, 2, 29), 36585.0);
    EXPECT_EQ(EncodeDate(1800, 1, 1), -36522.0);
    EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    // 23:59:58.999 must decode back to 999 ms and not round up to the next second.
    const TDateTime t = EncodeDate(2026, 12, 12) + EncodeTime(23, 59, 58, 999);
    int y, mo, d, h, mi, s, ms;
    DecodeDate(t, y, mo, d);
    DecodeTime(t, h, mi, s, ms);
    EXPECT_EQ((std::array{y, mo, d, h, mi, s, ms}), (std::array{2026, 12, 12, 23, 59, 58, 999}));
    EXPECT_EQ(DateTimeToISO8601(EncodeDate(2024, 3, 1) + EncodeTime(6, 5, 4, 0)),
              "2024-03-01T06:05:04");
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}
