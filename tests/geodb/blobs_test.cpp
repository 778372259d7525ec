// BLOB items: storing bytes from memory, streams and files with their meta information, reading
// them back in the three forms, and the meta information on its own.
#include "GeoDBTestUtil.h"

#include <numeric>

using namespace orv;
using namespace orvtest;

namespace {

// The i / 251 term shifts the byte values every 251 bytes, so the pattern does not repeat with the
// 256-byte period of i * 7 and a block read from the wrong offset would not compare equal.
std::string Pattern(size_t Size) {
    std::string data(Size, '\0');
    for (size_t i = 0; i < Size; ++i)
        data[i] = static_cast<char>(i * 7 + i / 251);
    return data;
}

// The caption carries a two-byte non-ASCII sequence, so the comparison after a round trip also
// covers multi-byte text in the meta block.
TMetaInfo SampleMeta() {
    TMetaInfo meta;
    meta.Keywords = "map;scan";
    meta.Caption = "Caption \xC3\xA4";
    meta.Descriptor = "image/png";
    meta.Comment = "comment";
    return meta;
}

} // namespace

// The data file grows by 260 bytes of what precedes the BLOB area, a 1024-byte meta block and the
// raw bytes. Progress runs in 16384-byte blocks: 16384 of 40000 rounds to 41 and 32768 to 82, then
// the end reports 100.
TEST_F(GeoDBTest, AMemoryBlobOf40000BytesReportsItsFullBlocks) {
    Open();
    TProgress progress;
    progress.Attach(DB);
    const std::string data = Pattern(40000);
    const int32_t entry = AddBlob("scan", data, SampleMeta());
    EXPECT_EQ(SizeOf(FileOf(".orvgdd")), 260 + 1024 + 40000);
    EXPECT_EQ(DB.Data(entry).Size(), 40000);
    EXPECT_EQ(DB.Data(entry).ItemKind, gitBLOB);
    EXPECT_EQ(progress.Values, (std::vector<int>{0, 41, 82, 100}));

    progress.Values.clear();
    TMetaInfo meta;
    std::string back(40000, '\0');
    ASSERT_TRUE(DB.RetrieveBLOB(entry, meta, back.data(), 40000));
    EXPECT_EQ(back, data);
    EXPECT_EQ(meta, SampleMeta());
    // The memory form adds a second 100 after the block progress.
    EXPECT_EQ(progress.Values, (std::vector<int>{0, 41, 82, 100, 100}));

    progress.Values.clear();
    // "old" is written first and the size is then checked as exactly 40000, so retrieving into a
    // stream replaces its content rather than appending to it.
    TMemoryStream stream;
    stream.WriteBuffer("old", 3);
    ASSERT_TRUE(DB.RetrieveBLOB(entry, meta, stream));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(stream.Memory()), 40000), data);
    EXPECT_EQ(stream.Size(), 40000);
    EXPECT_EQ(progress.Values,
              (std::vector<int>{0, 41, 82, 100, 0})); // the stream form ends with 0
}

TEST_F(GeoDBTest, AnEmptyBlobStoresItsMetaInformationOnly) {
    Open();
    const int32_t entry = AddBlob("empty", "", SampleMeta());
    // Only the 1024-byte meta block follows the 260 bytes.
    EXPECT_EQ(SizeOf(FileOf(".orvgdd")), 260 + 1024);
    TMetaInfo meta;
    char buffer[4] = {'x', 'y', 'z', 'w'};
    ASSERT_TRUE(DB.RetrieveBLOB(entry, meta, buffer, 0));
    EXPECT_EQ(meta, SampleMeta());
    // A zero-length read leaves the caller's buffer untouched.
    EXPECT_EQ(std::string(buffer, 4), "xyzw");
    ASSERT_TRUE(DB.RetrieveBLOB(entry, Dir.File("out.bin"), meta));
    // The file form still creates the target file, empty.
    EXPECT_EQ(SizeOf(Dir.File("out.bin")), 0);
}

TEST_F(GeoDBTest, AStreamBlobTakesTheWholeStream) {
    Open();
    TMemoryStream stream;
    stream.WriteBuffer("streamed", 8);
    // The position is moved to 3, yet all 8 bytes come back below, so AddBLOB reads the stream
    // from its start.
    stream.SetPosition(3);
    const int32_t entry = DB.AddBLOB("s", 1, 0, 0, 0, 0, 0, 0, 0, 0, {}, stream);
    char back[8];
    TMetaInfo meta;
    ASSERT_TRUE(DB.RetrieveBLOB(entry, meta, back, 8));
    EXPECT_EQ(std::string(back, 8), "streamed");

    stream.SetSize(2);
    DB.ReplaceBLOB(entry, "t", 1, 0, 0, 0, 0, 0, 0, 0, 0, {}, stream);
    EXPECT_EQ(DB.Data(entry).Size(), 2);
    // Replacing keeps the item identifier, here 1.
    EXPECT_EQ(DB.Data(entry).ItemId, 1);
}

TEST_F(GeoDBTest, AFileBlobTakesNameDateAndSizeFromTheFile) {
    Open();
    const std::string source = Dir.File(std::string(70, 'f') + ".dat");
    const std::string data = Pattern(40000);
    WriteBytes(source, Bytes(data.begin(), data.end()));
    TProgress progress;
    progress.Attach(DB);
    const int32_t entry = DB.AddBLOB(source, 1.0, 0, 1, 2, 3, 4, 0, 0, 0, SampleMeta());
    const TgdbData record = DB.Data(entry);
    // The 70-character name loses its extension and is cut to 59 characters.
    EXPECT_EQ(record.Name.str(), std::string(59, 'f'));
    EXPECT_EQ(record.Size(), 40000);
    EXPECT_EQ(record.Date, FileAge(source));
    EXPECT_EQ(record.LatHigh, 2); // the box passed is kept
    // The last, partial block would report 123; it is held at 100.
    EXPECT_EQ(progress.Values, (std::vector<int>{0, 41, 82, 100, 100}));
    TMetaInfo meta;
    ASSERT_TRUE(DB.GetMetaInfo(entry, meta));
    // The stored path is cut to 127 characters.
    EXPECT_EQ(meta.FilePath.str(), source.substr(0, 127));
    EXPECT_EQ(meta.Caption, SampleMeta().Caption);
    ASSERT_TRUE(DB.RetrieveBLOB(entry, Dir.File("copy.dat"), meta));
    EXPECT_EQ(ReadBytes(Dir.File("copy.dat")), Bytes(data.begin(), data.end()));
}

TEST_F(GeoDBTest, AFileBlobCanCarryItsOwnNameAndOriginalPath) {
    Open();
    const std::string source = Dir.File("src.bin");
    WriteBytes(source, {1, 2, 3});
    const int32_t named = DB.AddBLOB(source, "/archive/scan 1.png", 0, 0, 0, 0, 0, 0, 0, 0, 0, {});
    const int32_t original =
        DB.AddBLOB(source, "scan2.png", "C:\\Maps\\scan2.png", 0, 0, 0, 0, 0, 0, 0, 0, 0, {});
    // With an explicit name, only its last path component is kept; the original path defaults to
    // the source file unless it is passed as well.
    EXPECT_EQ(DB.Data(named).Name.str(), "scan 1.png");
    TMetaInfo meta;
    ASSERT_TRUE(DB.GetMetaInfo(named, meta));
    EXPECT_EQ(meta.FilePath.str(), source);
    EXPECT_EQ(DB.Data(original).Name.str(), "scan2.png");
    ASSERT_TRUE(DB.GetMetaInfo(original, meta));
    EXPECT_EQ(meta.FilePath.str(), "C:\\Maps\\scan2.png");
}

TEST_F(GeoDBTest, ASourceFileBeyondTheMetaInformationsPathLengthIsReadInFull) {
    Open();
    std::filesystem::path folder = Dir.Path();
    while (folder.string().size() < 140)
        folder /= "deeper-folder";
    std::filesystem::create_directories(folder);
    const std::string source = (folder / "x.bin").string();
    WriteBytes(source, {7, 8, 9});
    // The source is read from its full path even though the meta block keeps only 127 characters
    // of it.
    const int32_t entry = DB.AddBLOB(source, 0, 0, 0, 0, 0, 0, 0, 0, 0, {});
    TMetaInfo meta;
    uint8_t back[3] = {};
    ASSERT_TRUE(DB.RetrieveBLOB(entry, meta, back, 3));
    EXPECT_EQ(Bytes(back, back + 3), (Bytes{7, 8, 9}));
    EXPECT_EQ(meta.FilePath.str(), source.substr(0, 127));
}

TEST_F(GeoDBTest, AMissingSourceFileFailsBeforeAnythingIsWritten) {
    Open();
    AddTown("A", 1, 1);
    try {
        DB.AddBLOB(Dir.File("absent.bin"), 0, 0, 0, 0, 0, 0, 0, 0, 0, {});
        FAIL() << "no exception";
    } catch (const EInOutError &e) {
        EXPECT_NE(e.Message().find("absent.bin"), std::string::npos) << e.Message();
    }
    // Neither the data file, the highest identifier nor the entry count moved, so a failed add
    // consumes no identifier.
    EXPECT_EQ(SizeOf(FileOf(".orvgdd")), 260);
    EXPECT_EQ(ReadSystemInformation(Base()).HighestID, 1);
    EXPECT_EQ(DB.NumEntries(), 1);
}

TEST_F(GeoDBTest, RetrievingToAFileNamesItAfterTheItemInAFolder) {
    Open();
    AddBlob("Scan: \xC3\xA4 1.png", "abc");
    TMetaInfo meta;
    ASSERT_TRUE(DB.RetrieveBLOB(1, Dir.File(""), meta)); // the folder, ending in "/"
    // Each of the four characters the file name cannot hold, the colon, the two spaces and the
    // two-byte letter, becomes one underscore.
    EXPECT_EQ(ReadBytes(Dir.File("Scan____1.png")), (Bytes{'a', 'b', 'c'}));
    ASSERT_TRUE(DB.RetrieveBLOB(1, Dir.File("exact.bin"), meta));
    EXPECT_EQ(ReadBytes(Dir.File("exact.bin")), (Bytes{'a', 'b', 'c'}));

    AddBlob("", "x");
    EXPECT_EQ(MessageOf([&] { DB.RetrieveBLOB(2, "", meta); }),
              "Component \"GeoDB1\": RetrieveBLOB: invalid filename.");

    // The database's own files are never the target.
    const Bytes data = ReadBytes(FileOf(".orvgdd"));
    const std::string alias = Dir.File("sub/../world.orvgdd");
    // The "sub" folder must exist for "sub/../" to resolve, so the guard is tested against an
    // alias that really names the data file.
    std::filesystem::create_directory(Dir.File("sub"));
    EXPECT_EQ(MessageOf([&] { DB.RetrieveBLOB(1, alias, meta); }),
              "Component \"GeoDB1\": RetrieveBLOB: \"" + alias +
                  "\" is a file of the database and cannot be written.");
    // The refused call left the data file byte for byte as it was.
    EXPECT_EQ(ReadBytes(FileOf(".orvgdd")), data);
    EXPECT_EQ(MessageOf([&] { DB.ExportDataDebug(FileOf(".orvgi2")); }),
              "Component \"GeoDB1\": ExportDataDebug: \"" + FileOf(".orvgi2") +
                  "\" is a file of the database and cannot be written.");
}

TEST_F(GeoDBTest, RetrievingIntoMemoryNeedsRoomForTheWholeBlob) {
    Open();
    AddBlob("b", "0123456789");
    TMetaInfo meta;
    char buffer[10] = {};
    EXPECT_EQ(MessageOf([&] { DB.RetrieveBLOB(1, meta, buffer, 9); }),
              "Component \"GeoDB1\": RetrieveBLOB: BLOB to be retrieved is larger than "
              "SizeOfBlobData.");
    // A buffer one byte short raises before anything is copied, so the buffer stays zeroed.
    EXPECT_EQ(std::string(buffer, 10), std::string(10, '\0'));
    ASSERT_TRUE(DB.RetrieveBLOB(1, meta, buffer, 10));
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
}

TEST_F(GeoDBTest, RetrievingABlobFromAnotherKindOrBeyondTheEntriesGivesFalse) {
    Open();
    AddRiver("R", {{1, 1}, {2, 2}, {3, 3}});
    AddBlob("b", "xyz");
    TMetaInfo meta = SampleMeta();
    char buffer[3] = {};
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    TProgress progress;
    progress.Attach(DB);
    // Entry 1 is a river and entry 3 lies beyond the two entries; both give false, keep the
    // caller's meta and create no output file.
    for (int32_t entry : {1, 3}) {
        SCOPED_TRACE(entry);
        progress.Values.clear();
        EXPECT_FALSE(DB.RetrieveBLOB(entry, Dir.File("out"), meta));
        EXPECT_FALSE(DB.RetrieveBLOB(entry, meta, buffer, 3));
        EXPECT_FALSE(DB.RetrieveBLOB(entry, meta, stream));
        EXPECT_EQ(meta, SampleMeta());
        EXPECT_FALSE(std::filesystem::exists(Dir.File("out")));
        EXPECT_EQ(progress.Values, (std::vector<int>{0, 100, 0, 0})); // none from the file form
    }
    // The stream took the river's point count as its size, and was not touched for entry 3.
    EXPECT_EQ(stream.Size(), 3);

    // Numbers below 1 read entry 1.
    DB.DeleteData(1);
    ASSERT_TRUE(DB.RetrieveBLOB(0, meta, buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "xyz");
    EXPECT_FALSE(DB.GetMetaInfo(0, meta));
}

TEST_F(GeoDBTest, ReplacingABlobKeepsItsIdentityAndAppends) {
    Open();
    AddBlob("a", "first");
    AddTown("T", 1, 1);
    const int64_t before = SizeOf(FileOf(".orvgdd"));
    TMetaInfo meta = SampleMeta();
    DB.ReplaceBLOB(1, "b", 0, 0, 0, 0, 0, 0, 0, 0, 0, meta, "second!", 7);
    // The replacement is appended as a new meta block plus data, so its offset is the old file
    // size.
    EXPECT_EQ(SizeOf(FileOf(".orvgdd")), before + 1024 + 7);
    EXPECT_EQ(DB.Data(1).ItemId, 1);
    EXPECT_EQ(DB.Data(1).BlobOffset, before);
    char back[7];
    ASSERT_TRUE(DB.RetrieveBLOB(1, meta, back, 7));
    EXPECT_EQ(std::string(back, 7), "second!");

    const std::string source = Dir.File("third.txt");
    WriteBytes(source, {'3'});
    DB.ReplaceBLOB(1, source, 0, 0, 0, 0, 0, 0, 0, 0, 0, {});
    // Replacing from a file takes the item name from the file.
    EXPECT_EQ(DB.Data(1).Name.str(), "third.txt");
    EXPECT_EQ(DB.Data(1).Size(), 1);
}

TEST_F(GeoDBTest, MetaInformationIsReadAndRewrittenInPlace) {
    Open();
    AddTown("T", 1, 1);
    AddBlob("b", "data");
    TMetaInfo meta;
    // Both calls refuse entry 1, a town, and entry 3 lies beyond the two entries.
    EXPECT_FALSE(DB.GetMetaInfo(1, meta));
    EXPECT_FALSE(DB.UpdateMetaInfo(1, meta));
    EXPECT_FALSE(DB.GetMetaInfo(3, meta));
    const int64_t size = SizeOf(FileOf(".orvgdd"));
    ASSERT_TRUE(DB.UpdateMetaInfo(2, SampleMeta()));
    // Rewriting meta information in place leaves the file size unchanged.
    EXPECT_EQ(SizeOf(FileOf(".orvgdd")), size);
    // A second database opened on the same files sees the update, so it reached the disk.
    TGeoDB reread(nullptr);
    reread.SetDBName(Base());
    ASSERT_TRUE(reread.GetMetaInfo(2, meta));
    EXPECT_EQ(meta, SampleMeta());
    char back[4];
    ASSERT_TRUE(reread.RetrieveBLOB(2, meta, back, 4));
    EXPECT_EQ(std::string(back, 4), "data");
    // With no database name set, the lookup gives false.
    DB.SetDBName("");
    EXPECT_FALSE(DB.GetMetaInfo(2, meta));
}
