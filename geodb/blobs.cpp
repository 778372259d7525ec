// BLOB items: storing bytes from a file, a memory block or a memory stream with their meta
// information, reading them back into a file, a memory block or a stream, and the meta
// information on its own.
//
//   the BLOB branch of AddData and ReplaceData
//   AddBLOB and ReplaceBLOB
//   RetrieveBLOB
//   GetMetaInfo and UpdateMetaInfo
#include "geodb/GeoDBInternal.h"

#include "kits/core/Orv_stringl.h"

#include <algorithm>
#include <limits>

namespace orv {

namespace {

// BLOB bytes are copied in blocks of this many bytes. Each copy buffer holds the smaller of one
// block and the whole BLOB, so an empty BLOB gets an empty buffer.
constexpr int64_t kBlobChunk = 16384;

// The percentage after copying Done of Total bytes: ((Total - left) / Total, at least 0) * 100.
int CopyPercent(int64_t Done, int64_t Total) {
    // The only caller is CopyBlobBytes, which calls this only while bytes are left, so Total is at
    // least 1 here. Example: 20000 bytes with 16384 done gives 0.8192 * 100, which rounds to 82.
    return Round(std::max(static_cast<double>(Done) / static_cast<double>(Total), 0.0) * 100);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The BLOB branch of AddData and ReplaceData
// ---------------------------------------------------------------------------------------------

void TGeoDB::PrepareBlobSource(const char *Operation, const TGdbItemArgs &Args,
                               TGdbBlobSource &Source) const {
    // The source file stays open in Source.File, because AppendBlob reads the bytes from it later.
    // The block to be written is the meta header plus the file's whole size.
    if (Args.BlobFromFile) {
        Source.File = std::make_unique<TGdbFile>(Args.SourceFile, fmOpenRead);
        Source.FileBytes = Source.File->Size();
        Source.FileDate = FileAge(Args.SourceFile);
        Source.BlockBytes = kMetaInfoSize + Source.FileBytes;
        return;
    }
    // A memory source of size 0 with a null pointer passes both checks. Its block is the meta
    // header alone.
    if (Args.SizeOfBLOBData < 0)
        RaiseDBError(std::string(Operation) + ": the size of the BLOB data is negative (" +
                     IntToStr(Args.SizeOfBLOBData) + ").");
    if (Args.SizeOfBLOBData > 0 && Args.PBLOBData == nullptr)
        RaiseDBError(std::string(Operation) + ": no BLOB data given for " +
                     IntToStr(Args.SizeOfBLOBData) + " bytes.");
    Source.BlockBytes = kMetaInfoSize + Args.SizeOfBLOBData;
}

// Appends one block at the current end of the data file: first the encoded meta header, then the
// bytes. PrepareBlobSource must have filled Source first, since a file source is read through
// Source.File.
void TGeoDB::AppendBlob(TgdbData &Record, const TGdbItemArgs &Args, TGdbBlobSource &Source) {
    TGdbFile data(FNameGDD, fmOpenReadWrite);
    const int64_t offset = data.Size();
    // BlobOffset points at the meta header, not at the bytes. Readers add kMetaInfoSize to reach
    // the data. The offset is stored as a 32-bit value.
    Record.BlobOffset = static_cast<int32_t>(offset);
    uint8_t meta[kMetaInfoSize];
    EncodeMetaInfo(Args.MInfo, meta);
    data.WriteAt(offset, meta, kMetaInfoSize);
    int64_t position = offset + kMetaInfoSize;

    if (Args.BlobFromFile) {
        // The file's time and size replace the Date passed. The progress can pass 100 for the
        // last, partial block; it is held at 100.
        Record.Date = Source.FileDate;
        Record.SetSize(static_cast<int32_t>(Source.FileBytes));
        // For an empty file the buffer is empty and the loop below never runs, so only the header
        // is written.
        std::vector<uint8_t> buffer(static_cast<size_t>(std::min(kBlobChunk, Source.FileBytes)));
        int64_t blocks = 0;
        for (int64_t done = 0; done < Source.FileBytes;) {
            const int64_t n = std::min(kBlobChunk, Source.FileBytes - done);
            Source.File->ReadAt(done, buffer.data(), n);
            data.WriteAt(position, buffer.data(), n);
            position += n;
            done += n;
            ++blocks;
            // Example: a 20000-byte file. Block 1 gives 16384/20000*100 = 81.92, shown as 82.
            // Block 2 gives 163.84, which std::min holds at 100.
            DoPercentDone(std::min(Round(static_cast<double>(blocks) * kBlobChunk /
                                         static_cast<double>(Source.FileBytes) * 100),
                                   100));
        }
        return;
    }

    // From memory: each full block of 16384 bytes reports its progress; the rest does not.
    const int64_t size = Args.SizeOfBLOBData;
    Record.SetSize(static_cast<int32_t>(size));
    const auto *bytes = static_cast<const uint8_t *>(Args.PBLOBData);
    // Example: 40000 bytes gives 2 full blocks. They report 41 (40.96) and 82 (81.92). The last
    // 7232 bytes are written with no report.
    const int64_t fullBlocks = size / kBlobChunk;
    for (int64_t c = 1; c <= fullBlocks; ++c) {
        data.WriteAt(position, bytes + (c - 1) * kBlobChunk, kBlobChunk);
        position += kBlobChunk;
        DoPercentDone(Round(static_cast<double>(c) * kBlobChunk / static_cast<double>(size) * 100));
    }
    // This is skipped when the size is an exact multiple of the block size, or when it is 0.
    if (size > fullBlocks * kBlobChunk)
        data.WriteAt(position, bytes + fullBlocks * kBlobChunk, size - fullBlocks * kBlobChunk);
}

// ---------------------------------------------------------------------------------------------
// AddBLOB and ReplaceBLOB
// ---------------------------------------------------------------------------------------------

namespace {

// Fills in the fields shared by every BLOB call, with item kind gitBLOB, a null data pointer and
// false. The caller's meta information is then laid over them.
TGdbItemArgs BlobArgs(const std::string &Name, TDateTime Date, int32_t StateFlag, float LatLow,
                      float LatHigh, float LongLow, float LongHigh, float Altitude,
                      uint8_t ClassNumber, int32_t UserTag, const TMetaInfo &MInfo) {
    TGdbItemArgs args = ItemArgs(gitBLOB, Name, nullptr, false, Date, StateFlag, LatLow, LatHigh,
                                 LongLow, LongHigh, Altitude, ClassNumber, UserTag);
    args.MInfo = MInfo;
    return args;
}

// The bytes come from SourceFile; the meta information records its path (127 characters).
TGdbItemArgs &FromFile(TGdbItemArgs &Args, const std::string &SourceFile) {
    // Returns the same Args object, so the result can be passed straight to AddData or
    // ReplaceData.
    Args.BlobFromFile = true;
    Args.SourceFile = SourceFile;
    Args.MInfo.FilePath = SourceFile;
    return Args;
}

// Only the pointer is kept, not the bytes. The memory must stay valid until AppendBlob has written
// it during AddData or ReplaceData.
TGdbItemArgs &FromMemory(TGdbItemArgs &Args, const void *PBLOBData, int64_t SizeOfBLOBData) {
    Args.PBLOBData = PBLOBData;
    Args.SizeOfBLOBData = SizeOfBLOBData;
    return Args;
}

} // namespace

int32_t TGeoDB::AddBLOB(const std::string &FileName, TDateTime Date, int32_t StateFlag,
                        float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                        uint8_t ClassNumber, int32_t UserTag, const TMetaInfo &MInfo) {
    // The source path also serves as the stored name. The next overload keeps only the file-name
    // part of it.
    return AddBLOB(FileName, FileName, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                   Altitude, ClassNumber, UserTag, MInfo);
}

int32_t TGeoDB::AddBLOB(const std::string &FileName, const std::string &FNameInDB, TDateTime Date,
                        int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                        float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag,
                        const TMetaInfo &MInfo) {
    // Only the file-name part of FNameInDB names the entry. FromFile still puts the full FileName
    // into the meta path.
    TGdbItemArgs args = BlobArgs(ExtractFileName(FNameInDB), Date, StateFlag, LatLow, LatHigh,
                                 LongLow, LongHigh, Altitude, ClassNumber, UserTag, MInfo);
    return AddData(FromFile(args, FileName));
}

int32_t TGeoDB::AddBLOB(const std::string &FileName, const std::string &FNameInDB,
                        const std::string &OrgFilePath, TDateTime Date, int32_t StateFlag,
                        float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                        uint8_t ClassNumber, int32_t UserTag, const TMetaInfo &MInfo) {
    // The entry is added first. Then the meta header of entry NumEntries(), taken to be the one
    // just added, is read back and written again with OrgFilePath. If GetMetaInfo fails, the
    // stored path stays FileName. The result of AddBLOB is returned either way.
    const int32_t result = AddBLOB(FileName, FNameInDB, Date, StateFlag, LatLow, LatHigh, LongLow,
                                   LongHigh, Altitude, ClassNumber, UserTag, MInfo);
    TMetaInfo stored;
    if (GetMetaInfo(NumEntries(), stored)) {
        stored.FilePath = OrgFilePath;
        UpdateMetaInfo(NumEntries(), stored);
    }
    return result;
}

int32_t TGeoDB::AddBLOB(const std::string &Name, TDateTime Date, int32_t StateFlag, float LatLow,
                        float LatHigh, float LongLow, float LongHigh, float Altitude,
                        uint8_t ClassNumber, int32_t UserTag, const TMetaInfo &MInfo,
                        const void *PBLOBData, int32_t SizeOfBLOBData) {
    TGdbItemArgs args = BlobArgs(Name, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                                 Altitude, ClassNumber, UserTag, MInfo);
    return AddData(FromMemory(args, PBLOBData, SizeOfBLOBData));
}

int32_t TGeoDB::AddBLOB(const std::string &Name, TDateTime Date, int32_t StateFlag, float LatLow,
                        float LatHigh, float LongLow, float LongHigh, float Altitude,
                        uint8_t ClassNumber, int32_t UserTag, const TMetaInfo &MInfo,
                        TMemoryStream &Data) {
    TGdbItemArgs args = BlobArgs(Name, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                                 Altitude, ClassNumber, UserTag, MInfo);
    // The stream's whole memory block is stored, from its start up to Size(), whatever its current
    // position is.
    return AddData(FromMemory(args, Data.Memory(), Data.Size()));
}

void TGeoDB::ReplaceBLOB(int32_t DBEntry, const std::string &FileName, TDateTime Date,
                         int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                         float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag,
                         const TMetaInfo &MInfo) {
    // As with AddBLOB, only the file-name part of FileName becomes the entry's name. The full path
    // goes into the meta path.
    TGdbItemArgs args = BlobArgs(ExtractFileName(FileName), Date, StateFlag, LatLow, LatHigh,
                                 LongLow, LongHigh, Altitude, ClassNumber, UserTag, MInfo);
    ReplaceData(DBEntry, FromFile(args, FileName));
}

void TGeoDB::ReplaceBLOB(int32_t DBEntry, const std::string &Name, TDateTime Date,
                         int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                         float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag,
                         const TMetaInfo &MInfo, const void *PBLOBData, int32_t SizeOfBLOBData) {
    TGdbItemArgs args = BlobArgs(Name, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                                 Altitude, ClassNumber, UserTag, MInfo);
    ReplaceData(DBEntry, FromMemory(args, PBLOBData, SizeOfBLOBData));
}

void TGeoDB::ReplaceBLOB(int32_t DBEntry, const std::string &Name, TDateTime Date,
                         int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                         float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag,
                         const TMetaInfo &MInfo, TMemoryStream &Data) {
    TGdbItemArgs args = BlobArgs(Name, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                                 Altitude, ClassNumber, UserTag, MInfo);
    ReplaceData(DBEntry, FromMemory(args, Data.Memory(), Data.Size()));
}

// ---------------------------------------------------------------------------------------------
// RetrieveBLOB
// ---------------------------------------------------------------------------------------------

// The summary record of a BLOB entry (numbers below 1 read entry 1), or nullptr when the number
// is beyond the last entry or the entry holds another kind.
const TgdbData *TGeoDB::BlobEntry(int32_t DBEntry, int32_t &Entry) const {
    // Numbers are raised to at least 1: DBEntry 0 or -5 both read entry 1. Entry returns the
    // number actually used, so error messages can name it.
    Entry = static_cast<int32_t>(std::max<int64_t>(DBEntry, 1));
    if (Entry > FNumSumItems)
        return nullptr;
    const TgdbData &record = FSumData[static_cast<size_t>(Entry - 1)];
    return record.ItemKind == gitBLOB ? &record : nullptr;
}

TMetaInfo TGeoDB::ReadBlobMetaInfo(TGdbFile &File, const char *Operation, int32_t Entry,
                                   const TgdbData &Record) const {
    // CheckBlock is given the data file's current size, so the record's block is checked before
    // the header is read.
    CheckBlock(Operation, Entry, Record, File.Size());
    uint8_t meta[kMetaInfoSize];
    File.ReadAt(Record.BlobOffset, meta, kMetaInfoSize);
    return DecodeMetaInfo(meta);
}

void TGeoDB::CopyBlobBytes(TGdbFile &File, const TgdbData &Record,
                           const std::function<void(const uint8_t *, int64_t, int64_t)> &Sink) {
    // Reads start kMetaInfoSize past BlobOffset. Sink receives the buffer, the offset within the
    // BLOB and the count. The buffer is reused for every block, so Sink must copy the bytes before
    // it returns. A BLOB of size 0 makes no Sink calls and reports no progress.
    const int64_t size = Record.Size();
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min(kBlobChunk, size)));
    int64_t left = size;
    while (left >= 1) {
        const int64_t n = std::min(kBlobChunk, left);
        File.ReadAt(Record.BlobOffset + kMetaInfoSize + (size - left), buffer.data(), n);
        Sink(buffer.data(), size - left, n);
        left -= n;
        DoPercentDone(CopyPercent(size - left, size));
    }
}

bool TGeoDB::RetrieveBLOB(int32_t DBEntry, const std::string &Filepath, TMetaInfo &MetaInfo) {
    if (!IsOpen())
        return false;
    TGdbFile data(FNameGDD, fmOpenReadWrite);
    int32_t entry = 0;
    const TgdbData *record = BlobEntry(DBEntry, entry);
    if (record == nullptr)
        return false;
    // Progress 0 is reported only once a BLOB entry has been found. Out-of-range and non-BLOB
    // entries return false with no progress report.
    DoPercentDone(0);
    MetaInfo = ReadBlobMetaInfo(data, "RetrieveBLOB", entry, *record);
    std::string target = Filepath;
    // An empty path or one ending in a delimiter is treated as a folder. The entry's name, cut
    // down to 8.3-compatible characters, is appended, so "out\" becomes "out\" plus that name.
    if (target.empty() || IsPathDelimiter(target.back()))
        target += ReduceStringToFN83CompliantChars(record->Name.str());
    // This catches an empty result from the step above, when the Filepath and the reduced name
    // were both empty.
    if (target.empty())
        RaiseDBError("RetrieveBLOB: invalid filename.");
    // This runs before fmCreate, which would otherwise create or overwrite the target, even if it
    // were one of the database's files.
    CheckNotDatabaseFile("RetrieveBLOB", target);
    {
        // The output file lives in its own scope, so it is closed before progress 100 is reported.
        TGdbFile out(target, fmCreate);
        CopyBlobBytes(data, *record, [&](const uint8_t *Bytes, int64_t At, int64_t Count) {
            out.WriteAt(At, Bytes, Count);
        });
    }
    DoPercentDone(100);
    return true;
}

bool TGeoDB::RetrieveBLOB(int32_t DBEntry, TMetaInfo &MetaInfo, void *PBLOBData,
                          int32_t SizeOfBLOBData) {
    if (!IsOpen())
        return false;
    DoPercentDone(0);
    bool result = false;
    {
        TGdbFile data(FNameGDD, fmOpenReadWrite);
        int32_t entry = 0;
        // An out-of-range or non-BLOB entry leaves result false, but progress 100 is still
        // reported below.
        if (const TgdbData *record = BlobEntry(DBEntry, entry)) {
            MetaInfo = ReadBlobMetaInfo(data, "RetrieveBLOB", entry, *record);
            // A buffer exactly the BLOB's size is accepted. A null buffer is accepted only for an
            // empty BLOB.
            if (record->Size() > SizeOfBLOBData)
                RaiseDBError("RetrieveBLOB: BLOB to be retrieved is larger than SizeOfBlobData.");
            if (record->Size() > 0 && PBLOBData == nullptr)
                RaiseDBError("RetrieveBLOB: no buffer given for " + IntToStr(record->Size()) +
                             " bytes.");
            auto *target = static_cast<uint8_t *>(PBLOBData);
            CopyBlobBytes(data, *record, [&](const uint8_t *Bytes, int64_t At, int64_t Count) {
                std::copy_n(Bytes, Count, target + At);
            });
            result = true;
        }
    }
    DoPercentDone(100);
    return result;
}

bool TGeoDB::RetrieveBLOB(int32_t DBEntry, TMetaInfo &MetaInfo, TMemoryStream &BlobStream) {
    if (!IsOpen())
        return false;
    DoPercentDone(0);
    bool result = false;
    {
        TGdbFile data(FNameGDD, fmOpenReadWrite);
        // Numbers below 1 read entry 1, as in BlobEntry, but the lookup is done here so that
        // non-BLOB entries can still size the stream.
        const int32_t entry = static_cast<int32_t>(std::max<int64_t>(DBEntry, 1));
        if (entry <= FNumSumItems) {
            const TgdbData &record = FSumData[static_cast<size_t>(entry - 1)];
            const int64_t fileSize = data.Size();
            // The stream takes the size of whatever the entry's count bytes hold; a BLOB's block
            // is checked first, any other count must at least fit in the data file.
            if (record.ItemKind == gitBLOB)
                CheckBlock("RetrieveBLOB", entry, record, fileSize);
            else if (record.Size() < 0 || record.Size() > fileSize)
                RaiseDBError("RetrieveBLOB: entry " + IntToStr(entry) + " has an invalid size (" +
                             IntToStr(record.Size()) + ").");
            // SetSize and a position of 0 mean WriteBuffer overwrites the stream from its start.
            // After the copy the position ends at the BLOB's size.
            BlobStream.SetSize(record.Size());
            BlobStream.SetPosition(0);
            if (record.ItemKind == gitBLOB) {
                MetaInfo = ReadBlobMetaInfo(data, "RetrieveBLOB", entry, record);
                // The offset argument is unused, because WriteBuffer already advances the stream
                // block by block.
                CopyBlobBytes(data, record, [&](const uint8_t *Bytes, int64_t, int64_t Count) {
                    BlobStream.WriteBuffer(Bytes, Count);
                });
                result = true;
            }
        }
    }
    DoPercentDone(0);
    return result;
}

// ---------------------------------------------------------------------------------------------
// GetMetaInfo and UpdateMetaInfo
// ---------------------------------------------------------------------------------------------

const TgdbData *TGeoDB::ExactBlobEntry(int32_t DBEntry) const {
    // Unlike BlobEntry, this does not raise numbers below 1 to 1; they give nullptr. It also
    // returns nullptr when the database is closed.
    if (!IsOpen() || DBEntry < 1 || DBEntry > FNumSumItems)
        return nullptr;
    const TgdbData &record = FSumData[static_cast<size_t>(DBEntry - 1)];
    return record.ItemKind == gitBLOB ? &record : nullptr;
}

bool TGeoDB::GetMetaInfo(int32_t DBEntry, TMetaInfo &MetaInfo) {
    const TgdbData *record = ExactBlobEntry(DBEntry);
    if (record == nullptr)
        return false;
    TGdbFile data(FNameGDD, fmOpenRead);
    // The data file is opened read-only, since only the header is read.
    MetaInfo = ReadBlobMetaInfo(data, "GetMetaInfo", DBEntry, *record);
    return true;
}

bool TGeoDB::UpdateMetaInfo(int32_t DBEntry, const TMetaInfo &MetaInfo) {
    const TgdbData *record = ExactBlobEntry(DBEntry);
    if (record == nullptr)
        return false;
    TGdbFile data(FNameGDD, fmOpenReadWrite);
    // Only the meta header at BlobOffset is overwritten in place. The BLOB bytes, their size and
    // the summary record stay unchanged.
    CheckBlock("UpdateMetaInfo", DBEntry, *record, data.Size());
    uint8_t meta[kMetaInfoSize];
    EncodeMetaInfo(MetaInfo, meta);
    data.WriteAt(record->BlobOffset, meta, kMetaInfoSize);
    return true;
}

} // namespace orv
