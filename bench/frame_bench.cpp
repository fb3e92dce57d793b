// The cost of the game's logic: one frame of the game screen with every page and animal live
// (all fifteen areas at tier 5, texts changing every frame), and one second's tick.
#include <benchmark/benchmark.h>

#include "app/app_root.h"
#include "build_settings.h"
#include "game/game_screen.h"
#include "platform/headless/headless_world.h"
#include "save/save_keys.h"
#include "save/save_record.h"

namespace zoo {
namespace {

struct FullZoo {
  HeadlessWorld world{settings::kAppId};
  GameScreen* game = nullptr;
  FullZoo() {
    SaveRecord so(world.record());
    so.writeBool("ft", true);
    so.writeInt("oldtime", static_cast<std::int64_t>(world.clock.wallMs() / 1000));
    so.writeInt("tim4", static_cast<std::int64_t>(world.clock.wallMs() / 1000));
    so.writeReal("gest", 1e9);
    so.writeReal("coin", 1e12);
    so.writeBool("cflag", true);  // no deadline: the run can go on for ever
    for (int n = 1; n <= kAreaCount; ++n) {
      so.writeInt(areaLevelKey(n), 201);
      so.writeInt(areaTierKey(n), 5);
    }
    auto& root = world.stage.root().add(std::make_unique<AppRoot>(world.rt));
    world.frames(16);
    game = dynamic_cast<GameScreen*>(root.screen());
  }
};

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
  for (auto _ : state) {
    zoo.world.clock.advance(1000);
    zoo.world.stage.step();  // one step that fires the one-second tick
  }
}
BENCHMARK(BM_Tick);

}  // namespace
}  // namespace zoo

BENCHMARK_MAIN();
