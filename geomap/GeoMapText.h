// Text helpers of the map unit, shared by the readers and writers of its XML-like files
// (calibration, landmark and symbol files), and the tag and model keyword lists those files use.
//
// Positions are 1-based character positions into the text; helpers that take a position by
// reference leave it on the first character they did not consume. Characters past the end of a
// text are never read.
#pragma once

#include "geomap/GeoMapCalibration.h"
#include "geomap/Landmark.h"
#include "platform/classes.h"
#include "platform/textfile.h"

#include <array>
#include <string>
#include <string_view>

namespace orv {

// Tags of the map unit's files; the tag readers are given the whole list and return
// kTagInvalid (the end marker) when the input holds no further tag of it.
constexpr std::array<std::string_view, 16> XMLTagNames = {
    "geomap",       "/geomap",  "calline",   "corners",   "resolution", "gmlandmarks",
    "/gmlandmarks", "landmark", "calquads",  "lmsymbols", "/lmsymbols", "symbol",
    "utmzone",      "utmsouth", "ellipsoid", "invalidtag"};
enum TXMLTag : int {
    tagGeoMap = 0,
    tagGeoMapEnd = 1,
    tagCalLine = 2,
    tagCorners = 3,
    tagResolution = 4,
    tagLandmarksStart = 5,
    tagLandmarksEnd = 6,
    tagLandmark = 7,
    tagCalQuads = 8,
    tagSymbols = 9,
    tagSymbolsEnd = 10,
    tagSymbol = 11,
    tagUTMZone = 12,
    tagUTMSouth = 13,
    tagEllipsoid = 14,
    tagInvalid = 15,
};

// Keywords of the calibration models in the files, indexed by TCalibModel.
constexpr std::array<std::string_view, 7> CalibModelNames = {
    "parabolicip", "biquadraticpn", "conicconformal", "millercylindrical",
    "equirect",    "utm",           "undefined"};

// Reads a decimal number starting at Position: blanks, an optional sign, digits with one
// separator ("." in SeparatorMode 1, "," in mode 2, either in mode 3) and, when ExponentAllowed,
// an exponent. Text that does not start a number gives 0 and leaves Position where it was
// stopped. The result is clamped to the finite doubles.
double ScanFloatNumber(std::string_view Text, bool ExponentAllowed, int SeparatorMode,
                       int& Position);
// Reads an optional sign and decimal digits after blanks; wraps around on 32-bit overflow.
int32_t ScanInteger(std::string_view Text, int& Position);
// Position of the first character of the N-th occurrence of Pattern at or after Start; 0 when
// there are fewer (or N < 1, or Pattern is empty).
int PosOfNthOccurrence(std::string_view Pattern, std::string_view Text, int Start, int N,
                       bool IgnoreCase);
// Text without leading and trailing blanks (code 32 only).
std::string TrimBlanks(std::string_view Text);

// Result codes of NextAttribute.
enum TNextAttributeResult : int {
    naFound = 0,
    naQuoteInName = 1,
    naDoubleEquals = 2,
    naEqualsInValue = 3,
    naNothingLeft = 4,
};
// Reads one attribute (name = "value" or name = value) of an attribute text from Position.
int NextAttribute(std::string_view Text, int& Position, std::string& Name, std::string& Value);
// The value of the first attribute named Name (compared without regard to ASCII case); empty
// when there is none or the text is malformed before it.
std::string AttributeValue(std::string_view Text, std::string_view Name);

// Texts of a Boolean: 1 "T"/"F", 2 ".T."/".F.", 3 "1"/"0", 4 "-1"/"0", 5 "FF"/"00", 6 "YES"/"NO",
// 7 "GOOD"/"BAD", otherwise "TRUE"/"FALSE".
std::string BoolToText(bool Value, int Style);
// Opens the named text file for reading; false, without raising, when it cannot be opened.
bool TryOpenForReading(TTextFile& File);
// Fixed-point text with Decimals decimals and ".", padded with leading blanks to Width.
std::string FormatFloatFixed(double Value, int Width, int Decimals);
// One line of 8-bit text from the stream (Windows-1252, returned as UTF-8) without its line end;
// EndOfStream is set when the stream ended before a line feed.
std::string ReadLineFromStream(TStream& Stream, bool& EndOfStream);

// The value of attribute Name in an attribute or start-tag text: the text after the first
// Name="  up to the next double quote (to the end when there is none). Found is false, and the
// result empty, when Name=" does not occur.
std::string QuotedAttribute(std::string_view Text, std::string_view Name, bool& Found);
// The position just after the opening quote of Name=" in Text, 0 when it does not occur.
int QuotedAttributeStart(std::string_view Text, std::string_view Name);

// ---- Sections and attributes of the landmark and symbol files ----

// Reads lines until a section start: a line holding StartTag (lower case, such as "<gmlandmarks")
// and "vorodivor" in any letter case, whose id attribute equals DataID without regard to case (an
// empty DataID takes the first section). False when the file ends first.
bool SkipToSection(TTextFile& File, std::string_view StartTag, const std::string& DataID);
// Attribute values of an element's attribute text; a missing attribute reads as an empty value.
int32_t IntegerAttribute(std::string_view Attributes, std::string_view Name);
TColor ColorAttribute(std::string_view Attributes, std::string_view Name); // hexadecimal digits
bool BooleanAttribute(std::string_view Attributes, std::string_view Name); // holds "true"
// The symbol kind of a symbol name ("square", ... in any case); lmCross for any other text.
TLandMarkElement LandMarkKindFromName(std::string_view Name);
// Text as an attribute value between double quotes: the characters that would end the value or
// the tag early (the double quote, "<", ">", line ends) are replaced.
std::string AttributeText(std::string_view Text);

} // namespace orv
