// Helpers shared by the database tests: a fresh database in a temporary folder, file bytes, hex
// fixtures, a progress recorder and a check of the five indexes against the summary records.
#pragma once

#include "geodb/GdbFileIO.h"
#include "geodb/Orv_geodb.h"

#include "TempDir.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace orvtest {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadBytes(const std::string &FileName) {
    std::ifstream in(FileName, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string &FileName, const Bytes &Data) {
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(Data.data()),
              static_cast<std::streamsize>(Data.size()));
}

inline int64_t SizeOf(const std::string &FileName) {
    return static_cast<int64_t>(std::filesystem::file_size(FileName));
}

// The bytes of a hex dump under tests/data/geodb: pairs of hex digits, "#" starts a comment.
inline Bytes HexFixture(const std::string &Name) {
    std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/geodb/" + Name);
    EXPECT_TRUE(in.good()) << "missing fixture " << Name;
    Bytes bytes;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        while (words >> word)
            bytes.push_back(static_cast<uint8_t>(std::stoi(word, nullptr, 16)));
    }
    return bytes;
}

inline const std::vector<std::string> &SevenExtensions() {
    static const std::vector<std::string> extensions = {".orvgds", ".orvgdd", ".orvgi0", ".orvgi1",
                                                        ".orvgi2", ".orvgi3", ".orvgi4"};
    return extensions;
}

// Writes the golden database (four entries: BLOB "Note", river "Donau", lake "Südsee", town
// "Graz") under Base.
inline void WriteGoldenDatabase(const std::string &Base) {
    for (const std::string &ext : SevenExtensions())
        WriteBytes(Base + ext, HexFixture("golden" + ext + ".hex"));
}

inline int32_t Int32At(const Bytes &Data, size_t Offset) {
    return static_cast<int32_t>(Data[Offset] | Data[Offset + 1] << 8 | Data[Offset + 2] << 16 |
                                static_cast<uint32_t>(Data[Offset + 3]) << 24);
}

inline void PutInt32At(Bytes &Data, size_t Offset, int32_t Value) {
    for (int i = 0; i < 4; ++i)
        Data[Offset + static_cast<size_t>(i)] =
            static_cast<uint8_t>(static_cast<uint32_t>(Value) >> (8 * i));
}

// The message of the exception Run raises, or "no exception".
template <typename Fn> std::string MessageOf(Fn &&Run) {
    try {
        Run();
    } catch (const orv::Exception &e) {
        return e.Message();
    }
    return "no exception";
}

// Records the progress events of a database.
struct TProgress {
    std::vector<int> Values;
    void Attach(orv::TGeoDB &DB) {
        DB.OnPercentDone = [this](orv::TObject *, int Percent) { Values.push_back(Percent); };
    }
};

// Removes the file hook when the test ends, whatever happens.
struct TFileHookGuard {
    explicit TFileHookGuard(orv::TGdbFileHook Hook) { orv::SetGdbFileHook(std::move(Hook)); }
    ~TFileHookGuard() { orv::SetGdbFileHook(nullptr); }
    TFileHookGuard(const TFileHookGuard &) = delete;
    TFileHookGuard &operator=(const TFileHookGuard &) = delete;
};

// Each index holds every entry once, with its record's key, in ascending order.
inline void ExpectIndexesConsistent(const orv::TGeoDB &DB) {
    const int32_t n = DB.NumEntries();
    std::vector<int> seen(static_cast<size_t>(n) * 5, 0);
    for (int32_t i = 1; i <= n; ++i) {
        const orv::TIxItemIDRec id = DB.IxItemID(i);
        ASSERT_TRUE(id.index >= 1 && id.index <= n) << "identifier index slot " << i;
        EXPECT_EQ(id.ItemID, DB.Data(id.index).ItemId);
        if (i > 1) {
            EXPECT_LE(DB.IxItemID(i - 1).ItemID, id.ItemID);
        }
        ++seen[static_cast<size_t>(id.index - 1)];
        const orv::TIxLLRec edges[4] = {DB.IxLatLow(i), DB.IxLatHigh(i), DB.IxLongLow(i),
                                        DB.IxLongHigh(i)};
        for (int k = 0; k < 4; ++k) {
            const orv::TIxLLRec &rec = edges[k];
            ASSERT_TRUE(rec.index >= 1 && rec.index <= n) << "index " << k + 1 << " slot " << i;
            const orv::TgdbData data = DB.Data(rec.index);
            const float key[4] = {data.LatLow, data.LatHigh, data.LongLow, data.LongHigh};
            EXPECT_EQ(rec.LLValue, key[k]) << "index " << k + 1 << " slot " << i;
            ++seen[static_cast<size_t>(n) * static_cast<size_t>(k + 1) +
                   static_cast<size_t>(rec.index - 1)];
        }
        if (i > 1) {
            EXPECT_LE(DB.IxLatLow(i - 1).LLValue, DB.IxLatLow(i).LLValue);
            EXPECT_LE(DB.IxLatHigh(i - 1).LLValue, DB.IxLatHigh(i).LLValue);
            EXPECT_LE(DB.IxLongLow(i - 1).LLValue, DB.IxLongLow(i).LLValue);
            EXPECT_LE(DB.IxLongHigh(i - 1).LLValue, DB.IxLongHigh(i).LLValue);
        }
    }
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], 1) << "index " << i / static_cast<size_t>(n) << " entry "
                              << i % static_cast<size_t>(n) + 1;
}

// A database component named "GeoDB1" and a fresh folder; the database "world" in it.
class GeoDBTest : public ::testing::Test {
protected:
    GeoDBTest() { DB.SetName("GeoDB1"); }

    std::string Base() const { return Dir.File("world"); }
    std::string FileOf(const std::string &Ext) const { return Base() + Ext; }
    void Open() { DB.SetDBName(Base()); }

    int32_t AddTown(const std::string &Name, float Lat, float Lon, uint8_t Class = 0) {
        return DB.AddTown(Name, 45000.0, 0, {Lat, Lon}, 0, Class, 0);
    }
    int32_t AddRiver(const std::string &Name, const orv::TgdbPolygon &Points) {
        return DB.AddRiver(Name, Points, 45000.0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    int32_t AddBlob(const std::string &Name, const std::string &Data,
                    const orv::TMetaInfo &Meta = {}) {
        return DB.AddBLOB(Name, 45000.0, 0, 0, 0, 0, 0, 0, 0, 0, Meta, Data.data(),
                          static_cast<int32_t>(Data.size()));
    }

    TTempDir Dir;
    orv::TGeoDB DB{nullptr};
};

} // namespace orvtest
