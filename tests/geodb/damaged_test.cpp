// Damaged and hostile files: index files that do not describe the summary file are rebuilt, data
// blocks that reach outside the data file raise a clear error before anything is read, odd
// fields are read safely, and a failure of any single file operation loses no stored item.
// Every case starts from the golden database (entries: 1 BLOB "Note" at 308, 2 river "Donau" at
// 260, 3 lake "Südsee" at 284, 4 town "Graz"; data file of 1335 bytes).
#include "GeoDBTestUtil.h"

using namespace orv;
using namespace orvtest;

namespace {

// Offsets inside the summary file.
size_t RecordAt(int Entry) {
    // Summary records are 120 bytes each and entry numbers start at 1, so entry 3 begins at byte
    // 240 and its block-offset field lies at 240 + 76 = 316.
    return static_cast<size_t>(Entry - 1) * 120;
}
// Byte offset, inside one summary record, of the int32 that says where the entry's data block
// starts in the data file.
constexpr size_t kBlobOffsetAt = 76;
// Byte offset, inside one summary record, of the int32 count: the point count of a river or lake,
// or the byte size of a BLOB.
constexpr size_t kCountAt = 112;

// Patches Bytes of a file of the set.
void Patch(const std::string &FileName, const std::function<void(Bytes &)> &Change) {
    // The whole file is read, changed in memory and written back, so a Change may grow, shrink or
    // empty it.
    Bytes bytes = ReadBytes(FileName);
    Change(bytes);
    WriteBytes(FileName, bytes);
}

// The stored items of the golden database that must survive, by identifier.
void ExpectGoldenItems(TGeoDB &DB, const std::vector<int32_t> &Ids) {
    // Items are found by identifier, not entry number, because in the golden database the two
    // differ: entry 1 holds item 4 (the BLOB), entry 2 item 2, entry 3 item 3 and entry 4 item 5.
    for (int32_t id : Ids) {
        SCOPED_TRACE("item " + std::to_string(id));
        const int32_t entry = DB.SearchForItemID(id);
        // An ASSERT leaves this helper at the first identifier that is not found, so the
        // identifiers after it in the list are not checked.
        ASSERT_GT(entry, 0);
        TgdbPolygon points;
        TMetaInfo meta;
        // Sized to the three bytes of the golden BLOB's contents.
        char bytes[3] = {};
        switch (id) {
        case 2:
            ASSERT_TRUE(DB.RetrievePolygon(entry, points));
            EXPECT_EQ(points, (TgdbPolygon{{48.5f, 16.25f}, {48.0f, 17.0f}, {48.25f, 16.5f}}));
            break;
        case 3:
            ASSERT_TRUE(DB.RetrievePolygon(entry, points));
            EXPECT_EQ(points,
                      (TgdbPolygon{{47.75f, 16.75f}, {47.875f, 16.875f}, {47.5f, 16.625f}}));
            break;
        case 4:
            ASSERT_TRUE(DB.RetrieveBLOB(entry, meta, bytes, 3));
            EXPECT_EQ(std::string(bytes, 3), "ABC");
            break;
        default:
            // Any other identifier is checked as the town Graz, item 5.
            EXPECT_EQ(DB.Data(entry).Name.str(), "Graz");
            EXPECT_EQ(ExtractLocation(DB.Data(entry)), (TSCoords{47.0625f, 15.4375f}));
        }
    }
}

// Every test starts from the golden files; tests that patch them per case write them again for
// each case.
class DamagedDatabase : public GeoDBTest {
protected:
    DamagedDatabase() { WriteGoldenDatabase(Base()); }
};

} // namespace

TEST_F(DamagedDatabase, IndexFilesThatDoNotDescribeTheSummaryAreRebuilt) {
    struct TCase {
        const char *Name;
        const char *Ext;
        std::function<void(Bytes &)> Change;
    };
    // An index record is 8 bytes, a key followed by the entry it names, and the golden files hold
    // four of them (32 bytes). So resizing to 24 drops the last record, offset 4 is the first
    // record's entry (7 does not exist), offset 12 is the second record's entry, and swapping
    // bytes 0..8 with 24..32 exchanges the first and last records.
    const TCase cases[] = {
        {"one record short", ".orvgi1", [](Bytes &b) { b.resize(24); }},
        {"one record too many", ".orvgi0",
         [](Bytes &b) {
             // Appends one whole 8-byte record, a fifth for a summary file with four entries.
             b.insert(b.end(), {6, 0, 0, 0, 4, 0, 0, 0});
         }},
        {"an index beyond the summary file", ".orvgi0", [](Bytes &b) { PutInt32At(b, 4, 7); }},
        {"a negative index", ".orvgi2", [](Bytes &b) { PutInt32At(b, 12, -1); }},
        {"one entry twice", ".orvgi3", [](Bytes &b) { PutInt32At(b, 12, Int32At(b, 4)); }},
        {"a key that differs from its record", ".orvgi4", [](Bytes &b) { b[3] ^= 0x01; }},
        {"records out of order", ".orvgi1",
         [](Bytes &b) { std::swap_ranges(b.begin(), b.begin() + 8, b.begin() + 24); }},
        {"an empty file", ".orvgi2", [](Bytes &b) { b.clear(); }},
        {"a partial last record", ".orvgi3",
         [](Bytes &b) {
             // Three bytes are less than one record, so they form a partial last record; this is
             // the one case checked after the loop to keep its file unchanged.
             b.insert(b.end(), {1, 2, 3});
         }},
    };
    const Bytes golden = ReadBytes(FileOf(".orvgi1"));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Rewritten for each case, so the damage of one case, or the files its rebuild wrote,
        // never carries into the next.
        WriteGoldenDatabase(Base());
        Patch(FileOf(c.Ext), c.Change);
        TGeoDB db(nullptr);
        db.SetDBName(Base());
        // Whatever the damaged file says, opening yields the four summary entries with consistent
        // indexes.
        ASSERT_EQ(db.NumEntries(), 4);
        ExpectIndexesConsistent(db);
        ExpectGoldenItems(db, {2, 3, 4, 5});
        // At least 32 bytes means four 8-byte records ended up on disk, not only in memory; the
        // 35-byte partial case also passes.
        for (int k = 0; k <= 4; ++k)
            EXPECT_GE(SizeOf(FileOf(".orvgi" + std::to_string(k))), 32) << k;
        // A second component checks the state that a fresh open reaches from the files the first
        // one left behind.
        TGeoDB reread(nullptr);
        reread.SetDBName(Base());
        ExpectIndexesConsistent(reread);
    }
    // An index file that was only a partial record long is read as it was, not rebuilt.
    EXPECT_EQ(SizeOf(FileOf(".orvgi3")), 35);

    // A summary file whose index files are all missing.
    for (int k = 0; k <= 4; ++k)
        std::filesystem::remove(FileOf(".orvgi" + std::to_string(k)));
    // With no index file at all, opening builds them from the summary file; index 0 then holds
    // four records of 8 bytes.
    Open();
    ExpectIndexesConsistent(DB);
    EXPECT_EQ(SizeOf(FileOf(".orvgi0")), 32);
}

TEST_F(DamagedDatabase, BlocksOutsideTheDataFileRaiseBeforeAnythingIsRead) {
    struct TCase {
        const char *Name;
        int Entry;
        size_t Field;
        int32_t Value;
        std::string Message;
    };
    // SetName("GeoDB1") below makes every message of the component start with this prefix.
    const std::string prefix = "Component \"GeoDB1\": ";
    // A polygon block takes 8 bytes per point and a BLOB block its size plus 1024. So 0x7FFFFFFF
    // points give 17179869176 bytes, a value that does not fit in 32 bits. The lake's 3 points at
    // offset 1320 end at 1344, past 1335. Offset 100 lies inside the 260-byte header. The golden
    // BLOB's block is 3 + 1024 = 1027 bytes. Negative counts get their own message.
    const TCase cases[] = {
        {"a huge point count", 2, kCountAt, 0x7FFFFFFF,
         "RetrievePolygon: the data block of entry 2 lies outside the data file (offset 260, "
         "17179869176 bytes; the data file has 1335 bytes)."},
        {"a negative point count", 2, kCountAt, -1,
         "RetrievePolygon: entry 2 has a negative point count (-1)."},
        {"points past the end", 3, kBlobOffsetAt, 1320,
         "RetrievePolygon: the data block of entry 3 lies outside the data file (offset 1320, 24 "
         "bytes; the data file has 1335 bytes)."},
        {"points inside the header", 3, kBlobOffsetAt, 100,
         "RetrievePolygon: the data block of entry 3 lies outside the data file (offset 100, 24 "
         "bytes; the data file has 1335 bytes)."},
        {"a BLOB size past the end", 1, kCountAt, 1000000,
         "RetrieveBLOB: the data block of entry 1 lies outside the data file (offset 308, 1001024 "
         "bytes; the data file has 1335 bytes)."},
        {"a negative BLOB size", 1, kCountAt, -5,
         "RetrieveBLOB: entry 1 has a negative size (-5)."},
        {"a BLOB without offset", 1, kBlobOffsetAt, -1,
         "RetrieveBLOB: the data block of entry 1 lies outside the data file (offset -1, 1027 "
         "bytes; the data file has 1335 bytes)."},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteGoldenDatabase(Base());
        // Only the chosen field of the chosen entry's summary record is overwritten.
        Patch(FileOf(".orvgds"),
              [&](Bytes &b) { PutInt32At(b, RecordAt(c.Entry) + c.Field, c.Value); });
        TGeoDB db(nullptr);
        // Set before opening so that the component's messages carry this name.
        db.SetName("GeoDB1");
        db.SetDBName(Base());
        // Pre-filled with a marker point, so any partial write before the error would show.
        TgdbPolygon points{{1, 1}};
        TMetaInfo meta;
        // Zeroed, so the check below can see whether any byte reached the buffer.
        char buffer[8] = {};
        TMemoryStream stream;
        // Entry 1 is the BLOB; the buffer, stream and file forms of RetrieveBLOB must each fail
        // with the same message.
        if (c.Entry == 1) {
            EXPECT_EQ(MessageOf([&] { db.RetrieveBLOB(1, meta, buffer, 8); }), prefix + c.Message);
            EXPECT_EQ(MessageOf([&] { db.RetrieveBLOB(1, meta, stream); }), prefix + c.Message);
            EXPECT_EQ(MessageOf([&] { db.RetrieveBLOB(1, Dir.File("out"), meta); }),
                      prefix + c.Message);
            // The error comes before any read: the buffer is untouched, the stream is empty and no
            // output file was created.
            EXPECT_EQ(std::string(buffer, 8), std::string(8, '\0'));
            EXPECT_EQ(stream.Size(), 0);
            EXPECT_FALSE(std::filesystem::exists(Dir.File("out")));
            // Damage to the BLOB's record must not spoil the two polygons.
            ExpectGoldenItems(db, {2, 3});
        } else {
            EXPECT_EQ(MessageOf([&] { db.RetrievePolygon(c.Entry, points); }), prefix + c.Message);
            EXPECT_EQ(points, (TgdbPolygon{{1, 1}}));
            // Entry 2 holds item 2 and entry 3 holds item 3, so besides the town and the BLOB the
            // check covers the polygon that was not patched.
            ExpectGoldenItems(db, {4, 5, c.Entry == 2 ? 3 : 2});
        }
    }

    // A town's unused count is still the size the stream form would take.
    WriteGoldenDatabase(Base());
    // Entry 4 is the town, which has no data block; asking for its BLOB as a stream still checks
    // its count field.
    Patch(FileOf(".orvgds"), [&](Bytes &b) { PutInt32At(b, RecordAt(4) + kCountAt, 0x7FFFFFFF); });
    Open();
    TMemoryStream stream;
    TMetaInfo meta;
    EXPECT_EQ(MessageOf([&] { DB.RetrieveBLOB(4, meta, stream); }),
              prefix + "RetrieveBLOB: entry 4 has an invalid size (2147483647).");
    EXPECT_EQ(stream.Size(), 0);
}

TEST_F(DamagedDatabase, OddFieldsAreReadSafely) {
    // All three patches change the summary file: entry 2's name-length byte, entry 4's kind byte
    // at 108, and 50 trailing bytes, fewer than one 120-byte record.
    Patch(FileOf(".orvgds"), [](Bytes &b) {
        b[RecordAt(2) + 4] = 200;    // a name length beyond the name's room
        b[RecordAt(4) + 108] = 99;   // an unknown kind
        b.insert(b.end(), 50, 0xAB); // a partial last record
    });
    // The first int32 of the data-file header is HighestID; 1 is below the identifiers 2 to 5
    // already in use.
    Patch(FileOf(".orvgdd"), [](Bytes &b) { PutInt32At(b, 0, 1); }); // HighestID behind the items
    Open();
    // The 50 stray bytes are not counted as a fifth entry.
    ASSERT_EQ(DB.NumEntries(), 4);
    // The length is cut to 59, the room a name has, instead of the stored 200.
    EXPECT_EQ(DB.Data(2).Name.Length(), 59);
    // Kind 99 is read as gitUndefined instead of failing the open.
    EXPECT_EQ(DB.Data(4).ItemKind, gitUndefined);
    // Identifiers continue after the highest one in use; the new record replaces the partial one.
    EXPECT_EQ(AddTown("Linz", 48.3f, 14.3f), 5);
    // HighestID 1 gives way to the largest identifier in use, 5, so the new item gets 6.
    EXPECT_EQ(DB.Data(5).ItemId, 6);
    // Five whole 120-byte records make 600 bytes, so none of the 50 stray bytes remain after them.
    EXPECT_EQ(SizeOf(FileOf(".orvgds")), 600);
    TGeoDB reread(nullptr);
    reread.SetDBName(Base());
    EXPECT_EQ(reread.NumEntries(), 5);
    ExpectIndexesConsistent(reread);
}

TEST_F(DamagedDatabase, ADataFileTooShortForTheHeaderIsAnError) {
    // One byte short of the 260-byte header.
    Patch(FileOf(".orvgdd"), [](Bytes &b) { b.resize(259); });
    try {
        Open();
        FAIL() << "no exception";
    } catch (const EInOutError &e) {
        // The message names the data file that is too short.
        EXPECT_NE(e.Message().find("world.orvgdd"), std::string::npos) << e.Message();
    }
    // The component was closed before the failed open and is still closed after it.
    EXPECT_EQ(DB.DBName(), "");
    // The failed open neither extends nor rewrites the short file.
    EXPECT_EQ(SizeOf(FileOf(".orvgdd")), 259);
}

// Each operation is run once per file operation it performs, with that operation failing. The
// operation must raise, the component must stay consistent, and reopening must find every item
// the operation did not target.
TEST_F(DamagedDatabase, AFailingFileOperationLosesNoStoredItem) {
    // Untouched lists the identifiers that the operation does not target; these must read back
    // exactly as in the golden database.
    struct TCase {
        const char *Name;
        std::function<void(TGeoDB &)> Run;
        std::vector<int32_t> Untouched;
    };
    const TgdbPolygon points = {{1, 2}, {3, 4}};
    // Targets: ReplaceRiver on entry 2 hits item 2, DeleteData on entry 1 hits the BLOB (item 4),
    // and UpdateBasicData on entry 4 hits the town (item 5). UpdateMetaInfo changes only the
    // BLOB's meta info, which ExpectGoldenItems does not compare, so item 4 stays listed.
    const TCase cases[] = {
        {"open", [&](TGeoDB &db) { db.SetDBName(Base()); }, {2, 3, 4, 5}},
        {"AddTown",
         [](TGeoDB &db) {
             db.AddTown("T", 0, 0, {1, 1}, 0, 0, 0);
         },
         {2, 3, 4, 5}},
        {"AddRiver",
         [&](TGeoDB &db) { db.AddRiver("R", points, 0, 0, 0, 0, 0, 0, 0, 0, 0); },
         {2, 3, 4, 5}},
        {"AddBLOB",
         [](TGeoDB &db) { db.AddBLOB("B", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, "xy", 2); },
         {2, 3, 4, 5}},
        {"ReplaceRiver",
         [&](TGeoDB &db) { db.ReplaceRiver(2, "R", points, 0, 0, 0, 0, 0, 0, 0, 0, 0); },
         {3, 4, 5}},
        {"DeleteData", [](TGeoDB &db) { db.DeleteData(1); }, {2, 3, 5}},
        {"UpdateBasicData",
         [](TGeoDB &db) {
             TgdbData d = db.Data(4);
             d.Tag = 1;
             db.UpdateBasicData(4, d);
         },
         {2, 3, 4}},
        {"UpdateMetaInfo", [](TGeoDB &db) { db.UpdateMetaInfo(1, {}); }, {2, 3, 4, 5}},
        {"SetRevision", [](TGeoDB &db) { db.SetRevision(3); }, {2, 3, 4, 5}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The open case must start closed because its Run is the open itself; every other case
        // opens first, before any hook is set.
        const bool opening = std::string(c.Name) == "open";
        int operations = 0;
        {
            WriteGoldenDatabase(Base());
            TGeoDB db(nullptr);
            if (!opening)
                db.SetDBName(Base());
            // Declared after db, so this guard is destroyed before db; the count covers the file
            // operations done while Run executes.
            TFileHookGuard count([&](std::string_view, const std::string &) { ++operations; });
            c.Run(db);
        }
        // An operation that touched no file would leave nothing to fail.
        ASSERT_GT(operations, 0);
        // Each pass fails a different one of the counted operations, from the first to the last.
        for (int failing = 1; failing <= operations; ++failing) {
            SCOPED_TRACE("failing operation " + std::to_string(failing));
            // Restored on every pass, because a failure halfway may have changed the files.
            WriteGoldenDatabase(Base());
            {
                TGeoDB db(nullptr);
                if (!opening)
                    db.SetDBName(Base());
                int seen = 0;
                TFileHookGuard fail([&](std::string_view, const std::string &FileName) {
                    // Throws on exactly the failing-th operation; the earlier ones go through.
                    if (++seen == failing)
                        throw EInOutError("simulated failure: " + FileName, 5);
                });
                // Any Exception is accepted, not only the EInOutError that the hook throws.
                EXPECT_THROW(c.Run(db), Exception);
                // The hook is cleared so that the checks and the reopening below run without
                // failures.
                orv::SetGdbFileHook(nullptr);
                // Even after the failure, the component's memory must be consistent.
                ExpectIndexesConsistent(db);
            }
            // A fresh component sees only what reached the disk.
            TGeoDB reread(nullptr);
            reread.SetDBName(Base());
            ExpectIndexesConsistent(reread);
            ExpectGoldenItems(reread, c.Untouched);
        }
    }
}
