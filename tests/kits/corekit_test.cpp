// Base kit helpers: bit sets, file names, string lists, constants.
#include "kits/core/Orv_dstruct.h"
#include "kits/core/Orv_filesys.h"
#include "kits/core/Orv_orvbase.h"
#include "kits/core/Orv_stringl.h"
#include "kits/core/Orv_univconst.h"

#include <array>
#include <gtest/gtest.h>

using namespace orv;

// Bits are numbered 1 to Size; 0 and 71 lie outside, so setting them does nothing and reading them
// gives false. 64, 65 and 70 cover both sides of 64 and the last bit.
TEST(BitFld, BitsOneToNAddressableOthersIgnored) {
    TBitFld bits;
    bits.SetSize(70);
    EXPECT_FALSE(bits.GetBit(1));
    bits.SetBit(1, true);
    bits.SetBit(64, true);
    bits.SetBit(65, true);
    bits.SetBit(70, true);
    bits.SetBit(0, true);  // outside: ignored
    bits.SetBit(71, true); // outside: ignored
    EXPECT_TRUE(bits.GetBit(1));
    EXPECT_TRUE(bits.GetBit(64));
    EXPECT_TRUE(bits.GetBit(65));
    EXPECT_TRUE(bits.GetBit(70));
    EXPECT_FALSE(bits.GetBit(0));
    EXPECT_FALSE(bits.GetBit(71));
    EXPECT_EQ(bits.CountSet(), 4);
    bits.SetBit(64, false);
    EXPECT_FALSE(bits.GetBit(64));
    bits.Clear();
    EXPECT_EQ(bits.CountSet(), 0);
    // A negative size gives size 0, and every read is then false.
    bits.SetSize(-5);
    EXPECT_EQ(bits.Size(), 0);
    EXPECT_FALSE(bits.GetBit(1));
}

TEST(FileSys, StripExtensionAndPath) {
    // Only a dot in the last path component starts an extension, so "/maps.v2/alps" is unchanged.
    EXPECT_EQ(StripExtension("/maps/alps.jpg"), "/maps/alps");
    EXPECT_EQ(StripExtension("/maps.v2/alps"), "/maps.v2/alps");
    EXPECT_EQ(StripExtension("db.orvgds"), "db");
    EXPECT_EQ(StripPath("/maps/alps.jpg"), "alps.jpg");
    EXPECT_EQ(StripPath("alps.jpg"), "alps.jpg");
}

TEST(StringList, StringIxIsExactAndOneBased) {
    constexpr std::array<std::string_view, 3> list = {"parabolicip", "utm", "undefined"};
    // StringIx returns the 1-based position of an exact, case-sensitive match, searching no
    // further than the given highest index or the list's end; 0 means not found.
    EXPECT_EQ(StringIx("utm", list, 2), 2);
    EXPECT_EQ(StringIx("UTM", list, 2), 0);
    EXPECT_EQ(StringIx("undefined", list, 1), 0); // beyond the highest index
    EXPECT_EQ(StringIx("undefined", list, 99), 3); // never past the list's end
    EXPECT_EQ(StringIx("", list, 2), 0);
}

TEST(StringList, FileNameCompliantCharacters) {
    // Each character other than a letter, digit, '.', '-' or '_' becomes one '_'. The two UTF-8
    // bytes of "\xC3\xBC" give a single '_', and the space and each parenthesis give one each.
    EXPECT_EQ(ReduceStringToFN83CompliantChars("Lake Z\xC3\xBCrich (north).v2-a_b"),
              "Lake_Z_rich__north_.v2-a_b");
    EXPECT_EQ(ReduceStringToFN83CompliantChars("a/b\\c:d"), "a_b_c_d");
    EXPECT_EQ(ReduceStringToFN83CompliantChars(""), "");
}

TEST(UnivConst, Limits) {
    // uc_MinDouble is exactly the smallest normalised double.
    EXPECT_EQ(uc_MinDouble, 2.2250738585072014e-308);
    EXPECT_GT(uc_MaxDouble, 1.79e308);
    // These enumerations must fit in one byte, and the two mouse modes keep the fixed ordinals 16
    // and 17.
    static_assert(sizeof(TMouseActMode) == 1 && mamDrawTrace == 17 && mamSelectRect == 16);
    static_assert(sizeof(TFrameStyle) == 1 && sizeof(TDegreeFormat) == 1);
}
