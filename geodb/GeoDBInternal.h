// What the source files of TGeoDB share: the record codec, the file names of a database, the
// arguments of the central add and replace operations, the index builders and the recovery of an
// interrupted garbage collection.
//
//   records.cpp   the byte layouts and their codec, the unit's record functions
//   dbfiles.cpp   opening, creating, closing, the header, the index files
//   indexes.cpp   searching and maintaining the five in-memory indexes
//   items.cpp     adding, replacing, deleting and reading point-list items
//   blobs.cpp     the BLOB operations
//   garbage.cpp   garbage collection and its crash recovery
//   export.cpp    the GeoJSON export
#pragma once

#include "geodb/GdbFileIO.h"
#include "geodb/Orv_geodb.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// ---------------------------------------------------------------------------------------------
// Codec (records.cpp). Each function reads or writes exactly the record's size in bytes.
// ---------------------------------------------------------------------------------------------

void EncodeGdbData(const TgdbData &Data, uint8_t *Out);            // 120 bytes
TgdbData DecodeGdbData(const uint8_t *In);                         // 120 bytes
void EncodeSystemData(const TgdbSystemData &Header, uint8_t *Out); // 260 bytes
TgdbSystemData DecodeSystemData(const uint8_t *In);                // 260 bytes
void EncodeMetaInfo(const TMetaInfo &Info, uint8_t *Out);          // 1024 bytes
TMetaInfo DecodeMetaInfo(const uint8_t *In);                       // 1024 bytes
void EncodeIxItemIDRec(const TIxItemIDRec &Rec, uint8_t *Out);     // 8 bytes
TIxItemIDRec DecodeIxItemIDRec(const uint8_t *In);
void EncodeIxLLRec(const TIxLLRec &Rec, uint8_t *Out); // 8 bytes
TIxLLRec DecodeIxLLRec(const uint8_t *In);
void EncodeSCoords(const TSCoords &Point, uint8_t *Out); // 8 bytes
TSCoords DecodeSCoords(const uint8_t *In);

// The offset of BlobOffset inside a summary record (garbage collection patches it in place).
constexpr int kGdbDataBlobOffsetAt = 76;

void PutInt32(uint8_t *Out, int32_t Value);
int32_t GetInt32(const uint8_t *In);

// ---------------------------------------------------------------------------------------------
// File names of a database with base name B
// ---------------------------------------------------------------------------------------------

inline std::string GdsFileName(const std::string &Base) {
    return Base + ".orvgds";
}
inline std::string GddFileName(const std::string &Base) {
    return Base + ".orvgdd";
}
inline std::string IndexFileName(const std::string &Base, int k) {
    return Base + ".orvgi" + static_cast<char>('0' + k);
}

// ---------------------------------------------------------------------------------------------
// Index arrays (indexes.cpp)
// ---------------------------------------------------------------------------------------------

struct TGdbIndexes {
    TIxItemIDRecArray ItemId;
    std::array<TIxLLRecArray, 4> Edges; // LatLow, LatHigh, LongLow, LongHigh
};

// The five indexes of the summary records, sorted by key, equal keys in entry order.
TGdbIndexes BuildIndexes(const std::vector<TgdbData> &SumData);
// True when each index holds every entry exactly once, with its record's key, in ascending order.
bool IndexesDescribe(const TGdbIndexes &Indexes, const std::vector<TgdbData> &SumData);
// Writes an index file anew.
void WriteIndexFile(const std::string &FileName, const TIxItemIDRecArray &Array);
void WriteIndexFile(const std::string &FileName, const TIxLLRecArray &Array);

// ---------------------------------------------------------------------------------------------
// Garbage collection (garbage.cpp)
// ---------------------------------------------------------------------------------------------

// Completes a swap that was committed but interrupted, or removes the partial files of one that
// was not committed. Called when a database is opened.
void RecoverGarbageCollection(const std::string &Base);

// ---------------------------------------------------------------------------------------------
// Arguments of AddData and ReplaceData (items.cpp, blobs.cpp)
// ---------------------------------------------------------------------------------------------

struct TGdbItemArgs {
    std::string Name; // UTF-8
    const TgdbPolygon *Polygon = nullptr;
    bool ClosedLine = false;
    TgdbItem ItemKind = gitUndefined;
    uint8_t ClassNumber = 0;
    TDateTime Date = 0;
    int32_t StateFlag = 0;
    float LatLow = 0;
    float LatHigh = 0;
    float LongLow = 0;
    float LongHigh = 0;
    float Altitude = 0;
    int32_t UserTag = 0;
    TMetaInfo MInfo;
    const void *PBLOBData = nullptr;
    int64_t SizeOfBLOBData = 0;
    bool BlobFromFile = false;
    // The file the BLOB is read from, in full (MInfo.FilePath keeps only 127 characters).
    std::string SourceFile;
};

// The arguments every kind shares; the point list, meta information and BLOB bytes are set by
// the caller where the kind has them.
TGdbItemArgs ItemArgs(TgdbItem Kind, const std::string &Name, const TgdbPolygon *Polygon,
                      bool ClosedLine, TDateTime Date, int32_t StateFlag, float LatLow,
                      float LatHigh, float LongLow, float LongHigh, float Altitude,
                      uint8_t ClassNumber, int32_t UserTag);

// The bytes of a BLOB, made ready before anything is written: the source file is opened and
// measured first, so that a missing file or a block too large fails without leaving traces.
struct TGdbBlobSource {
    int64_t BlockBytes = 0; // bytes the item's data block will take in the data file
    std::unique_ptr<TGdbFile> File;
    int64_t FileBytes = 0;
    TDateTime FileDate = 0;
};

} // namespace orv
