// Adding, replacing and deleting items, reading point lists back, and rewriting a summary record.
//
//   the typed Add and Replace operations
//   AddData, ReplaceData and the data block they write
//   DeleteData
//   RetrievePolygon and the checks of a data block
//   UpdateBasicData
#include "geodb/GeoDBInternal.h"

#include <algorithm>
#include <limits>

namespace orv {

// Packs the typed operations' parameters into one TGdbItemArgs. Polygon is kept as a pointer, so
// the polygon must outlive the AddData or ReplaceData call that uses the result.
TGdbItemArgs ItemArgs(TgdbItem Kind, const std::string &Name, const TgdbPolygon *Polygon,
                      bool ClosedLine, TDateTime Date, int32_t StateFlag, float LatLow,
                      float LatHigh, float LongLow, float LongHigh, float Altitude,
                      uint8_t ClassNumber, int32_t UserTag) {
    TGdbItemArgs args;
    args.Name = Name;
    args.Polygon = Polygon;
    args.ClosedLine = ClosedLine;
    args.ItemKind = Kind;
    args.ClassNumber = ClassNumber;
    args.Date = Date;
    args.StateFlag = StateFlag;
    args.LatLow = LatLow;
    args.LatHigh = LatHigh;
    args.LongLow = LongLow;
    args.LongHigh = LongHigh;
    args.Altitude = Altitude;
    args.UserTag = UserTag;
    return args;
}

namespace {

// The data file must stay within the int32_t range, because AppendPoints stores a block's offset
// as int32_t in BlobOffset.
constexpr int64_t kMaxDataFileSize = std::numeric_limits<int32_t>::max();
// Number of points encoded per write in AppendPoints, which also caps its buffer at this many
// points.
constexpr size_t kPointsPerWrite = 2048;

// A town has no point list; its bounding box is its location.
TGdbItemArgs TownArgs(const std::string &Name, TDateTime Date, int32_t StateFlag,
                      const TSCoords &Location, float Altitude, uint8_t ClassNumber,
                      int32_t UserTag) {
    return ItemArgs(gitTown, Name, nullptr, false, Date, StateFlag, Location.Latit, Location.Latit,
                    Location.Longit, Location.Longit, Altitude, ClassNumber, UserTag);
}

std::string KindName(TgdbItem Kind) {
    // Kinds at or above kGdbItemCount have no entry in GDB_ITEMNAMES and are shown as their
    // number.
    return Kind < kGdbItemCount ? std::string(GDB_ITEMNAMES[Kind]) : IntToStr(Kind);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Typed operations
// ---------------------------------------------------------------------------------------------

int32_t TGeoDB::AddBorder(const std::string &Name, const TgdbPolygon &Polygon, bool ClosedLine,
                          TDateTime Date, int32_t StateFlag, float LatLow, float LatHigh,
                          float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                          int32_t UserTag) {
    // Border and city leave ClosedLine to the caller, while the lake wrappers pass true and the
    // river, road and route wrappers pass false. Each Add returns AddData's entry number, or -1
    // when the database is closed.
    return AddData(ItemArgs(gitBorder, Name, &Polygon, ClosedLine, Date, StateFlag, LatLow, LatHigh,
                            LongLow, LongHigh, Altitude, ClassNumber, UserTag));
}

int32_t TGeoDB::AddCity(const std::string &Name, const TgdbPolygon &Polygon, bool ClosedLine,
                        TDateTime Date, int32_t StateFlag, float LatLow, float LatHigh,
                        float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                        int32_t UserTag) {
    return AddData(ItemArgs(gitCity, Name, &Polygon, ClosedLine, Date, StateFlag, LatLow, LatHigh,
                            LongLow, LongHigh, Altitude, ClassNumber, UserTag));
}

int32_t TGeoDB::AddLake(const std::string &Name, const TgdbPolygon &Polygon, TDateTime Date,
                        int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                        float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag) {
    return AddData(ItemArgs(gitLake, Name, &Polygon, true, Date, StateFlag, LatLow, LatHigh,
                            LongLow, LongHigh, Altitude, ClassNumber, UserTag));
}

int32_t TGeoDB::AddRiver(const std::string &Name, const TgdbPolygon &Polygon, TDateTime Date,
                         int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                         float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag) {
    return AddData(ItemArgs(gitRiver, Name, &Polygon, false, Date, StateFlag, LatLow, LatHigh,
                            LongLow, LongHigh, Altitude, ClassNumber, UserTag));
}

int32_t TGeoDB::AddRoad(const std::string &Name, const TgdbPolygon &Polygon, TDateTime Date,
                        int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                        float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag) {
    return AddData(ItemArgs(gitRoad, Name, &Polygon, false, Date, StateFlag, LatLow, LatHigh,
                            LongLow, LongHigh, Altitude, ClassNumber, UserTag));
}

int32_t TGeoDB::AddRoute(const std::string &Name, const TgdbPolygon &Polygon, TDateTime Date,
                         int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                         float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag) {
    return AddData(ItemArgs(gitRoute, Name, &Polygon, false, Date, StateFlag, LatLow, LatHigh,
                            LongLow, LongHigh, Altitude, ClassNumber, UserTag));
}

// A town gets a null polygon, and its location becomes a zero-size bounding box.
int32_t TGeoDB::AddTown(const std::string &Name, TDateTime Date, int32_t StateFlag,
                        const TSCoords &Location, float Altitude, uint8_t ClassNumber,
                        int32_t UserTag) {
    return AddData(TownArgs(Name, Date, StateFlag, Location, Altitude, ClassNumber, UserTag));
}

void TGeoDB::ReplaceBorder(int32_t DBEntry, const std::string &Name, const TgdbPolygon &Polygon,
                           bool ClosedLine, TDateTime Date, int32_t StateFlag, float LatLow,
                           float LatHigh, float LongLow, float LongHigh, float Altitude,
                           uint8_t ClassNumber, int32_t UserTag) {
    // Each Replace keeps DBEntry's item identifier and does nothing when the database is closed or
    // DBEntry lies outside 1..FNumSumItems.
    ReplaceData(DBEntry, ItemArgs(gitBorder, Name, &Polygon, ClosedLine, Date, StateFlag, LatLow,
                                  LatHigh, LongLow, LongHigh, Altitude, ClassNumber, UserTag));
}

void TGeoDB::ReplaceCity(int32_t DBEntry, const std::string &Name, const TgdbPolygon &Polygon,
                         bool ClosedLine, TDateTime Date, int32_t StateFlag, float LatLow,
                         float LatHigh, float LongLow, float LongHigh, float Altitude,
                         uint8_t ClassNumber, int32_t UserTag) {
    ReplaceData(DBEntry, ItemArgs(gitCity, Name, &Polygon, ClosedLine, Date, StateFlag, LatLow,
                                  LatHigh, LongLow, LongHigh, Altitude, ClassNumber, UserTag));
}

void TGeoDB::ReplaceLake(int32_t DBEntry, const std::string &Name, const TgdbPolygon &Polygon,
                         TDateTime Date, int32_t StateFlag, float LatLow, float LatHigh,
                         float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                         int32_t UserTag) {
    ReplaceData(DBEntry, ItemArgs(gitLake, Name, &Polygon, true, Date, StateFlag, LatLow, LatHigh,
                                  LongLow, LongHigh, Altitude, ClassNumber, UserTag));
}

void TGeoDB::ReplaceRiver(int32_t DBEntry, const std::string &Name, const TgdbPolygon &Polygon,
                          TDateTime Date, int32_t StateFlag, float LatLow, float LatHigh,
                          float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                          int32_t UserTag) {
    ReplaceData(DBEntry, ItemArgs(gitRiver, Name, &Polygon, false, Date, StateFlag, LatLow, LatHigh,
                                  LongLow, LongHigh, Altitude, ClassNumber, UserTag));
}

void TGeoDB::ReplaceRoad(int32_t DBEntry, const std::string &Name, const TgdbPolygon &Polygon,
                         TDateTime Date, int32_t StateFlag, float LatLow, float LatHigh,
                         float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                         int32_t UserTag) {
    ReplaceData(DBEntry, ItemArgs(gitRoad, Name, &Polygon, false, Date, StateFlag, LatLow, LatHigh,
                                  LongLow, LongHigh, Altitude, ClassNumber, UserTag));
}

void TGeoDB::ReplaceRoute(int32_t DBEntry, const std::string &Name, const TgdbPolygon &Polygon,
                          TDateTime Date, int32_t StateFlag, float LatLow, float LatHigh,
                          float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                          int32_t UserTag) {
    ReplaceData(DBEntry, ItemArgs(gitRoute, Name, &Polygon, false, Date, StateFlag, LatLow, LatHigh,
                                  LongLow, LongHigh, Altitude, ClassNumber, UserTag));
}

void TGeoDB::ReplaceTown(int32_t DBEntry, const std::string &Name, TDateTime Date,
                         int32_t StateFlag, const TSCoords &Location, float Altitude,
                         uint8_t ClassNumber, int32_t UserTag) {
    ReplaceData(DBEntry, TownArgs(Name, Date, StateFlag, Location, Altitude, ClassNumber, UserTag));
}

// ---------------------------------------------------------------------------------------------
// AddData, ReplaceData and the data block
// ---------------------------------------------------------------------------------------------

TgdbData TGeoDB::BuildRecord(const TGdbItemArgs &Args) const {
    // Fields not copied here, such as ItemId, NumPoints and Closed, keep TgdbData's defaults until
    // the caller or WriteDataBlock sets them.
    TgdbData record;
    record.Name = Args.Name;
    record.ClassFlag = Args.ClassNumber;
    record.Tag = Args.UserTag;
    record.ItemKind = Args.ItemKind;
    record.Date = Args.Date;
    record.StateFlag = Args.StateFlag;
    record.LatLow = Args.LatLow;
    record.LatHigh = Args.LatHigh;
    record.LongLow = Args.LongLow;
    record.LongHigh = Args.LongHigh;
    record.Altitude = Args.Altitude;
    // -1 marks a record without a data block. RetrievePolygon skips such records, and
    // WriteDataBlock replaces the value for kinds that have a block.
    record.BlobOffset = -1;
    return record;
}

TGdbBlobSource TGeoDB::PrepareDataBlock(const char *Operation, const TGdbItemArgs &Args) const {
    TGdbBlobSource source;
    // For point-list kinds Args.Polygon must not be null; the block size is the point count times
    // kSCoordsSize.
    if (IsPointListKind(Args.ItemKind))
        source.BlockBytes = static_cast<int64_t>(Args.Polygon->size()) * kSCoordsSize;
    else if (Args.ItemKind == gitBLOB)
        PrepareBlobSource(Operation, Args, source);
    else
        return source; // no data block, nothing appended
    // The size check runs before AddData or ReplaceData changes anything, so a block that would
    // not fit raises with the header and both files untouched. Kinds without a block skip the
    // check.
    CheckRoomForAppend(Operation, source.BlockBytes);
    return source;
}

void TGeoDB::CheckRoomForAppend(const char *Operation, int64_t BlockBytes) const {
    const int64_t size = FileSize(FNameGDD);
    // Example: a data file of 2,147,480,000 bytes plus a block of 8,000 bytes comes to
    // 2,147,488,000, which is above 2,147,483,647, so the operation raises.
    if (size + BlockBytes > kMaxDataFileSize)
        RaiseDBError(std::string(Operation) + ": the data file would grow past " +
                     IntToStr(kMaxDataFileSize) + " bytes (it has " + IntToStr(size) +
                     " bytes, the new block needs " + IntToStr(BlockBytes) + ").");
}

void TGeoDB::WriteDataBlock(TgdbData &Record, const TGdbItemArgs &Args, TGdbBlobSource &Source) {
    // Kinds that are neither point lists nor gitBLOB write nothing and keep BlobOffset at -1.
    if (IsPointListKind(Args.ItemKind))
        AppendPoints(Record, Args.ClosedLine, *Args.Polygon);
    else if (Args.ItemKind == gitBLOB)
        AppendBlob(Record, Args, Source);
}

void TGeoDB::AppendPoints(TgdbData &Record, bool ClosedLine, const TgdbPolygon &Polygon) {
    Record.Closed = ClosedLine;
    // The box starts inverted so that the first point sets all four edges, and any box passed in
    // by the caller is overwritten. An empty polygon leaves it inverted, with LatLow 90 and
    // LatHigh -90.
    Record.LatLow = 90;
    Record.LatHigh = -90;
    Record.LongLow = 180;
    Record.LongHigh = -180;
    for (const TSCoords &p : Polygon) {
        if (p.Latit < Record.LatLow)
            Record.LatLow = p.Latit;
        if (p.Latit > Record.LatHigh)
            Record.LatHigh = p.Latit;
        if (p.Longit < Record.LongLow)
            Record.LongLow = p.Longit;
        if (p.Longit > Record.LongHigh)
            Record.LongHigh = p.Longit;
    }
    const size_t count = Polygon.size();
    Record.NumPoints = static_cast<int32_t>(count);

    TGdbFile file(FNameGDD, fmOpenReadWrite);
    const int64_t offset = file.Size();
    // The block is appended at the current end of the data file; CheckRoomForAppend has already
    // ensured that this offset fits in int32_t.
    Record.BlobOffset = static_cast<int32_t>(offset);
    // Written in chunks; the progress after each point is the same as writing them one by one.
    std::vector<uint8_t> chunk(std::min(count, kPointsPerWrite) * kSCoordsSize);
    // Each chunk is written at its own place after offset, so chunk k starts at offset + k *
    // kPointsPerWrite * kSCoordsSize.
    for (size_t first = 0; first < count; first += kPointsPerWrite) {
        const size_t n = std::min(kPointsPerWrite, count - first);
        for (size_t i = 0; i < n; ++i)
            EncodeSCoords(Polygon[first + i], chunk.data() + i * kSCoordsSize);
        file.WriteAt(offset + static_cast<int64_t>(first) * kSCoordsSize, chunk.data(),
                     static_cast<int64_t>(n) * kSCoordsSize);
        // Progress is reported once per point as i * 100 / count, rounded. It starts at 0 and
        // stays below 100 for the last point: 4 points report 0, 25, 50, 75, and AddData sends 100
        // at the end.
        for (size_t i = first; i < first + n; ++i)
            DoPercentDone(Round(static_cast<double>(i) * 100 / static_cast<double>(count)));
    }
}

// Slot is 0-based, and a negative Slot appends. Example: a summary file holding 3 records plus a
// partial one gives slot 3, so the partial bytes are overwritten.
void TGeoDB::WriteSummaryRecord(int64_t Slot, const TgdbData &Record) {
    uint8_t bytes[kGdbDataSize];
    EncodeGdbData(Record, bytes);
    TGdbFile file(FNameGDS, fmOpenReadWrite);
    if (Slot < 0) // append: after the file's last whole record
        Slot = file.Size() / kGdbDataSize;
    file.WriteAt(Slot * kGdbDataSize, bytes, kGdbDataSize);
}

int32_t TGeoDB::AddData(const TGdbItemArgs &Args) {
    if (!IsOpen())
        return -1;
    DoPercentDone(0);
    // The data block is sized and checked first, so a raise here leaves HighestID, the header and
    // both files unchanged.
    TGdbBlobSource source = PrepareDataBlock("AddData", Args);
    // The identifier counter never wraps; at the int32_t maximum AddData raises before anything is
    // written.
    if (FSystemData.HighestID == std::numeric_limits<int32_t>::max())
        RaiseDBError("AddData: no item identifier is left (HighestID " +
                     IntToStr(FSystemData.HighestID) + ").");

    // The header with the new HighestID is written before the data block and summary record, so
    // the identifier is used up even if a later write raises.
    ++FSystemData.HighestID;
    WriteHeader("AddData");
    TgdbData record = BuildRecord(Args);
    record.ItemId = FSystemData.HighestID;
    WriteDataBlock(record, Args, source);
    // The summary record is appended only after WriteDataBlock, because only then does the record
    // carry its BlobOffset, point count and bounding box.
    WriteSummaryRecord(-1, record);

    ++FNumSumItems;
    FSumData.push_back(record);
    // Every index array grows by one default record, so InsertIntoFreeSlot has the free last slot
    // it needs.
    for (auto *array : {&FIx1LatLo, &FIx2LatHi, &FIx3LongLo, &FIx4LongHi})
        array->emplace_back();
    FIx0ItemId.emplace_back();
    InsertIntoIndex(FNumSumItems, record);
    if (!FLazyWrite)
        SaveAllIndexes();
    DoPercentDone(100);
    // The new item's 1-based entry number is the new count, since its summary record is now the
    // file's last.
    return FNumSumItems;
}

void TGeoDB::ReplaceData(int32_t DBEntry, const TGdbItemArgs &Args) {
    if (!IsOpen() || DBEntry < 1 || DBEntry > FNumSumItems)
        return;
    DoPercentDone(0);
    // As in AddData, the room check comes first. The new data block is appended rather than
    // written over the old one, and the record then points at it.
    TGdbBlobSource source = PrepareDataBlock("ReplaceData", Args);
    const auto slot = static_cast<size_t>(DBEntry - 1);
    TgdbData record = BuildRecord(Args);
    // The replacement keeps the entry's item identifier, so its ItemId key keeps its value.
    record.ItemId = FSumData[slot].ItemId;
    WriteDataBlock(record, Args, source);
    WriteSummaryRecord(DBEntry - 1, record);
    FSumData[slot] = record;
    // RemoveIndexEntries drops this entry's record from each array and leaves a stale last slot,
    // which InsertIntoIndex then uses for the new keys.
    RemoveIndexEntries(DBEntry);
    InsertIntoIndex(DBEntry, record);
    if (!FLazyWrite)
        SaveAllIndexes();
    DoPercentDone(100);
}

// ---------------------------------------------------------------------------------------------
// DeleteData
// ---------------------------------------------------------------------------------------------

void TGeoDB::DeleteData(int32_t DbEntry) {
    // Needs a summary file name and an entry in 1..FNumSumItems, or nothing happens. The data file
    // is not touched, and the item's data block stays where it is.
    if (FNameGDS.empty() || DbEntry < 1 || DbEntry > FNumSumItems)
        return;
    {
        // The last record moves into the deleted one's place; the file loses its last record.
        TGdbFile file(FNameGDS, fmOpenReadWrite);
        // last is the 0-based slot of the file's last whole record. When DbEntry is the last
        // entry, that record is written onto itself and then cut off.
        const int64_t last = file.Size() / kGdbDataSize - 1;
        uint8_t bytes[kGdbDataSize];
        file.ReadAt(last * kGdbDataSize, bytes, kGdbDataSize);
        file.WriteAt(static_cast<int64_t>(DbEntry - 1) * kGdbDataSize, bytes, kGdbDataSize);
        file.Truncate(last * kGdbDataSize);
    }
    const int32_t lastSlot = FNumSumItems - 1;
    // Memory mirrors the file: the last record fills the hole, and its old slot is dropped by the
    // resizes below.
    FSumData[static_cast<size_t>(DbEntry - 1)] = FSumData[static_cast<size_t>(lastSlot)];
    // References to the deleted slot must be removed before RenumberIndexEntries runs. Renumbering
    // first would leave two records referring to DbEntry - 1, and RemoveReference could drop the
    // moved one.
    RemoveIndexEntries(DbEntry);
    RenumberIndexEntries(lastSlot, DbEntry - 1);
    --FNumSumItems;
    // The resizes drop each array's last slot, which after RemoveIndexEntries holds stale content.
    FSumData.resize(static_cast<size_t>(FNumSumItems));
    FIx0ItemId.resize(static_cast<size_t>(FNumSumItems));
    for (auto *array : {&FIx1LatLo, &FIx2LatHi, &FIx3LongLo, &FIx4LongHi})
        array->resize(static_cast<size_t>(FNumSumItems));
    if (!FLazyWrite)
        SaveAllIndexes();
}

// ---------------------------------------------------------------------------------------------
// RetrievePolygon and the checks of a data block
// ---------------------------------------------------------------------------------------------

void TGeoDB::CheckBlock(const char *Operation, int32_t Entry, const TgdbData &Record,
                        int64_t DataFileSize) const {
    // NumPoints holds the point count for point-list kinds and the size otherwise; here it only
    // changes the wording of the message.
    const bool points = IsPointListKind(Record.ItemKind);
    if (Record.NumPoints < 0)
        RaiseDBError(std::string(Operation) + ": entry " + IntToStr(Entry) + " has a negative " +
                     (points ? "point count (" : "size (") + IntToStr(Record.NumPoints) + ").");
    const int64_t bytes = GdbDataBlockSize(Record);
    // A block must start at or after kGdbSystemDataSize and end within the file, or the operation
    // raises.
    if (Record.BlobOffset < kGdbSystemDataSize || Record.BlobOffset + bytes > DataFileSize)
        RaiseDBError(std::string(Operation) + ": the data block of entry " + IntToStr(Entry) +
                     " lies outside the data file (offset " + IntToStr(Record.BlobOffset) + ", " +
                     IntToStr(bytes) + " bytes; the data file has " + IntToStr(DataFileSize) +
                     " bytes).");
}

TgdbPolygon TGeoDB::ReadPointList(TGdbFile &File, const char *Operation, int32_t Entry,
                                  bool FireProgress) {
    // Entry is 1-based and must lie in 1..FNumSumItems; the caller checks this before calling.
    const TgdbData &record = FSumData[static_cast<size_t>(Entry - 1)];
    CheckBlock(Operation, Entry, record, File.Size());
    const auto count = static_cast<size_t>(record.NumPoints);
    std::vector<uint8_t> bytes(count * kSCoordsSize);
    // The whole block is read in one call and then decoded point by point.
    File.ReadAt(record.BlobOffset, bytes.data(), static_cast<int64_t>(bytes.size()));
    TgdbPolygon polygon(count);
    // step makes progress fire about once every hundredth of the list. With 250 points, step is 3,
    // so it fires at points 3, 6, ..., 249; an empty list fires nothing.
    const size_t step = count / 100 + 1;
    for (size_t i = 0; i < count; ++i) {
        polygon[i] = DecodeSCoords(bytes.data() + i * kSCoordsSize);
        if (FireProgress && (i + 1) % step == 0)
            DoPercentDone(100);
    }
    return polygon;
}

bool TGeoDB::RetrievePolygon(int32_t DBEntry, TgdbPolygon &Polygon) {
    if (!IsOpen())
        return false;
    DoPercentDone(0);
    bool result = false;
    {
        // The inner scope closes the data file before the final progress report. A raise from
        // ReadPointList skips that report.
        TGdbFile file(FNameGDD, fmOpenReadWrite);
        // A DBEntry below 1 reads entry 1. An entry above FNumSumItems returns false and leaves
        // Polygon unchanged.
        const int64_t slot = std::max<int64_t>(static_cast<int64_t>(DBEntry) - 1, 0);
        if (slot < FNumSumItems) {
            const TgdbData &record = FSumData[static_cast<size_t>(slot)];
            // Only point-list kinds that have a data block are read; any other record returns
            // false.
            if (IsPointListKind(record.ItemKind) && record.BlobOffset >= 0) {
                Polygon =
                    ReadPointList(file, "RetrievePolygon", static_cast<int32_t>(slot + 1), true);
                result = true;
            }
        }
    }
    DoPercentDone(100);
    return result;
}

// ---------------------------------------------------------------------------------------------
// UpdateBasicData
// ---------------------------------------------------------------------------------------------

void TGeoDB::UpdateBasicData(int32_t DbEntry, const TgdbData &GdbData) {
    if (!IsOpen() || DbEntry < 1 || DbEntry > FNumSumItems)
        return;
    // Only the identifier, the kind, the block offset and, for kinds with a block, its count are
    // fixed. The rest of GdbData, such as the name and the bounding box, may change.
    const TgdbData &old = FSumData[static_cast<size_t>(DbEntry - 1)];
    const std::string prefix = "UpdateBasicData: the ";
    const std::string ofEntry = " of entry " + IntToStr(DbEntry) + " cannot be changed (";
    if (GdbData.ItemId != old.ItemId)
        RaiseDBError(prefix + "item identifier" + ofEntry + IntToStr(old.ItemId) + " to " +
                     IntToStr(GdbData.ItemId) + ").");
    if (GdbData.ItemKind != old.ItemKind)
        RaiseDBError(prefix + "item kind" + ofEntry + KindName(old.ItemKind) + " to " +
                     KindName(GdbData.ItemKind) + ").");
    if (GdbData.BlobOffset != old.BlobOffset)
        RaiseDBError(prefix + "data block offset" + ofEntry + IntToStr(old.BlobOffset) + " to " +
                     IntToStr(GdbData.BlobOffset) + ").");
    // The point count or size is fixed only for kinds with a data block, because it gives the
    // block's length.
    if ((IsPointListKind(old.ItemKind) || old.ItemKind == gitBLOB) &&
        GdbData.NumPoints != old.NumPoints)
        RaiseDBError(prefix + (old.ItemKind == gitBLOB ? "size" : "point count") + ofEntry +
                     IntToStr(old.NumPoints) + " to " + IntToStr(GdbData.NumPoints) + ").");

    // The record is rewritten in place and then reindexed, because its four bounding-box keys may
    // have changed.
    WriteSummaryRecord(DbEntry - 1, GdbData);
    FSumData[static_cast<size_t>(DbEntry - 1)] = GdbData;
    RemoveIndexEntries(DbEntry);
    InsertIntoIndex(DbEntry, GdbData);
    if (!FLazyWrite)
        SaveAllIndexes();
}

} // namespace orv
