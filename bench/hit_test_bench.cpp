// Cost of finding the button under the pointer on the remote: 50 spots (39 rectangles, 10 polygons and
// 1 ellipse) over a 185 x 655 picture, with the pointer swept across every pixel of the control.
#include "core/picture/hot_spots.h"
#include "core/picture/image_mapping.h"
#include "support/remote_button_table.h"

#include <benchmark/benchmark.h>

namespace {

using zappit::HotSpots;
using zappit::ImageMapping;

constexpr int PictureWidth = 185, PictureHeight = 655;

// Every pixel row by row, as a pointer dragged back and forth over the picture would pass them.
void BM_SweepPicture(benchmark::State& state) {
    HotSpots spots;
    zappit::testing::AddRemoteSpots(spots);
    qsizetype hits = 0;
    for (auto _ : state) {
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x)
                hits += spots.indexAt(QPoint(x, y)) >= 0;
        benchmark::DoNotOptimize(hits);
    }
    const double moves = double(PictureWidth) * PictureHeight;
    state.SetItemsProcessed(state.iterations() * int64_t(moves));
    state.counters["per_move"] = benchmark::Counter(moves, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_SweepPicture)->Unit(benchmark::kMillisecond);

// The same sweep in control coordinates, as the control does it: map the 186 x 656 control point to the
// picture, then find the spot.
void BM_SweepControl(benchmark::State& state) {
    HotSpots spots;
    zappit::testing::AddRemoteSpots(spots);
    const ImageMapping mapping = ImageMapping::make({PictureWidth, PictureHeight}, {186, 656}, true, true);
    qsizetype hits = 0;
    for (auto _ : state) {
        for (int y = 0; y < 656; ++y)
            for (int x = 0; x < 186; ++x)
                hits += spots.indexAt(mapping.controlToImage(QPoint(x, y))) >= 0;
        benchmark::DoNotOptimize(hits);
    }
    const double moves = 186.0 * 656;
    state.SetItemsProcessed(state.iterations() * int64_t(moves));
    state.counters["per_move"] = benchmark::Counter(moves, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_SweepControl)->Unit(benchmark::kMillisecond);

// The worst single point: below every button, so all 50 spots are tested and miss.
void BM_MissEverySpot(benchmark::State& state) {
    HotSpots spots;
    zappit::testing::AddRemoteSpots(spots);
    for (auto _ : state)
        benchmark::DoNotOptimize(spots.indexAt(QPoint(92, 640)));
}
BENCHMARK(BM_MissEverySpot);

} // namespace

BENCHMARK_MAIN();
