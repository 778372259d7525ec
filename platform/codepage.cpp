// Windows-1252 <-> UTF-8 tables and converters.
#include "platform/codepage.h"

#include <array>

namespace orv {

namespace {
// Code points of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

// Encodes one code point as 1 to 4 UTF-8 bytes. For example, 0xE9 takes the two-byte branch:
// 0xC0|(0xE9>>6) is 0xC3 and 0x80|(0xE9&0x3F) is 0xA9.
void AppendUtf8(std::string& Out, char32_t C) {
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        Out += static_cast<char>(0xC0 | (C >> 6));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Out += static_cast<char>(0xE0 | (C >> 12));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (C >> 18));
        Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
}
} // namespace

char32_t Cp1252ToCodePoint(uint8_t Byte) {
    // Only 0x80..0x9F differ from Latin-1. Every other byte is its own code point.
    if (Byte >= 0x80 && Byte <= 0x9F)
        return kHighControls[Byte - 0x80];
    return Byte;
}

// Code points below 0x80 and in 0xA0..0xFF map straight back. Anything else needs a linear search
// of the 32 table entries. Because the undefined bytes map to their C1 codes, they round-trip. The
// other code points in 0x80..0x9F are not in the table and give '?'.
uint8_t CodePointToCp1252(char32_t CodePoint) {
    if (CodePoint < 0x80 || (CodePoint >= 0xA0 && CodePoint <= 0xFF))
        return static_cast<uint8_t>(CodePoint);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == CodePoint)
            return static_cast<uint8_t>(0x80 + i);
    return '?';
}

std::string Cp1252ToUtf8(std::string_view Bytes) {
    std::string out;
    // Each byte yields at least one output byte, so the input size is a lower bound for the
    // reservation.
    out.reserve(Bytes.size());
    for (char c : Bytes) {
        const auto b = static_cast<uint8_t>(c);
        // ASCII bytes are copied as they are. Only the high half goes through the table and the
        // encoder.
        if (b < 0x80)
            out += c;
        else
            AppendUtf8(out, Cp1252ToCodePoint(b));
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    const size_t n = Text.size();
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<uint8_t>(Text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // The lead byte gives the sequence length and its payload bits. A continuation byte or a
        // byte of 0xF8 and above leaves len at 0, which makes the sequence invalid.
        int len = 0;
        char32_t cp = 0;
        if ((b & 0xE0) == 0xC0) {
            len = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            cp = b & 0x07;
        }
        // A sequence cut off by the end of the text is invalid before any of its continuation
        // bytes is read.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            const auto cb = static_cast<uint8_t>(Text[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cb & 0x3F);
        }
        // Reject overlong forms, surrogates and values beyond Unicode.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
                   (len == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        // A valid code point that the code page cannot hold still becomes '?' here, inside
        // CodePointToCp1252.
        out += static_cast<char>(CodePointToCp1252(cp));
        i += static_cast<size_t>(len);
    }
    return out;
}

uint8_t Cp1252ToLower(uint8_t Byte) {
    // Both ASCII letters and the Latin-1 capitals 0xC0..0xDE sit 0x20 below their lower-case
    // forms. 0xD7 is skipped because Latin-1 puts the multiplication sign there, not a letter.
    if ((Byte >= 'A' && Byte <= 'Z') || (Byte >= 0xC0 && Byte <= 0xDE && Byte != 0xD7))
        return static_cast<uint8_t>(Byte + 0x20);
    // The letters with carons and the ligature in the 0x80..0x9F block do not follow the +0x20
    // rule, so they are paired one by one.
    switch (Byte) {
    case 0x8A:
        return 0x9A; // Š
    case 0x8C:
        return 0x9C; // Œ
    case 0x8E:
        return 0x9E; // Ž
    case 0x9F:
        return 0xFF; // Ÿ
    default:
        return Byte;
    }
}

uint8_t Cp1252ToUpper(uint8_t Byte) {
    // This mirrors Cp1252ToLower. 0xF7, the division sign, is excluded. 0xFF maps to 0x9F, because
    // Latin-1 has no capital at 0xDF.
    if ((Byte >= 'a' && Byte <= 'z') || (Byte >= 0xE0 && Byte <= 0xFE && Byte != 0xF7))
        return static_cast<uint8_t>(Byte - 0x20);
    switch (Byte) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return Byte;
    }
}

} // namespace orv
