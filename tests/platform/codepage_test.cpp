// Windows-1252 <-> UTF-8 conversion.
#include "platform/codepage.h"
#include "platform/shortstring.h"
#include "platform/staticarray.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(CodePage, BothWaysOverTheWholeCodePage) {
    std::string all;
    // Every byte from 1 to 255 must survive the trip to UTF-8 and back unchanged. The zero byte is
    // not part of the string.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(CodePage, KnownCharacters) {
    EXPECT_EQ(Cp1252ToUtf8("Z\xFCrich"), "Z\xC3\xBCrich");     // ü
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");            // €
    EXPECT_EQ(Cp1252ToUtf8("\x8A"), "\xC5\xA0");                // Š
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x9C" "a" "\xE2\x80\x9D"), "\x93" "a" "\x94"); // “a”
    EXPECT_EQ(Utf8ToCp1252("47\xC2\xB0"), "47\xB0");            // degree sign
}

TEST(CodePage, UnmappableAndMalformedBecomeQuestionMarks) {
    // Comparing the cases shows the rule. A well-formed character with no Cp1252 byte gives one
    // '?' however long its UTF-8 encoding is. Each byte of an invalid or overlong sequence gives
    // its own '?', so the overlong pair gives two and the surrogate triple gives three.
    EXPECT_EQ(Utf8ToCp1252("\xE6\x9D\xB1\xE4\xBA\xAC"), "??");  // 東京
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80!"), "?!");          // emoji
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");                      // cut sequence
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");                   // overlong "/"
    EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "???");              // surrogate
}

TEST(CodePage, LetterCaseOfAccentedLetters) {
    EXPECT_EQ(Cp1252ToLower(0xC9), 0xE9); // É é
    EXPECT_EQ(Cp1252ToLower(0x8A), 0x9A); // Š š
    EXPECT_EQ(Cp1252ToLower(0xD7), 0xD7); // × has no case
    EXPECT_EQ(Cp1252ToUpper(0xFF), 0x9F); // ÿ Ÿ
    EXPECT_EQ(Cp1252ToUpper(0xDF), 0xDF); // ß stays
}

TEST(ShortString, StoresCp1252CutToCapacity) {
    // The capacity counts Cp1252 bytes. The two-byte UTF-8 letter is stored as one byte, so five
    // characters fit, and str() converts them back to UTF-8.
    TShortString<5> s("M\xC3\xBCnchen"); // München, 7 characters
    EXPECT_EQ(s.Length(), 5);
    EXPECT_EQ(s.Bytes(), "M\xFCnch");
    EXPECT_EQ(s.str(), "M\xC3\xBCnch");
    EXPECT_EQ(s[2], '\xFC');
    s = "";
    EXPECT_TRUE(s.Empty());
    // The object is the 40-byte capacity plus exactly one more byte, with no heap storage.
    static_assert(sizeof(TShortString<40>) == 41);
}

TEST(StaticArray, IndexedFromItsLowBound) {
    // Indices run from the low bound 1 to the high bound 25. begin() is element 1, end() - 1 is
    // element 25, and Count is 25 - 1 + 1.
    TStaticArray<int, 1, 25> lines{};
    lines[1] = 7;
    lines[25] = 9;
    EXPECT_EQ(*lines.begin(), 7);
    EXPECT_EQ(*(lines.end() - 1), 9);
    EXPECT_EQ(lines.Count(), 25u);
    TStaticArray<int, 0, 3> corners{};
    corners[0] = 1;
    EXPECT_EQ(*corners.begin(), 1);
}
