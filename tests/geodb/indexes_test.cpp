// The five indexes: closest-position searches, the insertion order of equal keys, the clamps of
// the array properties, rebuilding, and the search by name.
#include "GeoDBTestUtil.h"

using namespace orv;
using namespace orvtest;

namespace {
// Entry numbers along the LatLow index.
std::vector<int32_t> LatLowOrder(const TGeoDB &DB) {
    // Walks IxLatLow positions 1 to NumEntries and collects the entry each one points at, which
    // gives the entries in ascending LatLow order.
    std::vector<int32_t> order;
    for (int32_t i = 1; i <= DB.NumEntries(); ++i)
        order.push_back(DB.IxLatLow(i).index);
    return order;
}
} // namespace

TEST_F(GeoDBTest, SearchesOnEmptyIndexes) {
    // The same checks run on a closed database and on an open empty one. Both must give position 1
    // from every closest search, and zero-filled records from the clamped accessors, even at index
    // 0.
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open, empty" : "closed");
        if (open)
            Open();
        EXPECT_EQ(DB.GetClosestItemIDIx(5), 1);
        EXPECT_EQ(DB.GetClosestLatLowIx(5), 1);
        EXPECT_EQ(DB.GetClosestLatHighIx(5), 1);
        EXPECT_EQ(DB.GetClosestLongLowIx(5), 1);
        EXPECT_EQ(DB.GetClosestLongHighIx(5), 1);
        EXPECT_EQ(DB.SearchForItemID(1), 0);
        EXPECT_EQ(DB.Data(1), TgdbData{});
        EXPECT_EQ(DB.IxLatHigh(0), TIxLLRec{});
        EXPECT_EQ(DB.IxItemID(1), TIxItemIDRec{});
    }
}

TEST_F(GeoDBTest, ClosestPositionIsWhereTheKeyBelongs) {
    Open();
    for (float lat : {10.0f, 20.0f, 30.0f})
        AddTown("T", lat, 0);
    // Each pair is a key and the expected position over the latitudes 10, 20 and 30. A stored key
    // gives its own position (10 gives 1, 30 gives 3), a key in between gives the next one (15
    // gives 2), and a key past the end gives NumEntries + 1 (35 gives 4).
    const std::pair<double, int32_t> cases[] = {{5, 1}, {10, 1}, {15, 2}, {30, 3}, {35, 4}};
    for (const auto &[key, position] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(DB.GetClosestLatLowIx(key), position);
        EXPECT_EQ(DB.GetClosestLatHighIx(key), position);
    }
    // Identifiers are 1 to 3, so 9 belongs at position 4; SearchForItemID then finds no record
    // there and returns 0.
    EXPECT_EQ(DB.GetClosestItemIDIx(2), 2);
    EXPECT_EQ(DB.GetClosestItemIDIx(9), 4);
    EXPECT_EQ(DB.SearchForItemID(9), 0);

    // A double is compared with the stored single exactly: 48.1 lies above 48.1f.
    AddTown("U", 48.1f, 0);
    // 48.1f is the largest latitude, so the new town sits at position 4. The widened float equals
    // its key and lands on 4, while the larger double goes past all four records to 5.
    EXPECT_EQ(DB.GetClosestLatLowIx(48.1), 5);
    EXPECT_EQ(DB.GetClosestLatLowIx(static_cast<double>(48.1f)), 4);
}

TEST_F(GeoDBTest, EqualKeysGoInFrontOfTheRecordTheSearchMeets) {
    Open();
    for (float lat : {10.0f, 20.0f, 20.0f, 20.0f, 30.0f})
        AddTown("T", lat, 0);
    // Each new 20 lands in front of the 20 the search meets first (the middle slot).
    EXPECT_EQ(LatLowOrder(DB), (std::vector<int32_t>{1, 4, 3, 2, 5}));
    // With three 20s at positions 2 to 4, the search meets position 3 first. The sixth town is
    // inserted there, pushing entries 3, 2 and 5 back by one.
    EXPECT_EQ(DB.GetClosestLatLowIx(20), 3);
    AddTown("T", 20, 0);
    EXPECT_EQ(LatLowOrder(DB), (std::vector<int32_t>{1, 4, 6, 3, 2, 5}));
    // Smallest and largest keys go to the ends.
    AddTown("T", 5, 0);
    AddTown("T", 40, 0);
    EXPECT_EQ(LatLowOrder(DB), (std::vector<int32_t>{7, 1, 4, 6, 3, 2, 5, 8}));
}

TEST_F(GeoDBTest, ArrayPropertiesClampToTheEntries) {
    Open();
    AddTown("B", 20, 2);
    AddTown("A", 10, 1);
    AddTown("C", 30, 3);
    DB.DeleteData(1); // identifiers 3 and 2 remain, as entries 1 and 2
    ASSERT_EQ(DB.NumEntries(), 2);
    // The identifier index stays sorted by identifier: identifier 2 still points at entry 2, and
    // identifier 3 points at entry 1, where C moved.
    EXPECT_EQ(DB.IxItemID(1), (TIxItemIDRec{2, 2}));
    EXPECT_EQ(DB.IxItemID(2), (TIxItemIDRec{3, 1}));
    // Numbers below 1, down to the most negative int32, return the first record; the loop below
    // checks that numbers above NumEntries return the last.
    for (int32_t ix : {0, -5, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(ix);
        EXPECT_EQ(DB.IxItemID(ix), DB.IxItemID(1));
        EXPECT_EQ(DB.IxLongLow(ix), DB.IxLongLow(1));
        EXPECT_EQ(DB.Data(ix), DB.Data(1));
    }
    for (int32_t ix : {3, 12, std::numeric_limits<int32_t>::max()}) {
        SCOPED_TRACE(ix);
        EXPECT_EQ(DB.IxItemID(ix), DB.IxItemID(2));
        EXPECT_EQ(DB.IxLatHigh(ix), DB.IxLatHigh(2));
        EXPECT_EQ(DB.Data(ix), DB.Data(2));
    }
}

TEST_F(GeoDBTest, RecalcIndexesSortsTheSummaryRecords) {
    Open();
    // LazyWrite defers the index files. RecalcIndexes sorts the records in memory, while .orvgi1
    // stays empty until LazyWrite is cleared and RecalcIndexes runs again.
    DB.SetLazyWrite(true);
    for (float lat : {30.0f, 10.0f, 20.0f, 10.0f})
        AddTown("T", lat, -lat);
    DB.RecalcIndexes();
    EXPECT_EQ(LatLowOrder(DB), (std::vector<int32_t>{2, 4, 3, 1})); // equal keys in entry order
    ExpectIndexesConsistent(DB);
    EXPECT_EQ(SizeOf(FileOf(".orvgi1")), 0); // LazyWrite: not written yet

    DB.SetLazyWrite(false);
    DB.RecalcIndexes();
    const Bytes ix1 = ReadBytes(FileOf(".orvgi1"));
    ASSERT_EQ(ix1.size(), 32u);
    // 32 bytes for four records gives 8 bytes each. Offset 4 of the first record holds 1, the
    // 0-based entry of the first town at latitude 10 (entry 2); offset 28, in the last record,
    // holds 0, the 0-based entry of the town at 30.
    EXPECT_EQ(Int32At(ix1, 4), 1); // the 0-based entry of the first record
    EXPECT_EQ(Int32At(ix1, 28), 0);
}

TEST_F(GeoDBTest, SearchDataComparesNamesWithoutLetterCase) {
    // A search on a closed database returns 0 rather than raising.
    EXPECT_EQ(DB.SearchData("Wien"), 0); // closed
    Open();
    AddTown("Wien", 48, 16, 1);
    AddRiver("WIEN", {{48, 16}, {48.2f, 16.4f}});
    AddTown("\xC3\x84rger Stra\xC3\x9F"
            "e",
            1, 1, 7); // "Ärger Straße"
    // The BLOB gets class 2 and no content; the class-2 case below finds it as entry 4.
    DB.AddBLOB("wien", 0, 0, 0, 0, 0, 0, 0, 2, 0, {}, nullptr, 0);
    struct TCase {
        const char *Name;
        TgdbItem Kind;
        int32_t Start;
        uint8_t Class;
        int32_t Expected;
    };
    // Start is the first entry examined. A Start below 1 begins at entry 1, and a Start past the
    // last entry gives 0. A prefix does not match, and the class and kind filters narrow the
    // result (BLOB with class 0 gives 0). The two-letter spelling SS does not match the single
    // letter ß, while ä still matches Ä.
    const TCase cases[] = {
        {"wien", gdbAnyKind, 1, gdbAnyClass, 1},
        {"wien", gitRiver, 1, gdbAnyClass, 2},
        {"wien", gdbAnyKind, 2, gdbAnyClass, 2},
        {"wien", gdbAnyKind, -4, gdbAnyClass, 1},
        {"wien", gdbAnyKind, 1, 2, 4},
        {"wien", gitBLOB, 1, 0, 0},
        {"wien", gdbAnyKind, 5, gdbAnyClass, 0},
        {"Wie", gdbAnyKind, 1, gdbAnyClass, 0},
        {"\xC3\xA4RGER STRASSE", gdbAnyKind, 1, gdbAnyClass, 0},
        {"\xC3\xA4RGER STRA\xC3\x9F"
         "E",
         gitTown, 1, 7, 3},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " from " + std::to_string(c.Start));
        EXPECT_EQ(DB.SearchData(c.Name, c.Kind, c.Start, c.Class), c.Expected);
    }
    EXPECT_EQ(DB.SearchData("WiEn"), 1);
}
