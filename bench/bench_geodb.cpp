// Benchmarks of the geographic database: bulk import of towns with and without LazyWrite,
// opening a database of 100000 entries, identifier and bounding-box searches, and reading a
// border of 10000 points. Databases are written into a temporary folder removed at the end.
#include "geodb/Orv_geodb.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A temporary folder for the whole run.
class TBenchFolder {
public:
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer of the
    // string; without a folder no benchmark can run, hence the abort.
    TBenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvbench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        FPath = pattern;
    }
    // The error_code overload keeps remove_all from throwing while the folder is destroyed at
    // exit.
    ~TBenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    std::string File(const std::string &Name) const { return (FPath / Name).string(); }

private:
    std::filesystem::path FPath;
};

TBenchFolder &Folder() {
    // A function-local static, so the folder is created on first use and removed once when the
    // program ends.
    static TBenchFolder folder;
    return folder;
}

// Deterministic pseudo-random positions.
struct TPositions {
    uint32_t State = 12345;
    float Next(float Range) {
        // A linear congruential step that wraps modulo 2^32 through unsigned overflow. The top 24
        // bits divided by 2^24 give a value in [0, 1), which is scaled to [-Range, Range): with
        // Range 90 and a fraction of 0.75 the result is 45.
        State = State * 1664525u + 1013904223u;
        return static_cast<float>((State >> 8) / 16777216.0 * 2 * Range - Range);
    }
    orv::TSCoords Town() {
        const float lat = Next(90);
        return {lat, Next(180)};
    }
};

void AddTowns(orv::TGeoDB &DB, int64_t Count) {
    // A fresh generator per call, so every database gets the same sequence of town positions.
    TPositions positions;
    for (int64_t i = 0; i < Count; ++i)
        DB.AddTown("Town " + std::to_string(i), 45000, 0, positions.Town(), 100, 1, 0);
}

// Imports Count towns into a new database; range(0): LazyWrite, range(1): Count.
void BM_ImportTowns(benchmark::State &State) {
    const bool lazy = State.range(0) != 0;
    const int64_t count = State.range(1);
    int run = 0;
    for (auto _ : State) {
        // Creating and naming the database stay out of the timing; the run counter gives each
        // iteration a new file, so none reopens what an earlier one wrote.
        State.PauseTiming();
        orv::TGeoDB db(nullptr);
        db.SetDBName(Folder().File("import" + std::to_string(lazy) + "_" + std::to_string(count) +
                                   "_" + std::to_string(run++)));
        State.ResumeTiming();
        db.SetLazyWrite(lazy);
        AddTowns(db, count);
        // Switching LazyWrite off again still lies inside the timed part.
        db.SetLazyWrite(false);
    }
    State.SetItemsProcessed(State.iterations() * count);
}
BENCHMARK(BM_ImportTowns)
    ->Args({0, 10000})
    ->Args({1, 10000})
    ->Args({1, 100000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A database of 100000 towns and one border of 10000 points, built once.
const std::string &LargeDatabase() {
    // The lambda runs once, on the first call; the benchmarks below call this before their timed
    // loops, so building the 100000 towns is never timed.
    static const std::string base = [] {
        const std::string name = Folder().File("large");
        orv::TGeoDB db(nullptr);
        db.SetDBName(name);
        db.SetLazyWrite(true);
        AddTowns(db, 100000);
        orv::TgdbPolygon border;
        // Latitude climbs from 45 to just under 46 while longitude saws from 7.00 to 7.99 every
        // 100 points.
        for (int i = 0; i < 10000; ++i)
            border.push_back(
                {45 + static_cast<float>(i) / 10000, 7 + static_cast<float>(i % 100) / 100});
        db.AddBorder("Border", border, true, 45000, 0, 0, 0, 0, 0, 0, 0, 0);
        return name;
    }();
    return base;
}

void BM_OpenDatabase100000(benchmark::State &State) {
    const std::string &base = LargeDatabase();
    for (auto _ : State) {
        orv::TGeoDB db(nullptr);
        db.SetDBName(base);
        benchmark::DoNotOptimize(db.NumEntries());
    }
}
BENCHMARK(BM_OpenDatabase100000)->Unit(benchmark::kMillisecond);

// 10000 searches per iteration in the database of 100001 entries.
void BM_SearchForItemID(benchmark::State &State) {
    orv::TGeoDB db(nullptr);
    db.SetDBName(LargeDatabase());
    for (auto _ : State) {
        int64_t found = 0;
        for (int32_t i = 0; i < 10000; ++i)
            found += db.SearchForItemID(1 + i * 10);
        benchmark::DoNotOptimize(found);
    }
    State.SetItemsProcessed(State.iterations() * 10000);
}
BENCHMARK(BM_SearchForItemID)->Unit(benchmark::kMicrosecond);

void BM_GetClosestIx(benchmark::State &State) {
    orv::TGeoDB db(nullptr);
    db.SetDBName(LargeDatabase());
    for (auto _ : State) {
        int64_t sum = 0;
        for (int i = 0; i < 2500; ++i) {
            // 2500 steps of 0.072 degrees cover latitudes -90 to 89.928 and, doubled, longitudes
            // -180 to 179.856; four lookups per step give the 10000 items counted below.
            const double angle = -90 + i * 0.072;
            sum += db.GetClosestLatLowIx(angle) + db.GetClosestLatHighIx(angle) +
                   db.GetClosestLongLowIx(2 * angle) + db.GetClosestLongHighIx(2 * angle);
        }
        benchmark::DoNotOptimize(sum);
    }
    State.SetItemsProcessed(State.iterations() * 10000);
}
BENCHMARK(BM_GetClosestIx)->Unit(benchmark::kMicrosecond);

void BM_RetrievePolygon10000(benchmark::State &State) {
    orv::TGeoDB db(nullptr);
    db.SetDBName(LargeDatabase());
    orv::TgdbPolygon border;
    for (auto _ : State) {
        // The border was the last entry added, and NumEntries() is passed as its identifier; the
        // same vector is refilled in every iteration.
        db.RetrievePolygon(db.NumEntries(), border);
        benchmark::DoNotOptimize(border.data());
    }
    State.SetItemsProcessed(State.iterations() * 10000);
}
BENCHMARK(BM_RetrievePolygon10000)->Unit(benchmark::kMicrosecond);

} // namespace
