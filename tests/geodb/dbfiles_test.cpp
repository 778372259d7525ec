// Creating, opening and closing a database, its header, deferred index writing, and reading a
// header without opening the database.
#include "GeoDBTestUtil.h"

using namespace orv;
using namespace orvtest;

TEST_F(GeoDBTest, OpeningInAnEmptyFolderCreatesTheSevenFilesInOrder) {
    std::vector<std::string> created;
    {
        // Only "create" operations are recorded, as file names without their folder.
        TFileHookGuard hook([&](std::string_view Operation, const std::string &FileName) {
            if (Operation == "create")
                created.push_back(ExtractFileName(FileName));
        });
        // The name given ends in ".dat"; the set is named after the part before it.
        DB.SetDBName(Dir.File("world.dat"));
    }
    // The index files 1 to 4 come first, then index 0, then the summary file, and the data file
    // last.
    EXPECT_EQ(created, (std::vector<std::string>{"world.orvgi1", "world.orvgi2", "world.orvgi3",
                                                 "world.orvgi4", "world.orvgi0", "world.orvgds",
                                                 "world.orvgdd"}));
    EXPECT_EQ(DB.DBName(), Dir.File("world"));
    EXPECT_EQ(DB.NumEntries(), 0);
    // Only the data file holds anything: its 260-byte header.
    for (const std::string &ext : SevenExtensions())
        EXPECT_EQ(SizeOf(FileOf(ext)), ext == ".orvgdd" ? 260 : 0) << ext;
    Bytes header(260, 0);
    // The four bytes of HighestID come first, so the version field starts at byte 4.
    header[4] = 4; // DBVersion 4; HighestID 0, empty description, revision 0
    EXPECT_EQ(ReadBytes(FileOf(".orvgdd")), header);
}

TEST_F(GeoDBTest, AnyOfTheNamesOpensTheSameSet) {
    WriteGoldenDatabase(Base());
    // The base name, the summary file, an index file and a foreign extension all name the same
    // set.
    for (const std::string &name : {Base(), FileOf(".orvgds"), FileOf(".orvgi3"), FileOf(".dat")}) {
        SCOPED_TRACE(name);
        TGeoDB db(nullptr);
        db.SetDBName(name);
        EXPECT_EQ(db.DBName(), Base());
        EXPECT_EQ(db.NumEntries(), 4);
        EXPECT_EQ(db.Description(), "Golden test");
    }
    // A foreign extension is replaced, not appended to.
    EXPECT_FALSE(std::filesystem::exists(Dir.File("world.dat.orvgds")));
}

TEST_F(GeoDBTest, ReopeningRestoresHeaderEntriesAndIndexes) {
    Open();
    DB.SetDescription("Capitals");
    DB.SetRevision(12);
    AddTown("Bern", 46.95f, 7.45f);
    AddRiver("Aare", {{46.9f, 7.4f}, {47.5f, 8.2f}});
    AddTown("Vaduz", 47.14f, 9.52f);
    // Deleting entry 1 leaves Aare and Vaduz as entries 1 and 2.
    DB.DeleteData(1);

    TGeoDB other(nullptr);
    other.SetDBName(Base());
    EXPECT_EQ(other.Description(), "Capitals");
    EXPECT_EQ(other.Revision(), 12);
    EXPECT_EQ(other.DBVersion(), 4);
    ASSERT_EQ(other.NumEntries(), 2);
    // Summary data and index columns read from the files must match the memory of the component
    // that wrote them.
    for (int32_t i = 1; i <= 2; ++i) {
        EXPECT_EQ(other.Data(i), DB.Data(i));
        EXPECT_EQ(other.IxItemID(i), DB.IxItemID(i));
        EXPECT_EQ(other.IxLatLow(i), DB.IxLatLow(i));
        EXPECT_EQ(other.IxLongHigh(i), DB.IxLongHigh(i));
    }
    // The new town becomes entry 3 with identifier 4: identifiers 1 to 3 were used, and Bern's 1
    // is not handed out again after its deletion.
    EXPECT_EQ(other.AddTown("Wien", 0, 0, {48.2f, 16.4f}, 0, 0, 0), 3);
    EXPECT_EQ(other.Data(3).ItemId, 4);

    // Reading the open name again reads the files again.
    DB.SetDBName(Base());
    // The town that other added is now seen.
    EXPECT_EQ(DB.NumEntries(), 3);
}

TEST_F(GeoDBTest, AMissingDataFileIsCreatedWithTheHeaderInMemory) {
    Open();
    DB.SetDescription("first");
    AddTown("A", 1, 1);
    AddTown("B", 2, 2);
    // A second set with summary and index files but no data file.
    for (const std::string &ext : SevenExtensions())
        if (ext != ".orvgdd")
            std::filesystem::copy_file(FileOf(ext), Dir.File("second" + ext));
    // The set "second" has no data file; opening creates one carrying the header this component
    // holds in memory, including the description "first".
    DB.SetDBName(Dir.File("second"));
    EXPECT_EQ(ReadSystemInformation(Dir.File("second")).Description.str(), "first");

    // A component without that header: identifiers continue after those in use.
    std::filesystem::remove(Dir.File("second.orvgdd"));
    TGeoDB fresh(nullptr);
    // A fresh component has no header in memory, so the recreated data file has an empty
    // description.
    fresh.SetDBName(Dir.File("second"));
    EXPECT_EQ(fresh.Description(), "");
    fresh.AddTown("C", 0, 0, {3, 3}, 0, 0, 0);
    // A and B already hold identifiers 1 and 2, so C gets 3.
    EXPECT_EQ(fresh.Data(3).ItemId, 3);
}

TEST_F(GeoDBTest, HeaderSettersNeedAnOpenDatabaseAndKeepSixtyCharacters) {
    // With no database open, the setters change nothing.
    DB.SetDescription("dropped");
    DB.SetRevision(5);
    EXPECT_EQ(DB.Description(), "");
    EXPECT_EQ(DB.Revision(), 0);

    Open();
    const std::string seventy(70, 'x');
    // The 70 characters are cut to the first 60, both in the file and in memory.
    DB.SetDescription(seventy);
    // A negative revision is stored unchanged.
    DB.SetRevision(-3);
    const TgdbSystemData header = ReadSystemInformation(Base());
    EXPECT_EQ(header.Description.str(), seventy.substr(0, 60));
    EXPECT_EQ(header.Revision, -3);
    EXPECT_EQ(DB.Description(), seventy.substr(0, 60));

    // Closing with an empty name resets the header values and the name.
    DB.SetDBName("");
    EXPECT_EQ(DB.Description(), "");
    EXPECT_EQ(DB.Revision(), 0);
    EXPECT_EQ(DB.DBName(), "");
}

TEST_F(GeoDBTest, HeaderWriteFailuresRaiseComponentMessages) {
    Open();
    const std::string dataFile = FileOf(".orvgdd");
    // Only writes to the data file fail; the other files stay writable.
    TFileHookGuard hook([&](std::string_view Operation, const std::string &FileName) {
        if (Operation == "write" && FileName == dataFile)
            throw EInOutError("disk full", 28);
    });
    struct TCase {
        const char *Message;
        std::function<void()> Run;
    };
    const TCase cases[] = {
        {"Component \"GeoDB1\": SetDescription: cannot open database.",
         [&] { DB.SetDescription("new"); }},
        {"Component \"GeoDB1\": SetRevision: cannot open database.", [&] { DB.SetRevision(9); }},
        {"Component \"GeoDB1\": AddData: cannot open database.", [&] { AddTown("T", 1, 1); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Message);
        // Each call must raise a component error naming its method, not pass on the raw
        // EInOutError.
        try {
            c.Run();
            ADD_FAILURE() << "no exception";
        } catch (const EORVGeoDBError &e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    // The values stay in memory, as does the identifier the failed add took.
    EXPECT_EQ(DB.Description(), "new");
    EXPECT_EQ(DB.Revision(), 9);
    // The failed add left no entry behind.
    EXPECT_EQ(DB.NumEntries(), 0);
}

TEST_F(GeoDBTest, LazyWriteDefersAllFiveIndexFiles) {
    struct TCase {
        const char *Name;
        std::function<void(std::unique_ptr<TGeoDB> &)> Flush;
    };
    const TCase cases[] = {
        {"clearing LazyWrite", [](std::unique_ptr<TGeoDB> &db) { db->SetLazyWrite(false); }},
        {"closing", [](std::unique_ptr<TGeoDB> &db) { db->SetDBName(""); }},
        {"destroying", [](std::unique_ptr<TGeoDB> &db) { db.reset(); }},
    };
    // Each case uses its own folder and component, so a flush in one case cannot fill the files of
    // the next.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        auto db = std::make_unique<TGeoDB>(nullptr);
        db->SetDBName(dir.File("lazy"));
        db->SetLazyWrite(true);
        db->AddTown("A", 0, 0, {1, 2}, 0, 0, 0);
        db->AddTown("B", 0, 0, {3, 4}, 0, 0, 0);
        // While LazyWrite is set, adding leaves all five index files empty.
        for (int k = 0; k <= 4; ++k)
            EXPECT_EQ(SizeOf(dir.File("lazy.orvgi" + std::to_string(k))), 0) << k;
        c.Flush(db);
        // 16 bytes are two 8-byte records, one for each town.
        for (int k = 0; k <= 4; ++k)
            EXPECT_EQ(SizeOf(dir.File("lazy.orvgi" + std::to_string(k))), 16) << k;
    }
}

TEST_F(GeoDBTest, ClosingClearsLazyWriteAndLeavesIndexFilesAlone) {
    Open();
    AddTown("A", 1, 2);
    // The town was added before LazyWrite was set, so its index records are already on disk.
    DB.SetLazyWrite(true);
    DB.SetDBName("");
    // Closing clears the flag.
    EXPECT_FALSE(DB.LazyWrite());
    // Toggling LazyWrite while closed writes nothing over the files of the database left.
    DB.SetLazyWrite(true);
    DB.SetLazyWrite(false);
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(SizeOf(FileOf(".orvgi" + std::to_string(k))), 8) << k;
}

TEST_F(GeoDBTest, SwitchingWithLazyWriteSavesTheIndexesOfTheDatabaseLeft) {
    Open();
    DB.SetLazyWrite(true);
    AddTown("A", 1, 2);
    // Switching to another set writes the pending index records of the set left, and LazyWrite
    // stays on for the new set.
    DB.SetDBName(Dir.File("other"));
    EXPECT_TRUE(DB.LazyWrite());
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(SizeOf(FileOf(".orvgi" + std::to_string(k))), 8) << k;
}

TEST_F(GeoDBTest, AFailedOpenKeepsTheDatabaseOpen) {
    Open();
    AddTown("A", 1, 2);
    // 100 bytes cannot hold the 260-byte header.
    WriteBytes(Dir.File("short.orvgdd"), Bytes(100, 0));
    try {
        DB.SetDBName(Dir.File("short"));
        FAIL() << "no exception";
    } catch (const EInOutError &e) {
        EXPECT_NE(e.Message().find("short.orvgdd"), std::string::npos) << e.Message();
    }
    // The first database stays open with its entry and still accepts new ones.
    EXPECT_EQ(DB.DBName(), Base());
    EXPECT_EQ(DB.NumEntries(), 1);
    EXPECT_EQ(AddTown("B", 3, 4), 2);
}

TEST_F(GeoDBTest, ReadSystemInformationAcceptsAnyNameOfTheSet) {
    WriteGoldenDatabase(Base());
    for (const std::string &name :
         {Base(), FileOf(".orvgdd"), FileOf(".orvgds"), FileOf(".orvgi2")}) {
        SCOPED_TRACE(name);
        const TgdbSystemData header = ReadSystemInformation(name);
        // The golden header values.
        EXPECT_EQ(header.HighestID, 5);
        EXPECT_EQ(header.DBVersion, 4);
        EXPECT_EQ(header.Description.str(), "Golden test");
        EXPECT_EQ(header.Revision, 7);
    }
    try {
        ReadSystemInformation(Dir.File("absent"));
        FAIL() << "no exception";
    } catch (const EInOutError &e) {
        // For an absent set, the data file is the one that is opened and named in the message.
        EXPECT_EQ(e.Message(), "Cannot open file \"" + Dir.File("absent.orvgdd") +
                                   "\": No such file or directory");
    }
    // One byte short of the header.
    WriteBytes(Dir.File("short.orvgdd"), Bytes(259, 0));
    try {
        ReadSystemInformation(Dir.File("short.orvgdd"));
        FAIL() << "no exception";
    } catch (const EORVGeoDBError &e) {
        // No component prefix here, since this function runs without a component.
        EXPECT_EQ(e.Message(), "ReadSystemInformation: \"" + Dir.File("short.orvgdd") +
                                   "\" is too short to hold a database header (259 bytes, 260 "
                                   "needed)");
    }
}
