// TShortString<N>: a text of at most N single-byte characters stored as a length byte followed by
// N Windows-1252 bytes (N + 1 bytes in all), the layout the library's binary records use.
#pragma once

#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

template <size_t N> class TShortString {
    static_assert(N >= 1 && N <= 255, "a short string holds at most 255 characters");

public:
    TShortString() = default;
    TShortString(std::string_view Utf8Text) { Assign(Utf8Text); } // NOLINT: converts like a string

    // Stores the text converted to Windows-1252, cut to N bytes.
    void Assign(std::string_view Utf8Text) { SetBytes(Utf8ToCp1252(Utf8Text)); }
    TShortString& operator=(std::string_view Utf8Text) {
        Assign(Utf8Text);
        return *this;
    }
    // Stores raw Windows-1252 bytes, cut to N.
    void SetBytes(std::string_view Bytes) {
        FLength = static_cast<uint8_t>(std::min(Bytes.size(), N));
        std::copy_n(Bytes.begin(), FLength, FData.begin());
        std::fill(FData.begin() + FLength, FData.end(), '\0');
    }

    // The text as UTF-8.
    std::string str() const { return Cp1252ToUtf8(Bytes()); }
    operator std::string() const { return str(); } // NOLINT: reads like a string
    // The stored bytes (Windows-1252), without the length byte.
    std::string_view Bytes() const { return {FData.data(), FLength}; }
    uint8_t Length() const { return FLength; }
    bool Empty() const { return FLength == 0; }
    static constexpr size_t Capacity() { return N; }

    // Byte i of the text, 1-based as in the record layouts (i = 1..Length()).
    char operator[](size_t i) const { return FData[i - 1]; }

    friend bool operator==(const TShortString& A, const TShortString& B) {
        return A.Bytes() == B.Bytes();
    }

private:
    uint8_t FLength = 0;
    std::array<char, N> FData{};
};

} // namespace orv
