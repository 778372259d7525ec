// Benchmarks of the kits' hot helpers: tag reading and the least-squares fits.
#include "kits/core/Orv_streams.h"
#include "kits/num/Orv_math2.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

void BM_ReadNextTagInStream(benchmark::State& State) {
    orv::TMemoryStream stream;
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "<landmark lat=\"47.5\" long=\"8.25\" caption=\"Town " + std::to_string(i) +
                "\"/>\r\n";
    // The 1000 tags are written once; each iteration rewinds to 0 and reads them all again.
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    static constexpr std::array<std::string_view, 2> tags = {"landmark", "end"};
    std::string attributes, content;
    for (auto _ : State) {
        stream.SetPosition(0);
        int n = 0;
        // Counts calls that return 0 and stops at the first other result.
        while (orv::ReadNextTagInStream(stream, tags, 1, attributes, content) == 0)
            ++n;
        benchmark::DoNotOptimize(n);
    }
    State.SetItemsProcessed(State.iterations() * 1000);
}
BENCHMARK(BM_ReadNextTagInStream);

void BM_ParabolFit(benchmark::State& State) {
    orv::TCurveFit fit;
    for (int i = 0; i < State.range(0); ++i)
        fit.EnterStatValue(i, 3.0 + 0.5 * i + 0.01 * i * i);
    for (auto _ : State) {
        double c0, c1, c2, q;
        // The values are entered once before the loop, so only the fit itself is timed.
        fit.CalcParabolFit(c0, c1, c2, q);
        benchmark::DoNotOptimize(c2);
    }
}
BENCHMARK(BM_ParabolFit)->Arg(10)->Arg(200);

} // namespace
