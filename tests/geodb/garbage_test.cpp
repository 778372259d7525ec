// Garbage collection: unreferenced blocks go, every item keeps its data, and a crash or a failing
// file operation at any step leaves a database that opens with all its items.
#include "GeoDBTestUtil.h"

#include <set>

using namespace orv;
using namespace orvtest;
namespace fs = std::filesystem;

namespace {

std::set<std::string> FilesIn(const fs::path &Folder) {
    // Subfolders are skipped, so the counts of 7 below count files only.
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(Folder))
        if (entry.is_regular_file())
            names.insert(entry.path().filename().string());
    return names;
}

void CopyFiles(const fs::path &From, const fs::path &To) {
    // Files are overwritten, so a destination can be filled again.
    fs::create_directories(To);
    for (const std::string &name : FilesIn(From))
        fs::copy_file(From / name, To / name, fs::copy_options::overwrite_existing);
}

// Everything an application can read of each entry, except where its block lies.
std::vector<std::string> Contents(TGeoDB &DB) {
    // BlobOffset is left out, so moving blocks changes nothing here, while any lost point or byte
    // does.
    std::vector<std::string> contents;
    for (int32_t i = 1; i <= DB.NumEntries(); ++i) {
        TgdbData data = DB.Data(i);
        std::string text = data.Name.str() + "#" + std::to_string(data.ItemId) + "#" +
                           std::to_string(data.NumPoints) + "#" + std::to_string(data.LatLow);
        TgdbPolygon points;
        // Only entries whose polygon or BLOB can be retrieved add those parts to their text.
        if (DB.RetrievePolygon(i, points))
            for (const TSCoords &p : points)
                text += " " + std::to_string(p.Latit) + "," + std::to_string(p.Longit);
        TMetaInfo meta;
        TMemoryStream stream;
        if (DB.RetrieveBLOB(i, meta, stream))
            text += meta.Caption.str() + ":" +
                    std::string(reinterpret_cast<const char *>(stream.Memory()), stream.Size());
        contents.push_back(text);
    }
    return contents;
}

class GarbageCollection : public GeoDBTest {
protected:
    // The golden database with unreferenced blocks: a replaced river, a deleted lake, a replaced
    // BLOB.
    void BuildWithGarbage(const std::string &Base) {
        WriteGoldenDatabase(Base);
        TGeoDB db(nullptr);
        db.SetDBName(Base);
        // The river's old block stays in the data file without a reference.
        db.ReplaceRiver(2, "Donau", {{48.1f, 16.2f}, {48.3f, 16.9f}}, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        // The lake's block loses its only reference. The entries after it move down, so the town
        // becomes entry 3 and the next BLOB entry 4.
        db.DeleteData(3);
        TMetaInfo meta;
        meta.Caption = "second";
        db.AddBLOB("Big", 0, 0, 0, 0, 0, 0, 0, 0, 0, meta, std::string(5000, 'b').data(), 5000);
        // The 5000-byte block of "Big" is left without a reference by the 5-byte replacement.
        db.ReplaceBLOB(4, "Big", 0, 0, 0, 0, 0, 0, 0, 0, 0, meta, "small", 5);
    }
    // 260 header + BLOB "Note" 1027 + river 16 + BLOB "Big" 1029.
    static constexpr int64_t kCollectedSize = 260 + 1027 + 16 + 1029;
};

} // namespace

TEST_F(GarbageCollection, RemovesUnreferencedBlocksAndKeepsEveryItem) {
    BuildWithGarbage(Base());
    Open();
    const std::vector<std::string> before = Contents(DB);
    const Bytes summaryBefore = ReadBytes(FileOf(".orvgds"));
    const Bytes headerBefore = ReadBytes(FileOf(".orvgdd"));
    std::vector<Bytes> indexesBefore;
    for (int k = 0; k <= 4; ++k)
        indexesBefore.push_back(ReadBytes(FileOf(".orvgi" + std::to_string(k))));

    DB.GarbageCollection();
    // 260 + 1027 + 16 + 1029 = 2332 bytes remain.
    EXPECT_EQ(SizeOf(FileOf(".orvgdd")), kCollectedSize);
    EXPECT_EQ(Contents(DB), before);
    const Bytes data = ReadBytes(FileOf(".orvgdd"));
    // The 260-byte header is copied unchanged.
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 260),
              Bytes(headerBefore.begin(), headerBefore.begin() + 260));
    // Blocks keep their order: "Note" (oldest), the new river, the new BLOB.
    EXPECT_EQ(DB.Data(1).BlobOffset, 260);
    // 260 + 1027 = 1287 and 1287 + 16 = 1303, so the kept blocks are packed without gaps.
    EXPECT_EQ(DB.Data(2).BlobOffset, 260 + 1027);
    EXPECT_EQ(DB.Data(4).BlobOffset, 260 + 1027 + 16);
    // The town has no block and keeps -1.
    EXPECT_EQ(DB.Data(3).BlobOffset, -1);
    // The summary file changes only in its offsets, the index files not at all.
    Bytes summary = ReadBytes(FileOf(".orvgds"));
    for (int entry = 1; entry <= 4; ++entry)
        PutInt32At(summary, static_cast<size_t>(entry - 1) * 120 + 76,
                   Int32At(summaryBefore, static_cast<size_t>(entry - 1) * 120 + 76));
    EXPECT_EQ(summary, summaryBefore);
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(ReadBytes(FileOf(".orvgi" + std::to_string(k))),
                  indexesBefore[static_cast<size_t>(k)]);
    // No temporary file remains beside the seven.
    EXPECT_EQ(FilesIn(Dir.Path()).size(), 7u);

    TGeoDB reread(nullptr);
    reread.SetDBName(Base());
    EXPECT_EQ(Contents(reread), before);
    DB.GarbageCollection(); // nothing left to remove
    EXPECT_EQ(SizeOf(FileOf(".orvgdd")), kCollectedSize);
}

TEST_F(GarbageCollection, ACrashAtAnyStepLeavesARecoverableDatabase) {
    BuildWithGarbage(Base());
    Open();
    const std::vector<std::string> expected = Contents(DB);
    const int64_t sizeBefore = SizeOf(FileOf(".orvgdd"));
    TTempDir snapshots;
    int step = 0;
    {
        // Before each file operation, copy the folder as a crash at that moment would leave it.
        TFileHookGuard hook([&](std::string_view, const std::string &) {
            CopyFiles(Dir.Path(), snapshots.Path() / std::to_string(++step));
        });
        DB.GarbageCollection();
    }
    // A last snapshot holds the finished state.
    CopyFiles(Dir.Path(), snapshots.Path() / std::to_string(++step));
    ASSERT_GT(step, 8);
    std::set<int64_t> sizes;
    for (int i = 1; i <= step; ++i) {
        SCOPED_TRACE("crash before operation " + std::to_string(i));
        const fs::path folder = snapshots.Path() / std::to_string(i);
        TGeoDB recovered(nullptr);
        // Each snapshot is opened as a database of its own.
        recovered.SetDBName((folder / "world").string());
        EXPECT_EQ(Contents(recovered), expected);
        EXPECT_EQ(FilesIn(folder).size(), 7u) << "partial files left behind";
        sizes.insert(SizeOf((folder / "world.orvgdd").string()));
        ExpectIndexesConsistent(recovered);
    }
    // At every crash point the data file is either still the old one or already the collected one,
    // never a size in between.
    EXPECT_EQ(sizes, (std::set<int64_t>{kCollectedSize, sizeBefore}));
}

TEST_F(GarbageCollection, AFailingFileOperationLosesNothing) {
    BuildWithGarbage(Base());
    int operations = 0;
    std::vector<std::string> expected;
    {
        TGeoDB db(nullptr);
        db.SetDBName(Base());
        expected = Contents(db);
        // The database is opened before the hook is set, so only the operations of the collection
        // are counted.
        TFileHookGuard count([&](std::string_view, const std::string &) { ++operations; });
        db.GarbageCollection();
    }
    for (int failing = 1; failing <= operations; ++failing) {
        SCOPED_TRACE("failing operation " + std::to_string(failing));
        // Each pass builds its garbage in a new folder.
        TTempDir dir;
        const std::string base = dir.File("world");
        BuildWithGarbage(base);
        {
            TGeoDB db(nullptr);
            db.SetDBName(base);
            int seen = 0;
            TFileHookGuard fail([&](std::string_view, const std::string &FileName) {
                if (++seen == failing)
                    throw EInOutError("simulated failure: " + FileName, 5);
            });
            // Only EInOutError is swallowed; any other exception fails the test.
            try {
                db.GarbageCollection();
            } catch (const EInOutError &) {
            }
            SetGdbFileHook(nullptr);
            // The failure may leave the component closed; only an open one is checked against the
            // expected contents.
            if (!db.DBName().empty()) { // still open: its memory matches the files
                EXPECT_EQ(Contents(db), expected);
            }
        }
        TGeoDB reread(nullptr);
        reread.SetDBName(base);
        EXPECT_EQ(Contents(reread), expected);
        // A failed collection leaves no extra file behind.
        EXPECT_EQ(FilesIn(dir.Path()).size(), 7u);
    }
}

TEST_F(GarbageCollection, ADamagedBlockStopsItBeforeAnythingIsWritten) {
    WriteGoldenDatabase(Base());
    Bytes summary = ReadBytes(FileOf(".orvgds"));
    // Entry 3 is the lake; 1320 + 24 = 1344 exceeds the 1335-byte data file.
    PutInt32At(summary, 2 * 120 + 76, 1320); // the lake's block past the end
    WriteBytes(FileOf(".orvgds"), summary);
    Open();
    try {
        DB.GarbageCollection();
        FAIL() << "no exception";
    } catch (const EORVGeoDBError &e) {
        EXPECT_EQ(e.Message(), "Component \"GeoDB1\": GarbageCollection: the data block of entry 3 "
                               "lies outside the data file (offset 1320, 24 bytes; the data file "
                               "has 1335 bytes).");
    }
    // Nothing was written: the summary and data files are as they were, and no temporary file
    // exists.
    EXPECT_EQ(ReadBytes(FileOf(".orvgds")), summary);
    EXPECT_EQ(ReadBytes(FileOf(".orvgdd")), HexFixture("golden.orvgdd.hex"));
    EXPECT_EQ(FilesIn(Dir.Path()).size(), 7u);
}
