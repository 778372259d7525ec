// TGeoMap: landmark files.
//
// A landmark file:
//   <?xml version="1.0"?>                                        (optional)
//   (empty line)
//   <!-- TGeoMap landmarks -->
//   <gmlandmarks sig="VORODivor" vers="1.0" id="DATAID">
//   <landmark lat="47.5" long="8.25" ... capfst="0000" />          (one line per landmark)
//   </gmlandmarks>
// Attribute names are compared without regard to case; a missing attribute reads as an empty
// value. Numbers are written in their shortest exact form, colours as 8 hexadecimal digits,
// Booleans as TRUE/FALSE, times as yyyymmddHHMMSS (whole seconds).
#include "geomap/GeoMapText.h"
#include "geomap/Orv_geomap.h"
#include "kits/core/Orv_streams.h"
#include "kits/num/Orv_math1.h"
#include "platform/sysutils.h"

#include <charconv>
#include <cmath>

namespace orv {

namespace {

constexpr std::string_view kTimeFormat = "yyyymmddHHMMSS";
// Times farther from 0 than this lie outside the years 1 to 9999.
constexpr double kLastDateTime = 2958466.0;
// Characters of the capfst attribute, in order, and the styles they stand for.
constexpr TFontStyle kStyleFlags[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};

double NumberAttribute(std::string_view Attributes, std::string_view Name) {
    int position = 1;
    return ScanFloatNumber(AttributeValue(Attributes, Name), true, 3, position);
}

TFontStyles FontStylesFromFlags(std::string_view Flags) {
    TFontStyles styles = 0;
    for (size_t i = 0; i < std::size(kStyleFlags); ++i)
        if (i < Flags.size() && Flags[i] == '1')
            styles |= kStyleFlags[i];
    return styles;
}

TLandMark LandMarkFromAttributes(std::string_view A) {
    TLandMark lm;
    lm.Latitude = NumberAttribute(A, "lat");
    lm.Longitude = NumberAttribute(A, "long");
    lm.Altitude = NumberAttribute(A, "alti");
    lm.ClassFlag = static_cast<uint8_t>(IntegerAttribute(A, "class"));
    lm.Tag = IntegerAttribute(A, "usertag");
    TSymbolProperties& s = lm.SymbolProps;
    s.FGColor = ColorAttribute(A, "colorfg");
    s.BGColor = ColorAttribute(A, "colorbg");
    s.Size = IntegerAttribute(A, "size");
    s.Transparent = BooleanAttribute(A, "transp");
    s.Direction = IntegerAttribute(A, "dir");
    s.Length = IntegerAttribute(A, "leng");
    s.Kind = LandMarkKindFromName(AttributeValue(A, "element"));
    lm.Identifier = AttributeValue(A, "id");
    int code = 0;
    lm.Time = ScanDateTime(AttributeValue(A, "date"), kTimeFormat, lanEnglish, code);
    TLMTextProperties& c = lm.Caption;
    c.Text = AttributeValue(A, "captext");
    c.Size = IntegerAttribute(A, "capsize");
    c.FontName = AttributeValue(A, "capfnm");
    c.FGColor = ColorAttribute(A, "capfgcol");
    c.BGColor = ColorAttribute(A, "capbgcol");
    c.Transparent = BooleanAttribute(A, "captransp");
    c.Direction = IntegerAttribute(A, "capdir");
    c.dx = IntegerAttribute(A, "capdx");
    c.dy = IntegerAttribute(A, "capdy");
    c.HAlignment = static_cast<TAlignment>(IntegerAttribute(A, "caphal") & 0xFF);
    c.VAlignment = static_cast<TVerticalAlignment>(IntegerAttribute(A, "capval") & 0xFF);
    c.FontStyles = FontStylesFromFlags(AttributeValue(A, "capfst"));
    return lm;
}

// The shortest text that reads back as the same double.
std::string ExactNumberText(double Value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
    return std::string(buffer, result.ptr);
}

// The time as yyyymmddHHMMSS; empty (read back as the time of an empty value) when the fourteen
// digits cannot hold it (not a number, or a year outside 1..9999), so that one such landmark
// neither stops the writing half-way nor writes digits that read back as another time.
std::string TimeText(TDateTime Time) {
    if (!(std::fabs(Time) <= kLastDateTime))
        return {};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    DecodeDate(Time, year, month, day);
    if (year < 1 || year > 9999)
        return {};
    DecodeTime(Time, hour, minute, second, ms);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute,
                  second);
    return buffer;
}

std::string FontStyleFlags(TFontStyles Styles) {
    std::string flags;
    for (const TFontStyle style : kStyleFlags)
        flags += (Styles & style) != 0 ? '1' : '0';
    return flags;
}

std::string LandMarkLine(const TLandMark& lm) {
    const TSymbolProperties& s = lm.SymbolProps;
    const TLMTextProperties& c = lm.Caption;
    const size_t kind = s.Kind < LMTypeNames.size() ? s.Kind : lmCross;
    std::string line = "<landmark";
    const auto add = [&line](std::string_view Name, const std::string& Value) {
        line.append(" ").append(Name).append("=\"").append(Value).append("\"");
    };
    add("lat", ExactNumberText(lm.Latitude));
    add("long", ExactNumberText(lm.Longitude));
    add("alti", ExactNumberText(lm.Altitude));
    add("class", IntToStr(lm.ClassFlag));
    add("usertag", IntToStr(lm.Tag));
    add("colorfg", Hex(s.FGColor, 8));
    add("colorbg", Hex(s.BGColor, 8));
    add("size", IntToStr(s.Size));
    add("transp", BoolToText(s.Transparent, 0));
    add("dir", IntToStr(s.Direction));
    add("leng", IntToStr(s.Length));
    add("element", std::string(LMTypeNames[kind]));
    add("id", AttributeText(lm.Identifier.str()));
    add("date", TimeText(lm.Time));
    add("captext", AttributeText(c.Text.str()));
    add("capsize", IntToStr(c.Size));
    add("capfnm", AttributeText(c.FontName));
    add("capfgcol", Hex(c.FGColor, 8));
    add("capbgcol", Hex(c.BGColor, 8));
    add("captransp", BoolToText(c.Transparent, 0));
    add("capdir", IntToStr(c.Direction));
    add("capdx", IntToStr(c.dx));
    add("capdy", IntToStr(c.dy));
    add("caphal", IntToStr(c.HAlignment));
    add("capval", IntToStr(c.VAlignment));
    add("capfst", FontStyleFlags(c.FontStyles));
    return line + " />";
}

} // namespace

bool TGeoMap::ReadLandMarksFromOpenXMLFile(TTextFile& TextFile, const std::string& DataID) {
    if (!SkipToSection(TextFile, "<gmlandmarks", DataID))
        return false;
    FNumLandMarks = 0;
    ResetLandMarkStore();
    std::string attributes, content;
    for (;;) {
        const int tag =
            ReadNextTagInTextFile(TextFile, XMLTagNames, tagInvalid, attributes, content);
        // The end of a landmark section does not stop the reading: later sections are read too.
        if (tag == tagGeoMapEnd || tag == tagInvalid)
            break;
        if (tag == tagLandmark)
            StoreNewLandMark(LandMarkFromAttributes(attributes));
    }
    return true;
}

bool TGeoMap::LoadLandMarks(const std::string& FName, const std::string& DataID) {
    TTextFile file(FName);
    if (!TryOpenForReading(file))
        return false;
    const bool found = ReadLandMarksFromOpenXMLFile(file, DataID);
    file.Close();
    DoRepaint();
    return found;
}

void TGeoMap::WriteLandMarksToOpenXMLFile(TTextFile& TextFile, bool WithHeader,
                                          const std::string& DataID) const {
    if (WithHeader)
        TextFile.WriteLn("<?xml version=\"1.0\"?>");
    TextFile.WriteLn("");
    TextFile.WriteLn("<!-- TGeoMap landmarks -->");
    TextFile.WriteLn("<gmlandmarks sig=\"VORODivor\" vers=\"1.0\" id=\"" + AttributeText(DataID) +
                     "\">");
    for (int32_t n = 0; n < FNumLandMarks; ++n)
        TextFile.WriteLn(LandMarkLine(FLandMarks[static_cast<size_t>(n)]));
    TextFile.WriteLn("</gmlandmarks>");
}

void TGeoMap::SaveLandmarks(const std::string& FileName, const std::string& DataID) const {
    TTextFile file(FileName);
    file.Rewrite();
    WriteLandMarksToOpenXMLFile(file, true, DataID);
    file.Close();
}

} // namespace orv
