// Conversion between the library's UTF-8 strings and the Windows-1252 single-byte code page in
// which its files store text, so that files written by Western Windows installations read back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// Converts Windows-1252 bytes to UTF-8. The five bytes that code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control characters of the same code, as Windows does.
std::string Cp1252ToUtf8(std::string_view Bytes);

// Converts UTF-8 to Windows-1252. A character the code page cannot hold, and every byte of a
// malformed UTF-8 sequence, becomes "?".
std::string Utf8ToCp1252(std::string_view Text);

// The Unicode code point of a Windows-1252 byte.
char32_t Cp1252ToCodePoint(uint8_t Byte);
// The Windows-1252 byte of a code point, or '?' when it has none.
uint8_t CodePointToCp1252(char32_t CodePoint);

// Letter case of a Windows-1252 byte, covering the accented letters of the code page
// (so that "É" and "é", "Š" and "š" compare equal).
uint8_t Cp1252ToLower(uint8_t Byte);
uint8_t Cp1252ToUpper(uint8_t Byte);

} // namespace orv
