// Track-path queries as karts and missiles make them every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/spline/Spline.h"

namespace {

// A wavy closed loop of about 1.6 km through `knots` control points.
wk::Spline Track(int knots) {
    // The angle stops one step short of a full turn, so the last knot does not repeat the first:
    // with 40 knots it ends at 351 degrees. The radius swings between 210 and 290.
    std::vector<wk::Vec3> p;
    for (int i = 0; i < knots; ++i) {
        float a = 2 * wk::kPi * static_cast<float>(i) / static_cast<float>(knots);
        float r = 250 + 40 * std::sin(5 * a);
        p.push_back({r * std::cos(a), 8 * std::sin(3 * a), r * std::sin(a)});
    }
    return wk::Spline(p);
}

std::vector<wk::Vec3> Queries(const wk::Spline& s, int count) {
    std::vector<wk::Vec3> q;
    for (int i = 0; i < count; ++i) {
        // Each step adds 0.618 to the alpha, so consecutive queries lie far apart instead of
        // walking along the track.
        float a = static_cast<float>(i) * 0.6180339f;
        wk::Vec3 p = s.PointAt(a);
        // Moves the query up by 1 and by up to 6 in x and z, so that it lies off the curve.
        q.push_back(p + wk::Vec3{std::sin(a * 7) * 6, 1, std::cos(a * 5) * 6});
    }
    return q;
}

// 10 000 nearest-point queries with 10 iterations each, per benchmark iteration.
void BM_NearestPoint10k(benchmark::State& state) {
    wk::Spline s = Track(static_cast<int>(state.range(0)));
    // Built outside the timed loop, so that only the searches are measured.
    auto q = Queries(s, 10000);
    for (auto _ : state) {
        float sum = 0;
        for (const auto& p : q) sum += s.NearestPoint(p, 10).alpha;
        // Keeps the compiler from dropping the queries as unused work.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_NearestPoint10k)->Arg(40)->Arg(120)->Unit(benchmark::kMillisecond);

void BM_PointAt10k(benchmark::State& state) {
    wk::Spline s = Track(120);
    for (auto _ : state) {
        wk::Vec3 sum;
        // Alphas run from 0 to 0.9999 in even steps.
        for (int i = 0; i < 10000; ++i) sum += s.PointAt(static_cast<float>(i) * 0.0001f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PointAt10k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
