// Numerics kit: angle and date-time text, hexadecimal text, random decisions, swapping, and the
// 1-2-5 rounding used for grid spacings.
#pragma once

#include "kits/core/Orv_orvbase.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace orv {

// Text of an angle in degrees (a leading "-" for negative angles whose text is not all zeros):
//   dgfDecimal   (0): decimal degrees with Decimals decimals and a degree sign: "47.50000°";
//   dgfDegMin    (1): whole degrees and decimal minutes with Decimals decimals: "47°30.000'";
//   dgfDegMinSec (2): degrees, minutes and seconds with Decimals decimals on the seconds:
//                     "47°30'00.00\"".
// Minutes and the seconds' integer part have two digits. The angle is rounded once, in units of
// the last field shown (halves to even), so a carry such as 59.996' with two decimals gives the
// next whole degree. Decimals is clamped to 0..12.
std::string DegreeToStr(double Angle, TDegreeFormat Format, int Decimals);

// Reads a date-time from Text laid out as Format. Format letters: "yyyy" year, "mm" month, "dd"
// day, "HH" hour, "MM" minute, "SS" second (each letter stands for one digit), "mmm" a month name
// abbreviation of Language; any other format character must appear as it is. Code is 0 on success,
// otherwise the 1-based position in Text where reading failed (the length + 1 when the text ends
// early); the result is then 0.
TDateTime ScanDateTime(std::string_view Text, std::string_view Format, TLanguage Language,
                       int& Code);

// Upper-case hexadecimal text of Value with at least Digits digits (more when the value needs them).
std::string Hex(uint64_t Value, int Digits);
// Reads hexadecimal digits from the 1-based Position (after blanks and an optional "$" or "0x"),
// leaving Position on the first character that is not a hexadecimal digit. No digits give 0.
// More than 16 digits keep the low 64 bits.
uint64_t ScanHex(std::string_view Text, int& Position);

// True with probability P (P <= 0 never, P >= 1 always), from a generator that RandSeed seeds.
bool BRandom(double P);
// Seeds the generator behind BRandom, for reproducible runs.
void RandSeed(uint64_t Seed);

// Swaps two values.
template <typename T> void ExChange(T& A, T& B) { std::swap(A, B); }

// X rounded to the nearest of 1, 2 and 5 times a power of ten, nearest on a logarithmic scale
// (the boundaries lie at sqrt(2), sqrt(10) and sqrt(50) times the power). X <= 0 or not finite
// gives 0.
double Round125(double X);

} // namespace orv
