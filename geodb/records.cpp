// The byte layouts of the database files and their codec. Every number is little-endian; floats
// are IEEE 754 (single 4 bytes, double 8 bytes); a short text of at most N characters is a length
// byte followed by N Windows-1252 bytes. Records are encoded field by field at the offsets below,
// never by copying a C++ object, so every build reads and writes the same bytes.
//
// Padding bytes are written as 0 and ignored when read. A name's bytes after its text are blanks
// (0x20); the other texts are followed by zeros. A length byte larger than the text's room is
// read as the room, and an item kind beyond gitUndefined is read as gitUndefined.
#include "geodb/GeoDBInternal.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orv {

// ---------------------------------------------------------------------------------------------
// Little-endian fields
// ---------------------------------------------------------------------------------------------

void PutInt32(uint8_t *Out, int32_t Value) {
    const auto v = static_cast<uint32_t>(Value);
    Out[0] = static_cast<uint8_t>(v);
    Out[1] = static_cast<uint8_t>(v >> 8);
    Out[2] = static_cast<uint8_t>(v >> 16);
    Out[3] = static_cast<uint8_t>(v >> 24);
}

int32_t GetInt32(const uint8_t *In) {
    const uint32_t v = static_cast<uint32_t>(In[0]) | static_cast<uint32_t>(In[1]) << 8 |
                       static_cast<uint32_t>(In[2]) << 16 | static_cast<uint32_t>(In[3]) << 24;
    return static_cast<int32_t>(v);
}

namespace {

void PutFloat(uint8_t *Out, float Value) {
    PutInt32(Out, static_cast<int32_t>(std::bit_cast<uint32_t>(Value)));
}

float GetFloat(const uint8_t *In) {
    return std::bit_cast<float>(static_cast<uint32_t>(GetInt32(In)));
}

void PutDouble(uint8_t *Out, double Value) {
    const auto v = std::bit_cast<uint64_t>(Value);
    PutInt32(Out, static_cast<int32_t>(static_cast<uint32_t>(v)));
    PutInt32(Out + 4, static_cast<int32_t>(static_cast<uint32_t>(v >> 32)));
}

double GetDouble(const uint8_t *In) {
    const uint64_t low = static_cast<uint32_t>(GetInt32(In));
    const uint64_t high = static_cast<uint32_t>(GetInt32(In + 4));
    return std::bit_cast<double>(low | high << 32);
}

// A short text: the length byte, the characters, then Fill up to the text's room of N bytes.
template <size_t N> void PutShortString(uint8_t *Out, const TShortString<N> &Text, uint8_t Fill) {
    const std::string_view bytes = Text.Bytes();
    Out[0] = static_cast<uint8_t>(bytes.size());
    std::memcpy(Out + 1, bytes.data(), bytes.size());
    std::memset(Out + 1 + bytes.size(), Fill, N - bytes.size());
}

template <size_t N> TShortString<N> GetShortString(const uint8_t *In) {
    const size_t length = std::min<size_t>(In[0], N);
    TShortString<N> text;
    text.SetBytes(std::string_view(reinterpret_cast<const char *>(In + 1), length));
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TgdbData, the summary record (120 bytes)
//
//   OFFSET SIZE  FIELD        MEANING
//        0    4  ItemId       int32, unique identifier, never reused
//        4   60  Name         length byte + 59 characters, blanks after the text
//       64    4  Altitude     single
//       68    1  ClassFlag    byte
//       69    3  (padding)
//       72    4  Tag          int32
//       76    4  BlobOffset   int32, offset of the data block in the data file; -1: none
//       80    8  Date         double, days since 1899-12-30
//       88    4  StateFlag    int32
//       92    4  LatLow       single, bounding box in degrees
//       96    4  LatHigh      single
//      100    4  LongLow      single
//      104    4  LongHigh     single
//      108    1  ItemKind     byte, TgdbItem ordinal
//      109    3  (padding)
//      112    4  NumPoints    int32, point count; for a BLOB the same bytes hold Size
//      116    1  Closed       byte, 1 for a closed polygon
//      117    3  (padding)
// ---------------------------------------------------------------------------------------------

void EncodeGdbData(const TgdbData &Data, uint8_t *Out) {
    std::memset(Out, 0, kGdbDataSize);
    PutInt32(Out + 0, Data.ItemId);
    PutShortString(Out + 4, Data.Name, ' ');
    PutFloat(Out + 64, Data.Altitude);
    Out[68] = Data.ClassFlag;
    PutInt32(Out + 72, Data.Tag);
    PutInt32(Out + kGdbDataBlobOffsetAt, Data.BlobOffset);
    PutDouble(Out + 80, Data.Date);
    PutInt32(Out + 88, Data.StateFlag);
    PutFloat(Out + 92, Data.LatLow);
    PutFloat(Out + 96, Data.LatHigh);
    PutFloat(Out + 100, Data.LongLow);
    PutFloat(Out + 104, Data.LongHigh);
    Out[108] = Data.ItemKind;
    PutInt32(Out + 112, Data.NumPoints);
    Out[116] = Data.Closed ? 1 : 0;
}

TgdbData DecodeGdbData(const uint8_t *In) {
    TgdbData data;
    data.ItemId = GetInt32(In + 0);
    data.Name = GetShortString<59>(In + 4);
    data.Altitude = GetFloat(In + 64);
    data.ClassFlag = In[68];
    data.Tag = GetInt32(In + 72);
    data.BlobOffset = GetInt32(In + kGdbDataBlobOffsetAt);
    data.Date = GetDouble(In + 80);
    data.StateFlag = GetInt32(In + 88);
    data.LatLow = GetFloat(In + 92);
    data.LatHigh = GetFloat(In + 96);
    data.LongLow = GetFloat(In + 100);
    data.LongHigh = GetFloat(In + 104);
    data.ItemKind = In[108] < kGdbItemCount ? static_cast<TgdbItem>(In[108]) : gitUndefined;
    data.NumPoints = GetInt32(In + 112);
    data.Closed = In[116] != 0;
    return data;
}

// ---------------------------------------------------------------------------------------------
// TgdbSystemData, the header at byte 0 of the data file (260 bytes)
//
//   OFFSET SIZE  FIELD        MEANING
//        0    4  HighestID    int32, highest identifier issued; 0 in a new database
//        4    4  DBVersion    int32, 4
//        8   64  Description  length byte + 63 characters (the component stores at most 60)
//       72    4  Revision     int32, set by the application
//       76  184  Reserved     not interpreted; zeros in a new database, kept as read
// ---------------------------------------------------------------------------------------------

void EncodeSystemData(const TgdbSystemData &Header, uint8_t *Out) {
    PutInt32(Out + 0, Header.HighestID);
    PutInt32(Out + 4, Header.DBVersion);
    PutShortString(Out + 8, Header.Description, 0);
    PutInt32(Out + 72, Header.Revision);
    std::memcpy(Out + 76, Header.Reserved.data(), Header.Reserved.size());
}

TgdbSystemData DecodeSystemData(const uint8_t *In) {
    TgdbSystemData header;
    header.HighestID = GetInt32(In + 0);
    header.DBVersion = GetInt32(In + 4);
    header.Description = GetShortString<63>(In + 8);
    header.Revision = GetInt32(In + 72);
    std::memcpy(header.Reserved.data(), In + 76, header.Reserved.size());
    return header;
}

// ---------------------------------------------------------------------------------------------
// TMetaInfo, in front of each BLOB's bytes (1024 bytes)
//
//   OFFSET SIZE  FIELD        MEANING
//        0  256  Keywords     length byte + 255 characters
//      256  128  Caption      length byte + 127 characters
//      384  128  FilePath     length byte + 127 characters
//      512  256  Descriptor   length byte + 255 characters
//      768  256  Comment      length byte + 255 characters
// ---------------------------------------------------------------------------------------------

void EncodeMetaInfo(const TMetaInfo &Info, uint8_t *Out) {
    PutShortString(Out + 0, Info.Keywords, 0);
    PutShortString(Out + 256, Info.Caption, 0);
    PutShortString(Out + 384, Info.FilePath, 0);
    PutShortString(Out + 512, Info.Descriptor, 0);
    PutShortString(Out + 768, Info.Comment, 0);
}

TMetaInfo DecodeMetaInfo(const uint8_t *In) {
    TMetaInfo info;
    info.Keywords = GetShortString<255>(In + 0);
    info.Caption = GetShortString<127>(In + 256);
    info.FilePath = GetShortString<127>(In + 384);
    info.Descriptor = GetShortString<255>(In + 512);
    info.Comment = GetShortString<255>(In + 768);
    return info;
}

// ---------------------------------------------------------------------------------------------
// Index records (8 bytes) and points (8 bytes)
//
//   TIxItemIDRec:  0 ItemID int32,   4 index int32 (0-based entry position)
//   TIxLLRec:      0 LLValue single, 4 index int32
//   TSCoords:      0 Latit single,   4 Longit single
// ---------------------------------------------------------------------------------------------

void EncodeIxItemIDRec(const TIxItemIDRec &Rec, uint8_t *Out) {
    PutInt32(Out, Rec.ItemID);
    PutInt32(Out + 4, Rec.index);
}

TIxItemIDRec DecodeIxItemIDRec(const uint8_t *In) {
    return {GetInt32(In), GetInt32(In + 4)};
}

void EncodeIxLLRec(const TIxLLRec &Rec, uint8_t *Out) {
    PutFloat(Out, Rec.LLValue);
    PutInt32(Out + 4, Rec.index);
}

TIxLLRec DecodeIxLLRec(const uint8_t *In) {
    return {GetFloat(In), GetInt32(In + 4)};
}

void EncodeSCoords(const TSCoords &Point, uint8_t *Out) {
    PutFloat(Out, Point.Latit);
    PutFloat(Out + 4, Point.Longit);
}

TSCoords DecodeSCoords(const uint8_t *In) {
    return {GetFloat(In), GetFloat(In + 4)};
}

} // namespace orv
