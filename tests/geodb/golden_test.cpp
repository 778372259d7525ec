// The exact bytes of the seven database files after a fixed sequence of operations, compared with
// hex dumps assembled from the record layouts (tests/data/geodb/make_golden.py), and the same
// files read back.
#include "GeoDBTestUtil.h"

using namespace orv;
using namespace orvtest;

namespace {

// The fixture builds one database through a fixed list of calls. Each ASSERT checks the entry
// number a call returns, so the build stops at the first step that lands somewhere else than the
// layout the hex fixtures hold.
class GoldenDatabase : public GeoDBTest {
protected:
    // The sequence documented in make_golden.py.
    void BuildGolden() {
        DB.SetDBName(Dir.File("golden"));
        DB.SetDescription("Golden test");
        DB.SetRevision(7);
        ASSERT_EQ(DB.AddTown("Wien", 45000.5, 3, {48.25f, 16.375f}, 171, 2, 99), 1);
        ASSERT_EQ(DB.AddRiver("Donau", {{48.5f, 16.25f}, {48.0f, 17.0f}, {48.25f, 16.5f}}, 45000.75,
                              0, 1, 2, 3, 4, 0, 0, 0),
                  2);
        ASSERT_EQ(DB.AddLake("S\xC3\xBC"
                             "dsee",
                             {{47.75f, 16.75f}, {47.875f, 16.875f}, {47.5f, 16.625f}}, 45000.875, 0,
                             0, 0, 0, 0, 0, 0, 0),
                  3);
        TMetaInfo meta;
        meta.Keywords = "k1";
        meta.Caption = "Ca";
        meta.Descriptor = "d";
        ASSERT_EQ(DB.AddBLOB("Note", 45001.25, 0, 47.5f, 48.25f, 16.375f, 17.0f, 0, 9, -1, meta,
                             "ABC", 3),
                  4);
        // Deleting entry 1 (the town with identifier 1) moves the last entry, the BLOB, into slot
        // 1. The next town is therefore entry 4 again, while its identifier becomes 5, as the
        // second test checks.
        DB.DeleteData(1);
        ASSERT_EQ(DB.AddTown("Graz", 45002.0, 0, {47.0625f, 15.4375f}, 353, 1, 0), 4);
    }
};

} // namespace

TEST_F(GoldenDatabase, SevenFilesHoldTheDocumentedBytes) {
    BuildGolden();
    for (const std::string &ext : SevenExtensions()) {
        SCOPED_TRACE(ext);
        const Bytes expected = HexFixture("golden" + ext + ".hex");
        const Bytes actual = ReadBytes(Dir.File("golden" + ext));
        // The sizes are compared first so that the byte loop never indexes past the shorter
        // buffer, and the loop then reports only the first differing byte.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << "first difference at byte " << i;
    }
}

TEST_F(GoldenDatabase, DocumentedBytesReadBack) {
    // BuildGolden is not called here; the files at Base() come from WriteGoldenDatabase, and only
    // reading is exercised.
    WriteGoldenDatabase(Base());
    Open();
    ASSERT_EQ(DB.NumEntries(), 4);
    EXPECT_EQ(DB.Description(), "Golden test");
    EXPECT_EQ(DB.Revision(), 7);
    EXPECT_EQ(DB.DBVersion(), 4);

    const TgdbData lake = DB.Data(3);
    EXPECT_EQ(lake.Name.str(), "S\xC3\xBC"
                               "dsee");
    EXPECT_EQ(lake.ItemKind, gitLake);
    EXPECT_TRUE(lake.Closed);
    EXPECT_EQ(lake.Date, 45000.875);
    const TgdbData graz = DB.Data(4);
    EXPECT_EQ(graz.ItemId, 5);
    EXPECT_EQ(graz.Altitude, 353.0f);
    EXPECT_EQ(graz.ClassFlag, 1);
    EXPECT_EQ(graz.BlobOffset, -1);
    EXPECT_EQ(ExtractLocation(graz), (TSCoords{47.0625f, 15.4375f}));
    // Entry 1 now holds the moved BLOB, and -1 was its last numeric argument before the meta
    // record.
    EXPECT_EQ(DB.Data(1).Tag, -1);

    // Identifier 4, the BLOB, is found at entry 1 after the move; identifier 1 was deleted and
    // gives 0.
    EXPECT_EQ(DB.SearchForItemID(4), 1);
    EXPECT_EQ(DB.SearchForItemID(1), 0);
    EXPECT_EQ(DB.IxLatLow(2).index, 1); // the BLOB's 47.5 in front of the lake's
    ExpectIndexesConsistent(DB);

    TgdbPolygon river;
    ASSERT_TRUE(DB.RetrievePolygon(2, river));
    EXPECT_EQ(river, (TgdbPolygon{{48.5f, 16.25f}, {48.0f, 17.0f}, {48.25f, 16.5f}}));
    TMetaInfo meta;
    char bytes[3] = {};
    // The buffer is exactly the three bytes stored by AddBLOB("ABC", 3); no terminator is
    // expected.
    ASSERT_TRUE(DB.RetrieveBLOB(1, meta, bytes, 3));
    EXPECT_EQ(std::string(bytes, 3), "ABC");
    EXPECT_EQ(meta.Keywords.str(), "k1");
    EXPECT_EQ(meta.Caption.str(), "Ca");
    EXPECT_EQ(meta.Descriptor.str(), "d");

    // The next identifier continues after the header's HighestID.
    AddTown("Linz", 48.3f, 14.3f);
    // HighestID was 5 after Graz, so Linz becomes entry 5 with identifier 6.
    EXPECT_EQ(DB.Data(5).ItemId, 6);
}
