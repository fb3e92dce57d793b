// The cost of the game's logic: one frame of the game screen with every page and animal live
// (all fifteen areas at tier 5, texts changing every frame), and one second's tick.
#include <benchmark/benchmark.h>

#include "bench/full_zoo.h"

namespace zoo {
namespace {

using bench::FullZoo;

void BM_GameFrame(benchmark::State& state) {
  FullZoo zoo;
  if (!zoo.game) {
    state.SkipWithError("the game screen did not start");
    return;
  }
  for (auto _ : state) {
    zoo.world.frames(1);  // visitors grow every tick, so the read-outs change
  }
  state.SetLabel("all 15 areas at tier 5");
}
BENCHMARK(BM_GameFrame);

void BM_Tick(benchmark::State& state) {
  FullZoo zoo;
  if (!zoo.game) {
    state.SkipWithError("the game screen did not start");
    return;
  }
  for (auto _ : state) {
    zoo.world.clock.advance(1000);
    zoo.world.stage.step();  // one step that fires the one-second tick
  }
}
BENCHMARK(BM_Tick);

}  // namespace
}  // namespace zoo

BENCHMARK_MAIN();
