// Garbage collection: rewriting the data file without the blocks no entry refers to, and the
// recovery that makes the swap of the old files for the new ones safe against a crash.
//
// The swap protocol, for a database with base name B:
//   1. B.orvgdd-gc and B.orvgds-gc are written (header first, then the referenced blocks in the
//      order of their old offsets; the summary records with their new offsets) and flushed.
//   2. The empty marker B.orvgc-commit is created and the folder flushed: from here on the new
//      files are complete and the swap is committed.
//   3. B.orvgdd-gc replaces B.orvgdd, then B.orvgds-gc replaces B.orvgds (each an atomic
//      rename), the folder is flushed, the marker is deleted.
// A crash before step 2 leaves the old files intact; opening deletes the partial new ones. A
// crash after it leaves the marker; opening renames whatever new file is still there and
// deletes the marker. Index files need no change: they refer to entry numbers, not offsets.
#include "geodb/GeoDBInternal.h"

#include <algorithm>
#include <limits>

namespace orv {

namespace {

std::string NewDataFileName(const std::string &Base) {
    return Base + ".orvgdd-gc";
}
std::string NewSummaryFileName(const std::string &Base) {
    return Base + ".orvgds-gc";
}
std::string CommitMarkerName(const std::string &Base) {
    return Base + ".orvgc-commit";
}

void DeleteQuietly(const std::string &FileName) {
    try {
        GdbDeleteFile(FileName);
    } catch (const Exception &) {
        // Left for the next open, which removes uncommitted partial files.
    }
}

// The new place of each entry's data block.
struct TBlockPlan {
    std::vector<int32_t> Slots;      // entries with a data block, in the order of the new file
    std::vector<int64_t> NewOffsets; // per entry slot; unused for entries without a block
};

constexpr int64_t kCopyChunk = 1 << 16;

void CopyBytes(TGdbFile &From, int64_t FromOffset, TGdbFile &To, int64_t ToOffset, int64_t Count,
               std::vector<uint8_t> &Buffer) {
    for (int64_t done = 0; done < Count;) {
        const int64_t n = std::min(kCopyChunk, Count - done);
        From.ReadAt(FromOffset + done, Buffer.data(), n);
        To.WriteAt(ToOffset + done, Buffer.data(), n);
        done += n;
    }
}

} // namespace

void RecoverGarbageCollection(const std::string &Base) {
    const std::string marker = CommitMarkerName(Base);
    const std::string newData = NewDataFileName(Base);
    const std::string newSummary = NewSummaryFileName(Base);
    if (GdbFileExists(marker)) {
        if (GdbFileExists(newData))
            GdbRenameFile(newData, GddFileName(Base));
        if (GdbFileExists(newSummary))
            GdbRenameFile(newSummary, GdsFileName(Base));
        GdbSyncDirectory(ExtractFilePath(Base));
        GdbDeleteFile(marker);
        GdbSyncDirectory(ExtractFilePath(Base));
        return;
    }
    if (GdbFileExists(newData))
        GdbDeleteFile(newData);
    if (GdbFileExists(newSummary))
        GdbDeleteFile(newSummary);
}

void TGeoDB::GarbageCollection() {
    if (!IsOpen())
        return;
    const std::string base = DBName();
    const std::string folder = ExtractFilePath(base);
    const std::string newData = NewDataFileName(base);
    const std::string newSummary = NewSummaryFileName(base);
    const std::string marker = CommitMarkerName(base);

    TBlockPlan plan;
    plan.NewOffsets.assign(FSumData.size(), -1);
    try {
        TGdbFile data(FNameGDD, fmOpenRead);
        const int64_t dataSize = data.Size();
        for (int32_t slot = 0; slot < FNumSumItems; ++slot) {
            const TgdbData &record = FSumData[static_cast<size_t>(slot)];
            const bool hasBlock = record.ItemKind == gitBLOB ||
                                  (IsPointListKind(record.ItemKind) && record.BlobOffset >= 0);
            if (!hasBlock)
                continue;
            CheckBlock("GarbageCollection", slot + 1, record, dataSize);
            plan.Slots.push_back(slot);
        }
        const auto blockOf = [&](int32_t slot) {
            const TgdbData &r = FSumData[static_cast<size_t>(slot)];
            return std::pair<int64_t, int64_t>(r.BlobOffset, GdbDataBlockSize(r));
        };
        std::stable_sort(plan.Slots.begin(), plan.Slots.end(),
                         [&](int32_t a, int32_t b) { return blockOf(a) < blockOf(b); });

        // The new data file: the header as it is, then each distinct block once.
        TGdbFile out(newData, fmCreate);
        std::vector<uint8_t> buffer(kCopyChunk);
        CopyBytes(data, 0, out, 0, kGdbSystemDataSize, buffer);
        int64_t position = kGdbSystemDataSize;
        std::pair<int64_t, int64_t> previous(-1, -1);
        for (int32_t slot : plan.Slots) {
            const auto block = blockOf(slot);
            if (block == previous) { // entries sharing one block keep sharing it
                plan.NewOffsets[static_cast<size_t>(slot)] = position - block.second;
                continue;
            }
            if (position + block.second > std::numeric_limits<int32_t>::max())
                RaiseDBError("GarbageCollection: the data blocks do not fit in 2147483647 bytes.");
            CopyBytes(data, block.first, out, position, block.second, buffer);
            plan.NewOffsets[static_cast<size_t>(slot)] = position;
            position += block.second;
            previous = block;
        }
        out.Flush();

        // The new summary file: the records as they are, with their new offsets patched in.
        TGdbFile summary(FNameGDS, fmOpenRead);
        std::vector<uint8_t> records(FSumData.size() * kGdbDataSize);
        summary.ReadAt(0, records.data(), static_cast<int64_t>(records.size()));
        for (int32_t slot : plan.Slots)
            PutInt32(records.data() + static_cast<size_t>(slot) * kGdbDataSize +
                         kGdbDataBlobOffsetAt,
                     static_cast<int32_t>(plan.NewOffsets[static_cast<size_t>(slot)]));
        TGdbFile summaryOut(newSummary, fmCreate);
        summaryOut.WriteAt(0, records.data(), static_cast<int64_t>(records.size()));
        summaryOut.Flush();
        GdbSyncDirectory(folder);

        GdbCreateEmptyFile(marker);
        GdbSyncDirectory(folder);
    } catch (...) {
        DeleteQuietly(marker);
        DeleteQuietly(newData);
        DeleteQuietly(newSummary);
        throw;
    }

    try {
        GdbRenameFile(newData, FNameGDD);
        GdbRenameFile(newSummary, FNameGDS);
        GdbSyncDirectory(folder);
        GdbDeleteFile(marker);
        GdbSyncDirectory(folder);
    } catch (...) {
        try {
            RecoverGarbageCollection(base);
        } catch (...) {
            // Committed but not finished: the next open finishes the swap. The offsets in memory
            // may no longer match the data file, so the database is closed.
            try {
                SetLazyWrite(false);
            } catch (...) {
                FLazyWrite = false;
            }
            CloseDatabase();
            throw;
        }
    }
    for (int32_t slot : plan.Slots)
        FSumData[static_cast<size_t>(slot)].BlobOffset =
            static_cast<int32_t>(plan.NewOffsets[static_cast<size_t>(slot)]);
}

} // namespace orv
