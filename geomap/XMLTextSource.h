// Line and tag input of the map unit's XML-like files, over a text file or a stream, so that one
// reader serves both; and the calibration data-set reader shared by TGeoMap and ParseCalibData.
// Internal to the map unit.
#pragma once

#include "geomap/GeoMapCalibration.h"
#include "platform/classes.h"
#include "platform/textfile.h"

#include <functional>
#include <string>
#include <string_view>

namespace orv {

class TXMLTextSource {
public:
    virtual ~TXMLTextSource() = default;
    // The next line without its line end (UTF-8); false when the input has ended.
    virtual bool ReadLine(std::string& Line) = 0;
    // The next tag of XMLTagNames (its index; tagInvalid at the end of the input).
    virtual int ReadTag(std::string& Attributes, std::string& Content) = 0;
};

class TTextFileSource final : public TXMLTextSource {
public:
    explicit TTextFileSource(TTextFile& File) : FFile(File) {}
    bool ReadLine(std::string& Line) override;
    int ReadTag(std::string& Attributes, std::string& Content) override;

private:
    TTextFile& FFile;
};

class TStreamSource final : public TXMLTextSource {
public:
    explicit TStreamSource(TStream& Stream) : FStream(Stream) {}
    bool ReadLine(std::string& Line) override;
    int ReadTag(std::string& Attributes, std::string& Content) override;

private:
    TStream& FStream;
};

// What the start line of a calibration data set says. Map and id are taken from the lower-cased
// line, the caption as written.
struct TCalibStartLine {
    std::string Id;
    bool HasModel = false;
    std::string Model; // lower-cased and trimmed
    std::string MapFName;
    std::string Caption;
};

// Reads lines until the start line of the data set DataID (compared in lower case; empty matches
// the first). Every start line read, matching or not, is handed to OnStartLine. True when found;
// the source is then positioned after the start line.
bool FindCalibDataSet(TXMLTextSource& Source, const std::string& DataID,
                      const std::function<void(const TCalibStartLine&)>& OnStartLine);

// How ReadCalibElements differs between reading into a map and into a bare record.
struct TCalibReadOptions {
    bool DropShortLines = false; // graticule lines with fewer than three points are not kept
    // Turns an error text into the message raised (component or plain form).
    std::function<std::string(std::string_view)> FormatError;
};

// Reads the elements of a data set up to its end tag (or the end of the input) into Data.
// Malformed or oversized elements raise EORVGeoMapError; what was read before stays, and every
// count of Data stays within the record's capacity.
void ReadCalibElements(TXMLTextSource& Source, TCalibData& Data, const TCalibReadOptions& Options);

// Writes the lines of one calibration data set through WriteLine.
void WriteCalibDataSet(const std::function<void(std::string_view)>& WriteLine, bool WithHeader,
                       std::string_view DataID, const TCalibData& Data, TCalibModel Model);

} // namespace orv
