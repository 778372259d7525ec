// Geographic database: TGeoDB keeps named geographic items (borders, towns, cities, lakes, rivers,
// roads, routes and binary large objects) in a set of seven files sharing one base name B:
//
//   B.orvgds           summary records, 120 bytes each, entry i (1-based) at byte (i - 1) * 120
//   B.orvgdd           the header (260 bytes at byte 0), then the items' data blocks
//   B.orvgi0           index by item identifier (8-byte records, ascending ItemID)
//   B.orvgi1 .. 4      indexes by LatLow, LatHigh, LongLow, LongHigh (ascending LLValue)
//
// The byte layouts are documented beside their codec in records.cpp. All numbers are
// little-endian, short texts are Windows-1252 with a length byte; files are read and written
// field by field, so every build (32 or 64 bits, either byte order) reads the same files.
//
// While a database is open the summary records and the five indexes live in memory; the data
// blocks (point lists and BLOBs) stay on disk and are read on request. No file stays open between
// calls: each operation opens what it needs and closes it before it returns.
//
// Damaged files: an index file that does not describe the summary file exactly (wrong record
// count, an index outside the summary file, a key that differs from its record, wrong order) is
// rebuilt from the summary records when the database is opened. A data block that reaches outside
// the data file, or a negative count, raises EORVGeoDBError naming the entry before anything is
// allocated or read. Data-file offsets are 32-bit signed: an append that would take the data
// file past 2147483647 bytes raises EORVGeoDBError before anything is written.
#pragma once

#include "kits/core/Orv_orvbase.h"
#include "platform/shortstring.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Raised by TGeoDB with a component message (Component "NAME": text) and by the unit's free
// functions with a plain message.
class EORVGeoDBError : public EORVError {
public:
    using EORVError::EORVError;
};

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

// A point of a polyline or polygon, degrees.
struct TSCoords {
    float Latit = 0;
    float Longit = 0;
    friend bool operator==(const TSCoords &, const TSCoords &) = default;
};

using TgdbPolygon = std::vector<TSCoords>;

// An item's name: at most 59 Windows-1252 characters.
using TgdbName = TShortString<59>;

// The kind of an item; the ordinal is what the summary record stores.
enum TgdbItem : uint8_t {
    gitBorder = 0,
    gitTown = 1,
    gitCity = 2,
    gitLake = 3,
    gitRiver = 4,
    gitRoad = 5,
    gitRoute = 6,
    gitBLOB = 7,
    gitUndefined = 8,
};
constexpr int kGdbItemCount = 9;

// Asks SearchData for an item of any kind.
constexpr TgdbItem gdbAnyKind = static_cast<TgdbItem>(0xFF);
// Asks SearchData for an item of any class (class 255 therefore cannot be singled out).
constexpr uint8_t gdbAnyClass = 0xFF;

// Names of the item kinds, indexed by TgdbItem.
constexpr std::array<std::string_view, kGdbItemCount> GDB_ITEMNAMES = {
    "Border", "Town", "City", "Lake", "River", "Road", "Route", "BLOB", "Undefined",
};

// The kinds whose data block is a point list (polyline or polygon).
constexpr bool IsPointListKind(TgdbItem Kind) {
    return Kind == gitBorder || Kind == gitCity || Kind == gitLake || Kind == gitRiver ||
           Kind == gitRoad || Kind == gitRoute;
}

// Names of the fields of TMetaInfo. No operation of the unit uses it.
enum TMetaItem : uint8_t { miKwd, miCaption, miFilePath, miDescriptor, miComment };

// A position with height, for applications. No operation of the unit uses it.
struct TPositionData {
    double Latit = 0;
    double Longit = 0;
    double Height = 0;
};

// The meta information stored in front of each BLOB (1024 bytes in the data file).
struct TMetaInfo {
    TShortString<255> Keywords;
    TShortString<127> Caption;
    TShortString<127> FilePath; // while adding from a file: the source file's path
    TShortString<255> Descriptor;
    TShortString<255> Comment;
    friend bool operator==(const TMetaInfo &, const TMetaInfo &) = default;
};

// The summary record of one item (120 bytes in the summary file).
struct TgdbData {
    int32_t ItemId = 0; // unique in the database, never reused
    TgdbName Name;      // stored with blanks after the text
    float Altitude = 0;
    uint8_t ClassFlag = 0;   // class number given by the caller
    int32_t Tag = 0;         // user tag given by the caller
    int32_t BlobOffset = -1; // byte offset of the data block in the data file; -1: none
    TDateTime Date = 0;      // days since 1899-12-30
    int32_t StateFlag = 0;
    float LatLow = 0; // bounding box, degrees
    float LatHigh = 0;
    float LongLow = 0;
    float LongHigh = 0;
    TgdbItem ItemKind = gitUndefined;
    // The point count of a point-list kind; the same bytes hold a BLOB's data size (Size()).
    int32_t NumPoints = 0;
    bool Closed = false; // point-list kinds: the points form a closed polygon

    int32_t Size() const { return NumPoints; }
    void SetSize(int32_t Value) { NumPoints = Value; }

    friend bool operator==(const TgdbData &, const TgdbData &) = default;
};

// The database header (260 bytes at byte 0 of the data file).
struct TgdbSystemData {
    int32_t HighestID = 0;        // highest item identifier issued so far
    int32_t DBVersion = 4;        // format version; 4 for every database this component creates
    TShortString<63> Description; // the component stores at most 60 characters
    int32_t Revision = 0;         // set by the application
    std::array<uint8_t, 184> Reserved{}; // not interpreted; kept as read
    friend bool operator==(const TgdbSystemData &, const TgdbSystemData &) = default;
};

// A record of the identifier index. In the files and arrays, index is the 0-based position of the
// entry (entry number - 1); the array properties return it 1-based.
struct TIxItemIDRec {
    int32_t ItemID = 0;
    int32_t index = 0;
    friend bool operator==(const TIxItemIDRec &, const TIxItemIDRec &) = default;
};

// A record of a bounding-box index: LLValue is a single-precision copy of the edge.
struct TIxLLRec {
    float LLValue = 0;
    int32_t index = 0;
    friend bool operator==(const TIxLLRec &, const TIxLLRec &) = default;
};

using TIxItemIDRecArray = std::vector<TIxItemIDRec>;
using TIxLLRecArray = std::vector<TIxLLRec>;

// Sizes of the records in the files.
constexpr int kGdbDataSize = 120;
constexpr int kGdbSystemDataSize = 260;
constexpr int kMetaInfoSize = 1024;
constexpr int kIxRecSize = 8;
constexpr int kSCoordsSize = 8;

// The number of bytes of an item's data block in the data file: 8 per point for the point-list
// kinds, the meta information and Size() data bytes for a BLOB, 0 for kinds without a block.
// A negative count gives 0.
int64_t GdbDataBlockSize(const TgdbData &Data);

// ---------------------------------------------------------------------------------------------
// Free functions
// ---------------------------------------------------------------------------------------------

// Clears a summary record: empty name, BlobOffset -1, kind gitUndefined, Date the current local
// date and time, every other field 0 or false; NumPoints (Size) is left as it was.
void ClearGdbData(TgdbData &Data);
// Sets the five texts to the empty text.
void ClearMetaInfo(TMetaInfo &Info);
// The position of a town: (LatLow, LongLow).
TSCoords ExtractLocation(const TgdbData &Data);
// A latitude as text: DegreeToStr of its absolute value, clamped to -90..90, followed by " S"
// when negative and " N" otherwise. Decimals is passed to DegreeToStr.
std::string GeoLatitude(double Latitude, TDegreeFormat Format, int Decimals);
// A longitude as text: clamped to -180..180, with " W" or " E".
std::string GeoLongitude(double Longitude, TDegreeFormat Format, int Decimals);

// The header of the database whose data file, base name or any of whose seven file names is
// given, read without opening the database. Raises EInOutError when the data file cannot be read
// and EORVGeoDBError when it is too short to hold a header.
TgdbSystemData ReadSystemInformation(const std::string &FileName);

// ---------------------------------------------------------------------------------------------
// TGeoDB
// ---------------------------------------------------------------------------------------------

class TGdbFile;        // an open database file
struct TGdbItemArgs;   // the arguments of the central add and replace operations
struct TGdbBlobSource; // the bytes of a BLOB being stored

class TGeoDB : public TComponent {
public:
    explicit TGeoDB(TComponent *AOwner);
    // Writes pending index files when LazyWrite is set (errors are swallowed: a destructor cannot
    // report them, and stale index files are rebuilt on the next open).
    ~TGeoDB() override;

    const char *ClassName() const override { return "TGeoDB"; }

    // --- Database files (dbfiles.cpp) --------------------------------------------------------

    // The base name of the open database (the summary file's name without extension), empty
    // while closed.
    std::string DBName() const;
    // A non-empty Value opens the database with base name StripExtension(Value), creating the
    // files that are missing; the empty text closes. Opening the name already open reads it
    // again from disk. With LazyWrite set, the index files of the database being left are
    // written first. Index files that do not match the summary file are rebuilt from it (and
    // written unless LazyWrite is set). An interrupted GarbageCollection is completed or rolled
    // back first. A missing data file is created with the header in memory; identifiers always
    // continue after the highest one in use. A data file shorter than its header raises
    // EInOutError. If opening fails, the component keeps the database it had. Closing writes
    // pending index files and clears LazyWrite; LazyWrite otherwise keeps its value.
    void SetDBName(const std::string &Value);

    // While set, the index files are written only when LazyWrite is cleared, on closing and on
    // destruction, instead of after every change. Clearing it writes all five.
    bool LazyWrite() const { return FLazyWrite; }
    void SetLazyWrite(bool Value);

    int32_t NumEntries() const { return FNumSumItems; }

    // The header. While closed the setters drop the value; when the header cannot be written they
    // raise EORVGeoDBError ("SetDescription: cannot open database.", "SetRevision: ...").
    std::string Description() const;
    void SetDescription(const std::string &Value); // stores the first 60 characters
    int32_t Revision() const { return FSystemData.Revision; }
    void SetRevision(int32_t Value);
    int32_t DBVersion() const { return FSystemData.DBVersion; }

    // Progress of the operations on data blocks, 0..100; called only while OnPercDoneEnabled.
    TOnPercentDoneEvent OnPercentDone;
    bool OnPercDoneEnabled() const { return FOnPercDoneEnabled; }
    void SetOnPercDoneEnabled(bool Value) { FOnPercDoneEnabled = Value; }

    // --- Indexes (indexes.cpp) --------------------------------------------------------------

    // Copies of summary record ix and of record ix of each index (index returned 1-based). ix is
    // clamped to 1..NumEntries; with no entries they return a default record (and index 0).
    TgdbData Data(int32_t ix) const;
    TIxItemIDRec IxItemID(int32_t ix) const;
    TIxLLRec IxLatLow(int32_t ix) const;
    TIxLLRec IxLatHigh(int32_t ix) const;
    TIxLLRec IxLongLow(int32_t ix) const;
    TIxLLRec IxLongHigh(int32_t ix) const;

    // The 1-based position in the index where the key belongs: the position of an equal record
    // the binary search meets, else of the first larger key, else length + 1; 1 when empty.
    int32_t GetClosestItemIDIx(int32_t ItemID) const;
    int32_t GetClosestLatLowIx(double Latit) const;
    int32_t GetClosestLatHighIx(double Latit) const;
    int32_t GetClosestLongLowIx(double Longit) const;
    int32_t GetClosestLongHighIx(double Longit) const;
    // The entry number of the item with this identifier, 0 when there is none.
    int32_t SearchForItemID(int32_t ItemID) const;

    // Rebuilds the five indexes from the summary records (sorting, n log n; equal keys in entry
    // order) and writes them unless LazyWrite is set. Nothing happens while closed.
    void RecalcIndexes();

    // The first entry number >= StartSearchAt (below 1 counts as 1) whose name equals Name
    // regardless of letter case (Windows-1252 letters, accents included), whose kind is
    // ItemType (gdbAnyKind: any) and whose class is ClassNumber (gdbAnyClass: any); 0 when there
    // is none or no database is open.
    int32_t SearchData(const std::string &Name, TgdbItem ItemType, int32_t StartSearchAt,
                       uint8_t ClassNumber) const;
    // The same over all entries, kinds and classes.
    int32_t SearchData(const std::string &Name) const;

    // --- Items (items.cpp) ------------------------------------------------------------------
    // Names are UTF-8, stored with their first 59 characters. The point-list kinds compute their
    // bounding box from the points (the box passed is not used). Add returns the new entry
    // number, -1 when no database is open. Replace keeps the entry's number and identifier and
    // does nothing for a number outside 1..NumEntries or while closed.

    int32_t AddBorder(const std::string &Name, const TgdbPolygon &Polygon, bool ClosedLine,
                      TDateTime Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                      float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag);
    int32_t AddCity(const std::string &Name, const TgdbPolygon &Polygon, bool ClosedLine,
                    TDateTime Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                    float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag);
    int32_t AddLake(const std::string &Name, const TgdbPolygon &Polygon, TDateTime Date,
                    int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                    float Altitude, uint8_t ClassNumber, int32_t UserTag);
    int32_t AddRiver(const std::string &Name, const TgdbPolygon &Polygon, TDateTime Date,
                     int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                     float Altitude, uint8_t ClassNumber, int32_t UserTag);
    int32_t AddRoad(const std::string &Name, const TgdbPolygon &Polygon, TDateTime Date,
                    int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                    float Altitude, uint8_t ClassNumber, int32_t UserTag);
    int32_t AddRoute(const std::string &Name, const TgdbPolygon &Polygon, TDateTime Date,
                     int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                     float Altitude, uint8_t ClassNumber, int32_t UserTag);
    // A town has no data block; its bounding box is the location.
    int32_t AddTown(const std::string &Name, TDateTime Date, int32_t StateFlag,
                    const TSCoords &Location, float Altitude, uint8_t ClassNumber, int32_t UserTag);

    void ReplaceBorder(int32_t DBEntry, const std::string &Name, const TgdbPolygon &Polygon,
                       bool ClosedLine, TDateTime Date, int32_t StateFlag, float LatLow,
                       float LatHigh, float LongLow, float LongHigh, float Altitude,
                       uint8_t ClassNumber, int32_t UserTag);
    void ReplaceCity(int32_t DBEntry, const std::string &Name, const TgdbPolygon &Polygon,
                     bool ClosedLine, TDateTime Date, int32_t StateFlag, float LatLow,
                     float LatHigh, float LongLow, float LongHigh, float Altitude,
                     uint8_t ClassNumber, int32_t UserTag);
    void ReplaceLake(int32_t DBEntry, const std::string &Name, const TgdbPolygon &Polygon,
                     TDateTime Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                     float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag);
    void ReplaceRiver(int32_t DBEntry, const std::string &Name, const TgdbPolygon &Polygon,
                      TDateTime Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                      float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag);
    void ReplaceRoad(int32_t DBEntry, const std::string &Name, const TgdbPolygon &Polygon,
                     TDateTime Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                     float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag);
    void ReplaceRoute(int32_t DBEntry, const std::string &Name, const TgdbPolygon &Polygon,
                      TDateTime Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                      float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag);
    void ReplaceTown(int32_t DBEntry, const std::string &Name, TDateTime Date, int32_t StateFlag,
                     const TSCoords &Location, float Altitude, uint8_t ClassNumber,
                     int32_t UserTag);

    // Deletes an entry: the last entry moves into its place (its entry number changes), the
    // data block stays in the data file unreferenced, the identifier is never issued again.
    void DeleteData(int32_t DbEntry);

    // Reads the point list of a point-list entry (numbers below 1 read entry 1). False for other
    // kinds, for numbers above NumEntries, for an entry without a block and while closed.
    bool RetrievePolygon(int32_t DBEntry, TgdbPolygon &Polygon);

    // Overwrites the summary record of an entry in the file and in memory and updates the
    // indexes. It refuses (EORVGeoDBError) to change the identifier, the kind, the data block
    // offset, or the point count / size of an item with a data block; it does nothing for a
    // number outside 1..NumEntries or while closed.
    void UpdateBasicData(int32_t DbEntry, const TgdbData &GdbData);

    // --- BLOBs (blobs.cpp) ------------------------------------------------------------------
    // A BLOB is stored as its meta information followed by its bytes. The file variants take the
    // name from the file name, store the file's path (first 127 characters) in MInfo.FilePath,
    // and take Date and Size from the file.

    int32_t AddBLOB(const std::string &FileName, TDateTime Date, int32_t StateFlag, float LatLow,
                    float LatHigh, float LongLow, float LongHigh, float Altitude,
                    uint8_t ClassNumber, int32_t UserTag, const TMetaInfo &MInfo);
    // Stored under the file-name part of FNameInDB.
    int32_t AddBLOB(const std::string &FileName, const std::string &FNameInDB, TDateTime Date,
                    int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                    float Altitude, uint8_t ClassNumber, int32_t UserTag, const TMetaInfo &MInfo);
    // As above, then records OrgFilePath (first 127 characters) as the meta information's
    // FilePath instead of the path the bytes were read from.
    int32_t AddBLOB(const std::string &FileName, const std::string &FNameInDB,
                    const std::string &OrgFilePath, TDateTime Date, int32_t StateFlag, float LatLow,
                    float LatHigh, float LongLow, float LongHigh, float Altitude,
                    uint8_t ClassNumber, int32_t UserTag, const TMetaInfo &MInfo);
    int32_t AddBLOB(const std::string &Name, TDateTime Date, int32_t StateFlag, float LatLow,
                    float LatHigh, float LongLow, float LongHigh, float Altitude,
                    uint8_t ClassNumber, int32_t UserTag, const TMetaInfo &MInfo,
                    const void *PBLOBData, int32_t SizeOfBLOBData);
    // The stream's whole content, whatever its position.
    int32_t AddBLOB(const std::string &Name, TDateTime Date, int32_t StateFlag, float LatLow,
                    float LatHigh, float LongLow, float LongHigh, float Altitude,
                    uint8_t ClassNumber, int32_t UserTag, const TMetaInfo &MInfo,
                    TMemoryStream &Data);

    void ReplaceBLOB(int32_t DBEntry, const std::string &FileName, TDateTime Date,
                     int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                     float Altitude, uint8_t ClassNumber, int32_t UserTag, const TMetaInfo &MInfo);
    void ReplaceBLOB(int32_t DBEntry, const std::string &Name, TDateTime Date, int32_t StateFlag,
                     float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                     uint8_t ClassNumber, int32_t UserTag, const TMetaInfo &MInfo,
                     const void *PBLOBData, int32_t SizeOfBLOBData);
    void ReplaceBLOB(int32_t DBEntry, const std::string &Name, TDateTime Date, int32_t StateFlag,
                     float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                     uint8_t ClassNumber, int32_t UserTag, const TMetaInfo &MInfo,
                     TMemoryStream &Data);

    // Writes a BLOB's bytes to Filepath. An empty Filepath or one ending in a path delimiter gets
    // the item's name (reduced to file-name-safe characters) appended; a file of the database
    // itself is refused (EORVGeoDBError). False for other kinds, numbers above NumEntries and
    // while closed; numbers below 1 read entry 1.
    bool RetrieveBLOB(int32_t DBEntry, const std::string &Filepath, TMetaInfo &MetaInfo);
    // Copies the bytes to PBLOBData; raises EORVGeoDBError when Size exceeds SizeOfBLOBData.
    bool RetrieveBLOB(int32_t DBEntry, TMetaInfo &MetaInfo, void *PBLOBData,
                      int32_t SizeOfBLOBData);
    // Sets the stream's size to the entry's Size (NumPoints for other kinds) and position to 0,
    // then for a BLOB writes its bytes into it. Its progress ends with 0, not 100.
    bool RetrieveBLOB(int32_t DBEntry, TMetaInfo &MetaInfo, TMemoryStream &BlobStream);

    // The meta information of a BLOB entry (1..NumEntries); false for other entries or closed.
    bool GetMetaInfo(int32_t DBEntry, TMetaInfo &MetaInfo);
    // Overwrites a BLOB entry's meta information in place; false for other entries or closed.
    bool UpdateMetaInfo(int32_t DBEntry, const TMetaInfo &MetaInfo);

    // --- Maintenance (garbage.cpp, export.cpp) -----------------------------------------------

    // Removes the data blocks no entry refers to and rewrites the offsets. The new data and
    // summary files are written beside the old ones and flushed; a commit marker then makes the
    // swap recoverable: a crash before the marker leaves the old files (the partial new ones are
    // removed on the next open), a crash after it is completed on the next open. Raises
    // EORVGeoDBError, changing nothing, when an entry's block lies outside the data file.
    void GarbageCollection();

    // Writes the open database as a GeoJSON FeatureCollection (RFC 7946): towns as Point, open
    // point lists as LineString, closed ones as Polygon, BLOBs and undefined items without
    // geometry; every summary field is a property (Date as ISO 8601 local time).
    void ExportDataDebug(const std::string &FName);

private:
    // dbfiles.cpp
    bool IsOpen() const { return !FNameGDD.empty(); }
    void OpenDatabase(const std::string &Base);
    void CloseDatabase();
    void SaveIndex(int ix);
    void SaveAllIndexes();
    void WriteHeader(const char *Operation);
    void DoPercentDone(int Percent);
    [[noreturn]] void RaiseDBError(std::string_view Text) const;
    // Raises EORVGeoDBError when FileName is one of the open database's files, so that an output
    // file never overwrites the database.
    void CheckNotDatabaseFile(const char *Operation, const std::string &FileName) const;

    // indexes.cpp
    int32_t ClampedSlot(int32_t ix) const;
    void SortIxInto(TIxLLRecArray &Array, const TIxLLRec &Rec);
    void SortIxItemIDInto(TIxItemIDRecArray &Array, const TIxItemIDRec &Rec);
    void InsertIntoIndex(int32_t Entry, const TgdbData &Data);
    void RemoveIndexEntries(int32_t Entry);
    void RenumberIndexEntries(int32_t FromSlot, int32_t ToSlot);
    void RebuildIndexes();

    // items.cpp
    int32_t AddData(const TGdbItemArgs &Args);
    void ReplaceData(int32_t DBEntry, const TGdbItemArgs &Args);
    TgdbData BuildRecord(const TGdbItemArgs &Args) const;
    TGdbBlobSource PrepareDataBlock(const char *Operation, const TGdbItemArgs &Args) const;
    void CheckRoomForAppend(const char *Operation, int64_t BlockBytes) const;
    void WriteDataBlock(TgdbData &Record, const TGdbItemArgs &Args, TGdbBlobSource &Source);
    void AppendPoints(TgdbData &Record, bool ClosedLine, const TgdbPolygon &Polygon);
    // Slot -1 appends after the file's last whole record.
    void WriteSummaryRecord(int64_t Slot, const TgdbData &Record);
    void CheckBlock(const char *Operation, int32_t Entry, const TgdbData &Record,
                    int64_t DataFileSize) const;
    TgdbPolygon ReadPointList(TGdbFile &File, const char *Operation, int32_t Entry,
                              bool FireProgress);

    // blobs.cpp
    void PrepareBlobSource(const char *Operation, const TGdbItemArgs &Args,
                           TGdbBlobSource &Source) const;
    void AppendBlob(TgdbData &Record, const TGdbItemArgs &Args, TGdbBlobSource &Source);
    const TgdbData *BlobEntry(int32_t DBEntry, int32_t &Entry) const;
    const TgdbData *ExactBlobEntry(int32_t DBEntry) const; // 1..NumEntries only
    TMetaInfo ReadBlobMetaInfo(TGdbFile &File, const char *Operation, int32_t Entry,
                               const TgdbData &Record) const;
    // Reads a BLOB's bytes in blocks, handing each to Sink(bytes, offset in the BLOB, count).
    void CopyBlobBytes(TGdbFile &File, const TgdbData &Record,
                       const std::function<void(const uint8_t *, int64_t, int64_t)> &Sink);

    std::string FNameGDS;
    std::string FNameGDD;
    std::array<std::string, 5> FNameIX;
    std::vector<TgdbData> FSumData;
    int32_t FNumSumItems = 0;
    bool FLazyWrite = false;
    TIxItemIDRecArray FIx0ItemId;
    TIxLLRecArray FIx1LatLo;
    TIxLLRecArray FIx2LatHi;
    TIxLLRecArray FIx3LongLo;
    TIxLLRecArray FIx4LongHi;
    bool FOnPercDoneEnabled = true;
    TgdbSystemData FSystemData;
};

} // namespace orv
