// Adding, replacing and deleting items, reading point lists back, rewriting summary records, and
// the unit's record and text functions.
#include "GeoDBTestUtil.h"

#include "kits/num/Orv_math1.h"

using namespace orv;
using namespace orvtest;

TEST_F(GeoDBTest, IdentifiersAreNeverReusedAndTheLastEntryMovesIntoADeletedOne) {
    Open();
    EXPECT_EQ(AddTown("A", 1, 1), 1);
    EXPECT_EQ(AddTown("B", 2, 2), 2);
    EXPECT_EQ(DB.Data(1).ItemId, 1);
    EXPECT_EQ(DB.Data(2).ItemId, 2);
    // Deleting entry 1 moves B, the last entry, into slot 1; identifier 1 leaves the identifier
    // index for good.
    DB.DeleteData(1);
    EXPECT_EQ(DB.NumEntries(), 1);
    EXPECT_EQ(DB.Data(1).Name.str(), "B");
    EXPECT_EQ(DB.SearchForItemID(2), 1);
    EXPECT_EQ(DB.SearchForItemID(1), 0);
    // C becomes entry 2, because the count fell to 1, but its identifier is 3, because identifiers
    // keep counting past deleted ones.
    EXPECT_EQ(AddTown("C", 3, 3), 2);
    EXPECT_EQ(DB.Data(2).ItemId, 3);

    // A delete in the middle of several point lists keeps every index whole.
    for (int i = 0; i < 6; ++i)
        AddRiver("R" + std::to_string(i), {{float(i), float(-i)}, {float(i * 2), float(i * 3)}});
    // The rivers are entries 3 to 8 with identifiers 4 to 9. Deleting entry 4 (R1, identifier 5)
    // moves R5 (identifier 9) into it.
    DB.DeleteData(4);
    EXPECT_EQ(DB.Data(4).Name.str(), "R5");
    EXPECT_EQ(DB.SearchForItemID(9), 4);
    ExpectIndexesConsistent(DB);
    // A second TGeoDB, opened only by setting the name, reads the files on disk. Equal records
    // show that the delete and the move were written through, not just held in memory.
    TGeoDB reread(nullptr);
    reread.SetDBName(Base());
    ASSERT_EQ(reread.NumEntries(), 7);
    for (int32_t i = 1; i <= 7; ++i)
        EXPECT_EQ(reread.Data(i), DB.Data(i)) << i;
    TgdbPolygon moved;
    ASSERT_TRUE(reread.RetrievePolygon(4, moved));
    // R5's points come back through the moved summary record, because the data block offset moves
    // with the record.
    EXPECT_EQ(moved, (TgdbPolygon{{5, -5}, {10, 15}}));
}

TEST_F(GeoDBTest, DeletingTheLastEntryShortensTheSummaryFile) {
    Open();
    AddTown("A", 1, 1);
    AddTown("B", 2, 2);
    AddTown("C", 3, 3);
    const Bytes before = ReadBytes(FileOf(".orvgds"));
    DB.DeleteData(3);
    const Bytes after = ReadBytes(FileOf(".orvgds"));
    // Summary records take 120 bytes each, so two remaining records are the first 240 bytes of the
    // old file; the last record is cut off, not blanked.
    EXPECT_EQ(after, Bytes(before.begin(), before.begin() + 240));
    EXPECT_EQ(DB.SearchForItemID(1), 1);
    EXPECT_EQ(DB.SearchForItemID(2), 2);
    ExpectIndexesConsistent(DB);
    // Two records at 8 bytes each, as in .orvgi1, where four records took 32 bytes.
    EXPECT_EQ(SizeOf(FileOf(".orvgi3")), 16);
}

TEST_F(GeoDBTest, PointListsGetTheirBoxFromThePointsAndReportProgress) {
    Open();
    TProgress progress;
    progress.Attach(DB);
    const int32_t entry =
        DB.AddRiver("R", {{10, 20}, {12, 18}, {11, 25}}, 0, 0, -1, -1, -1, -1, 0, 0, 0);
    const TgdbData river = DB.Data(entry);
    // Latitudes 10, 12 and 11 give LatLow 10 and LatHigh 12; longitudes 20, 18 and 25 give LongLow
    // 18 and LongHigh 25.
    EXPECT_EQ(river.LatLow, 10);
    EXPECT_EQ(river.LatHigh, 12);
    EXPECT_EQ(river.LongLow, 18);
    EXPECT_EQ(river.LongHigh, 25);
    EXPECT_FALSE(river.Closed);
    EXPECT_EQ(river.NumPoints, 3);
    // 260 is the data file's size before any block, as the town test shows, so the first block
    // starts right after it.
    EXPECT_EQ(river.BlobOffset, 260);
    // Five reports for three points: 0 at the start, then 0, 33 and 67 (2 * 100 / 3 rounded) as
    // the points pass, and 100 at the end.
    EXPECT_EQ(progress.Values, (std::vector<int>{0, 0, 33, 67, 100}));

    // No progress while disabled.
    progress.Values.clear();
    DB.SetOnPercDoneEnabled(false);
    AddRiver("S", {{1, 1}});
    EXPECT_TRUE(progress.Values.empty());

    // An empty list keeps the starting box and points at the end of the data file.
    const int64_t end = SizeOf(FileOf(".orvgdd"));
    const TgdbData empty = DB.Data(AddRiver("E", {}));
    // The box keeps its inverted start of 90, -90, 180 and -180, which any first point would
    // shrink from both sides.
    EXPECT_EQ(empty.LatLow, 90);
    EXPECT_EQ(empty.LatHigh, -90);
    EXPECT_EQ(empty.LongLow, 180);
    EXPECT_EQ(empty.LongHigh, -180);
    EXPECT_EQ(empty.BlobOffset, end);
    TgdbPolygon none{{1, 1}};
    // Entry 3 is the empty river E. RetrievePolygon succeeds and clears the prefilled list instead
    // of keeping its point.
    EXPECT_TRUE(DB.RetrievePolygon(3, none));
    EXPECT_TRUE(none.empty());
}

TEST_F(GeoDBTest, TheClosedFlagFollowsTheKind) {
    Open();
    const TgdbPolygon square = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    struct TCase {
        const char *Name;
        TgdbItem Kind;
        bool Closed;
        std::function<int32_t()> Add;
    };
    // Border and city follow their Closed argument; lakes are closed and rivers, roads and routes
    // open whatever the points are, although the square's first and last points differ.
    const TCase cases[] = {
        {"border open", gitBorder, false,
         [&] { return DB.AddBorder("B", square, false, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
        {"border closed", gitBorder, true,
         [&] { return DB.AddBorder("B", square, true, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
        {"city closed", gitCity, true,
         [&] { return DB.AddCity("C", square, true, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
        {"lake", gitLake, true, [&] { return DB.AddLake("L", square, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
        {"river", gitRiver, false,
         [&] { return DB.AddRiver("R", square, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
        {"road", gitRoad, false,
         [&] { return DB.AddRoad("R", square, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
        {"route", gitRoute, false,
         [&] { return DB.AddRoute("R", square, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TgdbData data = DB.Data(c.Add());
        EXPECT_EQ(data.ItemKind, c.Kind);
        EXPECT_EQ(data.Closed, c.Closed);
        EXPECT_EQ(data.NumPoints, 4);
    }
}

TEST_F(GeoDBTest, ATownIsAZeroSizeBoxWithoutDataBlock) {
    Open();
    TProgress progress;
    progress.Attach(DB);
    const int32_t entry = DB.AddTown("Graz", 45002.5, 6, {47.07f, 15.44f}, 353, 4, -9);
    const TgdbData town = DB.Data(entry);
    EXPECT_EQ(town.BlobOffset, -1);
    EXPECT_EQ(town.LatLow, 47.07f);
    EXPECT_EQ(town.LatHigh, 47.07f);
    EXPECT_EQ(town.LongLow, 15.44f);
    EXPECT_EQ(town.LongHigh, 15.44f);
    EXPECT_EQ(ExtractLocation(town), (TSCoords{47.07f, 15.44f}));
    EXPECT_EQ(town.Date, 45002.5);
    EXPECT_EQ(town.StateFlag, 6);
    EXPECT_EQ(town.Altitude, 353);
    EXPECT_EQ(town.ClassFlag, 4);
    EXPECT_EQ(town.Tag, -9);
    // A town appends no block, so the data file keeps the 260 bytes it has with no blocks.
    EXPECT_EQ(SizeOf(FileOf(".orvgdd")), 260);
    // A town reports only the start and the end, since there are no points to count.
    EXPECT_EQ(progress.Values, (std::vector<int>{0, 100}));
    TgdbPolygon untouched{{5, 5}};
    // A town has no point list, so the call returns false and leaves the caller's list as it was.
    EXPECT_FALSE(DB.RetrievePolygon(entry, untouched));
    EXPECT_EQ(untouched, (TgdbPolygon{{5, 5}}));
}

TEST_F(GeoDBTest, NamesKeepTheirFirst59CharactersFollowedByBlanks) {
    Open();
    // 70 characters are cut to the 59 the name field holds.
    AddTown(std::string(70, 'n'), 0, 0);
    EXPECT_EQ(DB.Data(1).Name.str(), std::string(59, 'n'));
    AddTown("\xC3\xA9t\xC3\xA9", 0, 0); // "été": three Windows-1252 bytes
    const Bytes record = ReadBytes(FileOf(".orvgds"));
    // Byte 4 of the first record is the name's length, here the full 59.
    EXPECT_EQ(record[4], 59);
    // The second record starts at byte 120. Its name field at 124 holds the length 3 and the three
    // bytes, and the remaining 56 of its 59 places are blanks.
    EXPECT_EQ(Bytes(record.begin() + 124, record.begin() + 128), (Bytes{3, 0xE9, 't', 0xE9}));
    EXPECT_EQ(Bytes(record.begin() + 128, record.begin() + 184), Bytes(56, ' '));
}

TEST_F(GeoDBTest, ReplacingKeepsNumberAndIdentifierAndAppendsABlock) {
    Open();
    AddTown("A", 1, 1);
    AddRiver("B", {{5, 5}, {6, 6}});
    AddTown("C", 3, 3);
    const int64_t before = SizeOf(FileOf(".orvgdd"));
    TProgress progress;
    progress.Attach(DB);
    DB.ReplaceRiver(2, "B2", {{40, 7}, {41, 8}, {42, 9}}, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Three points take 24 bytes, 8 per point, appended at the end; the old block of the river is
    // not reused.
    EXPECT_EQ(SizeOf(FileOf(".orvgdd")), before + 24);
    const TgdbData river = DB.Data(2);
    EXPECT_EQ(river.ItemId, 2);
    EXPECT_EQ(river.Name.str(), "B2");
    // The new block starts where the file ended before the replacement.
    EXPECT_EQ(river.BlobOffset, before);
    // Latitudes are now 1, 40 and 3, so the river moves to the last LatLow position.
    EXPECT_EQ(DB.IxLatLow(3).index, 2); // now the largest LatLow
    EXPECT_EQ(progress.Values, (std::vector<int>{0, 0, 33, 67, 100}));
    ExpectIndexesConsistent(DB);

    // A replacement may change the kind; the header is not touched.
    DB.ReplaceTown(2, "T", 0, 0, {-1, -2}, 0, 0, 0);
    EXPECT_EQ(DB.Data(2).ItemKind, gitTown);
    EXPECT_EQ(DB.Data(2).BlobOffset, -1);
    // The town at latitude -1 is now the smallest key, so entry 2 comes first.
    EXPECT_EQ(DB.IxLatLow(1).index, 2);
    // Replacements keep the identifier and never advance HighestID, which stays at C's 3.
    EXPECT_EQ(ReadSystemInformation(Base()).HighestID, 3);
}

TEST_F(GeoDBTest, OperationsOutsideTheEntriesOrWhileClosedDoNothing) {
    TProgress progress;
    progress.Attach(DB);
    TgdbPolygon polygon{{1, 2}};
    // On a closed database adds return -1, and the other calls below return without effect or
    // progress reports.
    EXPECT_EQ(AddTown("A", 1, 1), -1);
    EXPECT_EQ(AddRiver("R", {{1, 1}}), -1);
    DB.DeleteData(1);
    DB.ReplaceTown(1, "A", 0, 0, {1, 1}, 0, 0, 0);
    EXPECT_FALSE(DB.RetrievePolygon(1, polygon));
    EXPECT_TRUE(progress.Values.empty());

    Open();
    AddRiver("R", {{1, 1}, {2, 2}});
    AddTown("T", 3, 3);
    const Bytes summary = ReadBytes(FileOf(".orvgds"));
    progress.Values.clear();
    // 0, -1, 3 and 100 all lie outside entries 1 and 2; replace and delete ignore them, and the
    // summary file stays byte for byte the same.
    for (int32_t entry : {0, -1, 3, 100}) {
        SCOPED_TRACE(entry);
        DB.ReplaceTown(entry, "X", 0, 0, {9, 9}, 0, 0, 0);
        DB.DeleteData(entry);
    }
    EXPECT_EQ(ReadBytes(FileOf(".orvgds")), summary);
    EXPECT_TRUE(progress.Values.empty());

    // RetrievePolygon reads entry 1 for numbers below 1 and nothing above the last.
    EXPECT_TRUE(DB.RetrievePolygon(0, polygon));
    EXPECT_EQ(polygon, (TgdbPolygon{{1, 1}, {2, 2}}));
    EXPECT_TRUE(DB.RetrievePolygon(-7, polygon));
    polygon = {{1, 2}};
    EXPECT_FALSE(DB.RetrievePolygon(3, polygon));
    EXPECT_EQ(polygon, (TgdbPolygon{{1, 2}}));
}

TEST_F(GeoDBTest, RetrievingALongBorderFiresAHundredEveryStep) {
    Open();
    TgdbPolygon border;
    for (int i = 0; i < 250; ++i)
        border.push_back({float(i) / 10, float(i) / 20});
    DB.AddBorder("B", border, true, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    TProgress progress;
    progress.Attach(DB);
    TgdbPolygon read;
    ASSERT_TRUE(DB.RetrievePolygon(1, read));
    EXPECT_EQ(read, border);
    // 0 first, 100 after every third point (250 div 100 + 1), 100 at the end.
    std::vector<int> expected = {0};
    // 250 / 3 gives 83 reports of 100 between the first and the last.
    expected.insert(expected.end(), 250 / 3, 100);
    expected.push_back(100);
    EXPECT_EQ(progress.Values, expected);
}

TEST_F(GeoDBTest, UpdateBasicDataRewritesTheRecordAndItsIndexes) {
    Open();
    AddTown("A", 1, 1);
    AddRiver("R", {{5, 5}, {6, 6}});
    TgdbData town = DB.Data(1);
    town.Name = "Renamed";
    town.ClassFlag = 9;
    town.LatLow = town.LatHigh = 50;
    // The town's latitude moves from 1 to 50, above the river's 5, so the town moves to the second
    // LatLow position.
    DB.UpdateBasicData(1, town);
    EXPECT_EQ(DB.Data(1), town);
    EXPECT_EQ(DB.IxLatLow(2).index, 1);
    ExpectIndexesConsistent(DB);
    // A fresh reader shows that the rewritten record reached the summary file.
    TGeoDB reread(nullptr);
    reread.SetDBName(Base());
    EXPECT_EQ(reread.Data(1), town);

    const TgdbData river = DB.Data(2);
    struct TCase {
        std::function<void(TgdbData &)> Change;
        const char *Message;
    };
    // Identifier, kind, data offset and point count cannot change. Each attempt raises a message
    // naming the entry with the old and new values, and leaves the record unchanged.
    const TCase cases[] = {
        {[](TgdbData &d) { d.ItemId = 7; }, "Component \"GeoDB1\": UpdateBasicData: the item "
                                            "identifier of entry 2 cannot be changed (2 to 7)."},
        {[](TgdbData &d) { d.ItemKind = gitRoad; },
         "Component \"GeoDB1\": UpdateBasicData: the item kind of entry 2 cannot be changed (River "
         "to Road)."},
        {[](TgdbData &d) { d.BlobOffset = 300; },
         "Component \"GeoDB1\": UpdateBasicData: the data block offset of entry 2 cannot be "
         "changed (260 to 300)."},
        {[](TgdbData &d) { d.NumPoints = 99; }, "Component \"GeoDB1\": UpdateBasicData: the point "
                                                "count of entry 2 cannot be changed (2 to 99)."},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Message);
        TgdbData changed = river;
        c.Change(changed);
        EXPECT_EQ(MessageOf([&] { DB.UpdateBasicData(2, changed); }), c.Message);
        EXPECT_EQ(DB.Data(2), river);
    }
}

TEST_F(GeoDBTest, AnAppendPastTwoGigabytesIsRefusedBeforeWriting) {
    Open();
    AddTown("A", 1, 1);
    // The file is set to 2147483637 bytes, ten below the largest int32, so a block of more than
    // ten bytes cannot fit.
    std::filesystem::resize_file(FileOf(".orvgdd"), 2147483647 - 10); // sparse
    const Bytes summary = ReadBytes(FileOf(".orvgds"));
    EXPECT_EQ(MessageOf([&] {
                  // Two points need 16 bytes, and 2147483637 + 16 is beyond 2147483647.
                  AddRiver("R", {{1, 1}, {2, 2}});
              }),
              "Component \"GeoDB1\": AddData: the data file would grow past 2147483647 bytes (it "
              "has 2147483637 bytes, the new block needs 16).");
    // Even an empty BLOB asks for a 1024-byte block and is refused.
    EXPECT_EQ(MessageOf([&] { AddBlob("B", ""); }),
              "Component \"GeoDB1\": AddData: the data file would grow past 2147483647 bytes (it "
              "has 2147483637 bytes, the new block needs 1024).");
    EXPECT_EQ(MessageOf([&] {
                  DB.ReplaceRiver(1, "R", {{1, 1}, {2, 2}}, 0, 0, 0, 0, 0, 0, 0, 0, 0);
              }),
              "Component \"GeoDB1\": ReplaceData: the data file would grow past 2147483647 bytes "
              "(it has 2147483637 bytes, the new block needs 16).");
    // The refusals happen before anything is written: file size, summary records and HighestID are
    // unchanged, so no identifier is used up.
    EXPECT_EQ(SizeOf(FileOf(".orvgdd")), 2147483637);
    EXPECT_EQ(ReadBytes(FileOf(".orvgds")), summary);
    EXPECT_EQ(ReadSystemInformation(Base()).HighestID, 1);
    // A block that just fits, and items without a block, still go in.
    EXPECT_EQ(AddRiver("R", {{1, 1}}), 2);
    EXPECT_EQ(DB.Data(2).BlobOffset, 2147483637);
    EXPECT_EQ(AddTown("T", 2, 2), 3);
}

TEST(GeoDBFunctions, CoordinateTexts) {
    struct TCase {
        double Value;
        bool Latitude;
        std::string Expected;
    };
    // Latitudes clamp to 90 and longitudes to 180 in size. The sign picks the S or W suffix, -0.0
    // counts as north, and the value itself is formatted by DegreeToStr.
    const TCase cases[] = {
        {-95, true, DegreeToStr(90, dgfDegMin, 2) + " S"},
        {48.5, true, DegreeToStr(48.5, dgfDegMin, 2) + " N"},
        {-0.0, true, DegreeToStr(0, dgfDegMin, 2) + " N"},
        {0, false, DegreeToStr(0, dgfDegMin, 2) + " E"},
        {-12.25, false, DegreeToStr(12.25, dgfDegMin, 2) + " W"},
        {200, false, DegreeToStr(180, dgfDegMin, 2) + " E"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(c.Latitude ? GeoLatitude(c.Value, dgfDegMin, 2)
                             : GeoLongitude(c.Value, dgfDegMin, 2),
                  c.Expected);
    }
}

TEST(GeoDBFunctions, ClearingRecords) {
    TgdbData data;
    data.Name = "x";
    data.ItemId = data.Tag = data.StateFlag = 5;
    data.ItemKind = gitLake;
    data.Closed = true;
    data.LatHigh = data.Altitude = 3;
    data.BlobOffset = 900;
    data.NumPoints = 77;
    const TDateTime before = Now();
    // ClearGdbData empties the name, zeroes identifiers, flags and coordinates, sets BlobOffset to
    // -1 and Date to now, and leaves NumPoints untouched.
    ClearGdbData(data);
    EXPECT_EQ(data.Name.Length(), 0);
    EXPECT_EQ(data.ItemId, 0);
    EXPECT_EQ(data.BlobOffset, -1);
    EXPECT_EQ(data.ItemKind, gitUndefined);
    EXPECT_FALSE(data.Closed);
    EXPECT_EQ(data.LatHigh, 0);
    EXPECT_EQ(data.Altitude, 0);
    EXPECT_EQ(data.NumPoints, 77);
    // Date is in days, so 1.0 / 86400 is a one-second margin around the two Now calls.
    EXPECT_GE(data.Date, before - 1.0 / 86400);
    EXPECT_LE(data.Date, Now() + 1.0 / 86400);

    TMetaInfo info;
    info.Keywords = "k";
    info.Comment = "c";
    ClearMetaInfo(info);
    // ClearMetaInfo leaves the record equal to a default-constructed one.
    EXPECT_EQ(info, TMetaInfo{});
}
