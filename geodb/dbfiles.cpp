// Opening, creating and closing a database, its header, deferred index writing, and reading a
// header without opening the database.
//
//   construction and destruction
//   opening and closing (SetDBName)
//   LazyWrite and the index files
//   the header (description, revision)
//   ReadSystemInformation
#include "geodb/GeoDBInternal.h"

#include "kits/core/Orv_filesys.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace orv {

namespace {

constexpr int32_t kNewDatabaseVersion = 4;

// The header of a new database; Reserved keeps the bytes it had.
void ResetHeader(TgdbSystemData &Header) {
    Header.HighestID = 0;
    Header.DBVersion = kNewDatabaseVersion;
    Header.Description = TShortString<63>();
    Header.Revision = 0;
}

// Reads a whole file of fixed-size records, creating it empty when it does not exist. The count
// is the file size divided by the record size, so nothing larger than the file is allocated.
template <typename Rec, typename Decode>
std::vector<Rec> LoadRecordFile(const std::string &FileName, int RecordSize, Decode DecodeRecord,
                                bool &Created) {
    Created = !GdbFileExists(FileName);
    if (Created)
        GdbCreateEmptyFile(FileName);
    TGdbFile file(FileName, fmOpenReadWrite);
    const int64_t count = file.Size() / RecordSize;
    if (count > std::numeric_limits<int32_t>::max())
        throw EORVGeoDBError("File \"" + FileName + "\" holds more records than a database can (" +
                             IntToStr(count) + ")");
    std::vector<uint8_t> bytes(static_cast<size_t>(count * RecordSize));
    file.ReadAt(0, bytes.data(), static_cast<int64_t>(bytes.size()));
    std::vector<Rec> records;
    records.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        records.push_back(DecodeRecord(bytes.data() + i * RecordSize));
    return records;
}

void WriteHeaderTo(const std::string &FileName, const TgdbSystemData &Header) {
    uint8_t bytes[kGdbSystemDataSize];
    EncodeSystemData(Header, bytes);
    TGdbFile file(FileName, fmOpenReadWrite);
    file.WriteAt(0, bytes, kGdbSystemDataSize);
}

// What opening reads, gathered before any field of the component changes.
struct TOpenedDatabase {
    std::array<std::string, 5> NameIX;
    TGdbIndexes Indexes;
    std::vector<TgdbData> SumData;
    TgdbSystemData Header;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------------------------

TGeoDB::TGeoDB(TComponent *AOwner) : TComponent(AOwner) {
    ResetHeader(FSystemData);
}

TGeoDB::~TGeoDB() {
    FNumSumItems = 0;
    if (FLazyWrite) {
        try {
            SaveAllIndexes();
        } catch (const Exception &) {
            // Nothing can report it here; the next open rebuilds index files that are behind.
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Opening and closing
// ---------------------------------------------------------------------------------------------

std::string TGeoDB::DBName() const {
    return FNameGDS.empty() ? std::string() : StripExtension(FNameGDS);
}

void TGeoDB::SetDBName(const std::string &Value) {
    if (Value.empty()) {
        CloseDatabase();
        return;
    }
    // The database being left must not keep index files behind its summary file.
    if (IsOpen() && FLazyWrite)
        SaveAllIndexes();
    OpenDatabase(StripExtension(Value));
}

void TGeoDB::OpenDatabase(const std::string &Base) {
    RecoverGarbageCollection(Base);

    TOpenedDatabase db;
    bool created = false;
    for (int k : {1, 2, 3, 4, 0}) {
        db.NameIX[static_cast<size_t>(k)] = IndexFileName(Base, k);
        const std::string &name = db.NameIX[static_cast<size_t>(k)];
        if (k == 0)
            db.Indexes.ItemId =
                LoadRecordFile<TIxItemIDRec>(name, kIxRecSize, DecodeIxItemIDRec, created);
        else
            db.Indexes.Edges[static_cast<size_t>(k - 1)] =
                LoadRecordFile<TIxLLRec>(name, kIxRecSize, DecodeIxLLRec, created);
    }

    const std::string nameGDS = GdsFileName(Base);
    db.SumData = LoadRecordFile<TgdbData>(nameGDS, kGdbDataSize, DecodeGdbData, created);
    db.Header = FSystemData;
    if (created)
        ResetHeader(db.Header);

    const std::string nameGDD = GddFileName(Base);
    const bool haveDataFile = GdbFileExists(nameGDD);
    if (haveDataFile) {
        uint8_t bytes[kGdbSystemDataSize];
        TGdbFile file(nameGDD, fmOpenRead);
        file.ReadAt(0, bytes, kGdbSystemDataSize);
        db.Header = DecodeSystemData(bytes);
    }
    // Identifiers are never issued twice, even when the header is behind the summary records
    // (a data file that had to be created anew, or a damaged header).
    for (const TgdbData &data : db.SumData)
        db.Header.HighestID = std::max(db.Header.HighestID, data.ItemId);
    if (!haveDataFile) {
        GdbCreateEmptyFile(nameGDD);
        WriteHeaderTo(nameGDD, db.Header);
    }

    // Index files that do not describe the summary file are rebuilt from it.
    const bool rebuilt = !IndexesDescribe(db.Indexes, db.SumData);
    if (rebuilt) {
        db.Indexes = BuildIndexes(db.SumData);
        if (!FLazyWrite) {
            WriteIndexFile(db.NameIX[0], db.Indexes.ItemId);
            for (int k = 1; k <= 4; ++k)
                WriteIndexFile(db.NameIX[static_cast<size_t>(k)],
                               db.Indexes.Edges[static_cast<size_t>(k - 1)]);
        }
    }

    FNameIX = std::move(db.NameIX);
    FIx0ItemId = std::move(db.Indexes.ItemId);
    FIx1LatLo = std::move(db.Indexes.Edges[0]);
    FIx2LatHi = std::move(db.Indexes.Edges[1]);
    FIx3LongLo = std::move(db.Indexes.Edges[2]);
    FIx4LongHi = std::move(db.Indexes.Edges[3]);
    FSumData = std::move(db.SumData);
    FNumSumItems = static_cast<int32_t>(FSumData.size());
    FSystemData = db.Header;
    FNameGDS = nameGDS;
    FNameGDD = nameGDD;
}

void TGeoDB::CloseDatabase() {
    if (FLazyWrite)
        SaveAllIndexes();
    for (std::string &name : FNameIX)
        name.clear();
    FLazyWrite = false;
    ResetHeader(FSystemData);
    FNameGDS.clear();
    FNameGDD.clear();
    FNumSumItems = 0;
    FSumData.clear();
    FIx0ItemId.clear();
    FIx1LatLo.clear();
    FIx2LatHi.clear();
    FIx3LongLo.clear();
    FIx4LongHi.clear();
}

// ---------------------------------------------------------------------------------------------
// LazyWrite and the index files
// ---------------------------------------------------------------------------------------------

void TGeoDB::SetLazyWrite(bool Value) {
    if (Value == FLazyWrite)
        return;
    FLazyWrite = Value;
    if (!Value)
        SaveAllIndexes();
}

void TGeoDB::SaveIndex(int ix) {
    if (FNameIX[0].empty())
        return;
    switch (ix) {
    case 0:
        WriteIndexFile(FNameIX[0], FIx0ItemId);
        break;
    case 1:
        WriteIndexFile(FNameIX[1], FIx1LatLo);
        break;
    case 2:
        WriteIndexFile(FNameIX[2], FIx2LatHi);
        break;
    case 3:
        WriteIndexFile(FNameIX[3], FIx3LongLo);
        break;
    case 4:
        WriteIndexFile(FNameIX[4], FIx4LongHi);
        break;
    default:
        break;
    }
}

void TGeoDB::SaveAllIndexes() {
    for (int ix = 0; ix <= 4; ++ix)
        SaveIndex(ix);
}

// ---------------------------------------------------------------------------------------------
// The header
// ---------------------------------------------------------------------------------------------

std::string TGeoDB::Description() const {
    return FSystemData.Description.str();
}

void TGeoDB::SetDescription(const std::string &Value) {
    if (!IsOpen())
        return;
    FSystemData.Description.SetBytes(Utf8ToCp1252(Value).substr(0, 60));
    WriteHeader("SetDescription");
}

void TGeoDB::SetRevision(int32_t Value) {
    if (!IsOpen())
        return;
    FSystemData.Revision = Value;
    WriteHeader("SetRevision");
}

void TGeoDB::WriteHeader(const char *Operation) {
    try {
        WriteHeaderTo(FNameGDD, FSystemData);
    } catch (const EInOutError &) {
        RaiseDBError(std::string(Operation) + ": cannot open database.");
    }
}

void TGeoDB::RaiseDBError(std::string_view Text) const {
    throw EORVGeoDBError(ComponentMessage(*this, Text));
}

void TGeoDB::CheckNotDatabaseFile(const char *Operation, const std::string &FileName) const {
    std::vector<std::string> names = {FNameGDS, FNameGDD};
    names.insert(names.end(), FNameIX.begin(), FNameIX.end());
    for (const std::string &name : names) {
        std::error_code ec;
        if (!name.empty() && std::filesystem::equivalent(FileName, name, ec))
            RaiseDBError(std::string(Operation) + ": \"" + FileName +
                         "\" is a file of the database and cannot be written.");
    }
}

void TGeoDB::DoPercentDone(int Percent) {
    if (OnPercentDone && FOnPercDoneEnabled)
        OnPercentDone(this, Percent);
}

// ---------------------------------------------------------------------------------------------
// ReadSystemInformation
// ---------------------------------------------------------------------------------------------

TgdbSystemData ReadSystemInformation(const std::string &FileName) {
    const std::string nameGDD = GddFileName(StripExtension(FileName));
    TGdbFile file(nameGDD, fmOpenRead);
    const int64_t size = file.Size();
    if (size < kGdbSystemDataSize)
        throw EORVGeoDBError("ReadSystemInformation: \"" + nameGDD + "\" is too short to hold a " +
                             "database header (" + IntToStr(size) + " bytes, " +
                             IntToStr(kGdbSystemDataSize) + " needed)");
    uint8_t bytes[kGdbSystemDataSize];
    file.ReadAt(0, bytes, kGdbSystemDataSize);
    return DecodeSystemData(bytes);
}

} // namespace orv
