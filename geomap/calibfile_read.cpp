// Reading calibration files: the data-set search over start lines, the element reader shared by
// the map and the record reader, ParseCalibData and the map's readers.
//
// The reader does not parse general XML. A data set starts on a line holding "<geomap" and
// "vorodivor" (in any letter case); its attributes id, model, map and caption are taken from that
// line. Then the tag reader delivers one known element after the other until "</geomap>".
#include "geomap/GeoMapText.h"
#include "geomap/Orv_geomap.h"
#include "geomap/XMLTextSource.h"
#include "kits/core/Orv_streams.h"
#include "kits/core/Orv_stringl.h"
#include "platform/sysutils.h"

namespace orv {

// ---- Sources ----

bool TTextFileSource::ReadLine(std::string& Line) {
    // Returns false only at end of file; an empty line before that still counts as a line read, so
    // the data-set search keeps going.
    if (FFile.Eof())
        return false;
    Line = FFile.ReadLn();
    return true;
}

// Hands the open file and the known tag names to the shared tag scanner; ReadCalibElements treats
// a tagInvalid result as the end of the data set.
int TTextFileSource::ReadTag(std::string& Attributes, std::string& Content) {
    return ReadNextTagInTextFile(FFile, XMLTagNames, tagInvalid, Attributes, Content);
}

bool TStreamSource::ReadLine(std::string& Line) {
    bool endOfStream = false;
    Line = ReadLineFromStream(FStream, endOfStream);
    // A last line that has no line end is still delivered. Only reaching the end of the stream
    // with nothing read stops the search.
    return !(endOfStream && Line.empty());
}

int TStreamSource::ReadTag(std::string& Attributes, std::string& Content) {
    return ReadNextTagInStream(FStream, XMLTagNames, tagInvalid, Attributes, Content);
}

// ---- Data-set search ----

namespace {

// Attribute values are looked up in the lower-cased line, so id, model and map come back
// lower-cased. Only HasModel records whether an attribute was present; the found flags for id and
// map are discarded. The caption is cut from the original Line so that its letter case survives.
TCalibStartLine ParseStartLine(const std::string& Line, const std::string& LowerLine) {
    TCalibStartLine start;
    bool found = false;
    start.Id = TrimBlanks(QuotedAttribute(LowerLine, "id", found));
    start.Model = TrimBlanks(QuotedAttribute(LowerLine, "model", start.HasModel));
    start.MapFName = TrimBlanks(QuotedAttribute(LowerLine, "map", found));
    // Same positions in the line as read: lower-casing keeps every byte in place.
    if (const int at = QuotedAttributeStart(LowerLine, "caption"); at > 0) {
        // at is a 1-based position, so at - 1 is the index of the value's first byte. Example: a
        // value that starts at index 40 gives at = 41 and from = 40; a closing quote at index 46
        // yields 6 bytes. With no closing quote, the rest of the line is taken.
        const size_t from = static_cast<size_t>(at - 1);
        const size_t close = Line.find('"', from);
        start.Caption = TrimBlanks(
            std::string_view(Line).substr(from, close == std::string::npos ? close : close - from));
    }
    return start;
}

// The text between each "[" and the following "]" of Content, in order, while a "[" comes
// before the next "]".
template <typename F> void ForEachBracketed(std::string_view Content, F&& Visit) {
    size_t from = 0;
    for (;;) {
        const size_t open = Content.find('[', from);
        const size_t close = Content.find(']', from);
        // Stops at the first missing bracket, or when a "]" comes before the next "[". In "[1,2]
        // x] [3,4]" the second round finds "]" after x before "[3", so [3,4] is never visited.
        if (open == std::string_view::npos || close == std::string_view::npos || open > close)
            return;
        // Visit receives the text without its brackets: "[12,34]" gives "12,34", and "[]" gives an
        // empty view.
        Visit(Content.substr(open + 1, close - open - 1));
        from = close + 1;
    }
}

// Position just after the first comma (1 when there is none, so the scan starts at the text).
int AfterComma(std::string_view Text) {
    const size_t comma = Text.find(',');
    // The result is a 1-based scan position. Example: in "12,34" the comma is at index 3, so the
    // result is 5, the position of "3".
    return comma == std::string_view::npos ? 1 : static_cast<int>(comma) + 2;
}

// Fills one TCalibData from the elements of a data set. It holds references, so Data and Options
// must outlive it. Every error leaves as an EORVGeoMapError whose text is shaped by
// Options.FormatError.
class TCalibElementReader {
public:
    TCalibElementReader(TCalibData& Data, const TCalibReadOptions& Options)
        : FData(Data), FOptions(Options) {}

    // Tags that are not listed here, including known ones, are skipped without error. An element
    // that appears twice overwrites scalar fields, but a second calline adds another line.
    void Element(int Tag, const std::string& Attributes, const std::string& Content) {
        switch (Tag) {
        case tagCalLine:
            CalLine(Attributes, Content);
            break;
        case tagCorners:
            Corners(Content);
            break;
        case tagResolution: {
            int position = 1;
            FData.Resolution = ScanFloatNumber(Content, true, 3, position);
            break;
        }
        case tagCalQuads:
            CalQuads(Attributes, Content);
            break;
        case tagUTMZone: {
            int position = 1;
            FData.UTMZone = ScanInteger(Content, position);
            break;
        }
        case tagUTMSouth:
            // Only "true" in any letter case sets the flag; any other text, including an empty
            // one, clears it.
            FData.UTMSouth = LowerCase(Content) == "true";
            break;
        case tagEllipsoid: {
            // StringIx yields a 1-based match and 0 for no match, so an unknown ellipsoid name
            // falls back to WGS84.
            const int ix = StringIx(Content, GeoEllipsoidId, kGeoEllipsoidCount - 1);
            FData.Ellipsoid = ix > 0 ? static_cast<TGeoEllipsoid>(ix - 1) : gelWGS84;
            break;
        }
        default:
            break;
        }
    }

private:
    [[noreturn]] void Fail(std::string_view Text) const {
        throw EORVGeoMapError(FOptions.FormatError(Text));
    }

    // The type is compared lower-cased, but value and npoints are read from Attributes as given. A
    // missing npoints counts as 0 declared, so any bracketed point then fails the count check.
    void CalLine(const std::string& Attributes, const std::string& Content) {
        const std::string lower = LowerCase(Attributes);
        bool found = false;
        const std::string kind = QuotedAttribute(lower, "type", found);
        TCalibLine line;
        if (kind == "parallel")
            line.LineType = gtlParallel;
        else if (kind == "meridian")
            line.LineType = gtlMeridian;
        else
            Fail("invalid type of graticule line: type=\"" + kind + "\"");
        if (int position = QuotedAttributeStart(Attributes, "value"); position > 0)
            line.LineValue = ScanFloatNumber(Attributes, true, 3, position);
        int32_t declared = 0;
        if (int position = QuotedAttributeStart(Attributes, "npoints"); position > 0)
            declared = ScanInteger(Attributes, position);
        int32_t taken = 0;
        ForEachBracketed(Content, [&](std::string_view point) {
            // Checked before the increment, so points land only at indices 1..kMaxLinePoints.
            if (taken == kMaxLinePoints)
                Fail("more than 10 points on a graticule line");
            int position = 1;
            TPoint& p = line.CalPoints[++taken];
            p.X = ScanInteger(point, position);
            // Y is scanned from just after the comma. Example: "120,45" gives X = 120, then
            // position 5 gives Y = 45.
            position = AfterComma(point);
            p.Y = ScanInteger(point, position);
        });
        if (taken != declared)
            Fail("specified number of calibration points and actual number does not match");
        line.NumPoints = taken;
        // A short line is dropped only after its count has been checked, and it does not count
        // against the graticule-line capacity.
        if (FOptions.DropShortLines && taken < 3)
            return;
        if (FData.NumCalLines >= kMaxCalLines)
            Fail("more than 25 graticule lines");
        // Lines are stored from index 1, with the count raised before the store.
        FData.CalLines[++FData.NumCalLines] = line;
    }

    // Each pair is read as "LAT,LON", in the order of the brackets, into indices 0..3; corners
    // beyond those given keep their old values. Example: "47.5,8.25" has its comma at index 4, so
    // afterComma = 6 and the longitude is scanned from "8.25". latLength = 4 limits the latitude
    // to "47.5". Without a comma, the longitude is scanned from the start and the latitude from
    // empty text.
    void Corners(const std::string& Content) {
        int corner = 0;
        ForEachBracketed(Content, [&](std::string_view pair) {
            if (corner == 4)
                Fail("more than 4 corners");
            const int afterComma = AfterComma(pair);
            int position = afterComma;
            TCoords& c = FData.Corners[corner++];
            c.Longit = ScanFloatNumber(pair, true, 3, position);
            position = 1;
            const size_t latLength = afterComma > 1 ? static_cast<size_t>(afterComma - 2) : 0;
            c.Latit = ScanFloatNumber(pair.substr(0, latLength), true, 3, position);
        });
    }

    void CalQuads(const std::string& Attributes, const std::string& Content) {
        int32_t declared = 0;
        if (int position = QuotedAttributeStart(Attributes, "npoints"); position > 0)
            declared = ScanInteger(Attributes, position);
        int32_t taken = 0;
        FData.NumCalQuads = 0; // counts what is stored, so an error leaves a usable record
        ForEachBracketed(Content, [&](std::string_view group) {
            if (taken == kMaxCalQuads)
                Fail("more than 200 calibration points");
            TCalQuad& q = FData.CalQuads[++taken];
            int position = 1;
            q.Latitude = ScanFloatNumber(group, false, 1, position);
            // Each ++position steps one character past where the previous scan stopped, so the
            // four numbers must be divided by single separators.
            ++position;
            q.Longitude = ScanFloatNumber(group, false, 1, position);
            ++position;
            q.MapX = ScanInteger(group, position);
            ++position;
            q.MapY = ScanInteger(group, position);
            FData.NumCalQuads = taken;
        });
        // The count is checked only after all groups are stored, so a mismatch throws with the
        // parsed points already kept.
        if (taken != declared)
            Fail("specified number of calibration points and actual number does not match");
    }

    TCalibData& FData;
    const TCalibReadOptions& FOptions;
};

} // namespace

// Every start line that is found is parsed and handed to OnStartLine, including those with another
// id. The callback can therefore run several times, and its last call is for the matching set. The
// id comparison is case-insensitive, and an empty DataID takes the first data set. On success the
// source is left just after the start line.
bool FindCalibDataSet(TXMLTextSource& Source, const std::string& DataID,
                      const std::function<void(const TCalibStartLine&)>& OnStartLine) {
    const std::string wanted = LowerCase(DataID);
    std::string line;
    while (Source.ReadLine(line)) {
        const std::string lower = LowerCase(line);
        if (lower.find("<geomap") == std::string::npos ||
            lower.find("vorodivor") == std::string::npos)
            continue;
        const TCalibStartLine start = ParseStartLine(line, lower);
        OnStartLine(start);
        if (wanted.empty() || wanted == start.Id)
            return true;
    }
    return false;
}

// Reads tags until the end tag or an invalid tag. The attribute and content buffers are reused for
// each element.
void ReadCalibElements(TXMLTextSource& Source, TCalibData& Data, const TCalibReadOptions& Options) {
    TCalibElementReader reader(Data, Options);
    std::string attributes, content;
    for (;;) {
        const int tag = Source.ReadTag(attributes, content);
        if (tag == tagGeoMapEnd || tag == tagInvalid)
            return;
        reader.Element(tag, attributes, content);
    }
}

// ---- Reading into a record ----

namespace {

bool ParseCalibDataFrom(TXMLTextSource& Source, const std::string& DataID, TCalibData& CalData,
                        TCalibModel& CalModel) {
    // Because the callback runs for every start line, a false result can still leave the file
    // name, caption and model of the last set skipped. Without a model attribute, the model is
    // biquadratic; an unknown name gives cmUndefined.
    const bool found = FindCalibDataSet(Source, DataID, [&](const TCalibStartLine& start) {
        CalData.MapFName = start.MapFName;
        CalData.Caption = start.Caption;
        if (!start.HasModel) {
            CalModel = cmBiquadraticPn;
        } else {
            const int ix = StringIx(start.Model, CalibModelNames, cmUndefined);
            CalModel = ix > 0 ? static_cast<TCalibModel>(ix - 1) : cmUndefined;
        }
    });
    if (!found)
        return false;
    // Only the graticule-line count is reset here; the other fields keep their values unless the
    // data set has elements for them.
    CalData.NumCalLines = 0;
    TCalibReadOptions options;
    options.FormatError = [](std::string_view Text) {
        return "ParseCalibData: " + std::string(Text);
    };
    ReadCalibElements(Source, CalData, options);
    return true;
}

} // namespace

bool ParseCalibData(const std::string& FName, const std::string& DataID, TCalibData& CalData,
                    TCalibModel& CalModel) {
    TTextFile file(FName);
    if (!TryOpenForReading(file))
        return false;
    TTextFileSource source(file);
    const bool found = ParseCalibDataFrom(source, DataID, CalData, CalModel);
    file.Close();
    return found;
}

bool ParseCalibData(TStream* InStream, const std::string& DataID, TCalibData& CalData,
                    TCalibModel& CalModel) {
    // A null stream reads as no data set found.
    if (InStream == nullptr)
        return false;
    TStreamSource source(*InStream);
    return ParseCalibDataFrom(source, DataID, CalData, CalModel);
}

// ---- Reading into the map ----

bool TGeoMap::ReadCalDataIntern(TXMLTextSource& Source, const std::string& DataID) {
    const bool found = FindCalibDataSet(Source, DataID, [this](const TCalibStartLine& start) {
        // Unlike the record reader, a missing or unknown model leaves cmUndefined here. The name
        // lookup in StringIx is limited to cmUTM.
        FCalib.CalibModel = cmUndefined;
        if (start.HasModel) {
            const int ix = StringIx(start.Model, CalibModelNames, cmUTM);
            if (ix > 0)
                FCalib.CalibModel = static_cast<TCalibModel>(ix - 1);
        }
        FCalib.CalibData.MapFName = start.MapFName;
        FCalib.CalibData.Caption = start.Caption;
    });
    if (!found)
        return false;
    // Runs only once a matching set is found, so a failed search leaves the existing calibration
    // data in place.
    ClearCalibData();
    TCalibReadOptions options;
    // Graticule lines with fewer than three points are skipped instead of being stored.
    options.DropShortLines = true;
    options.FormatError = [this](std::string_view Text) { return ComponentMessage(*this, Text); };
    ReadCalibElements(Source, FCalib.CalibData, options);
    // The graticule table is rebuilt from the lines just read, and the model fit runs last, after
    // the image name is set.
    FCalib.RecalcGratMat();
    // An empty map attribute keeps the current image name.
    if (!FCalib.CalibData.MapFName.empty())
        SetMapImgName(FCalib.CalibData.MapFName);
    FitCalibModel();
    return true;
}

bool TGeoMap::ReadCalDataFromOpenXMLFile(TTextFile& TxtFile, const std::string& DataID) {
    TTextFileSource source(TxtFile);
    return ReadCalDataIntern(source, DataID);
}

bool TGeoMap::LoadCalDataFromXML(const std::string& FName, const std::string& DataID) {
    TTextFile file(FName);
    if (!TryOpenForReading(file))
        return false;
    // The open file is handed on as a line and tag source; it is closed here whether or not a set
    // was found.
    const bool found = ReadCalDataFromOpenXMLFile(file, DataID);
    file.Close();
    return found;
}

bool TGeoMap::LoadCalDataFromXML(TStream& InStream, const std::string& DataID) {
    TStreamSource source(InStream);
    return ReadCalDataIntern(source, DataID);
}

} // namespace orv
