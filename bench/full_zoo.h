// The heaviest game the record allows, for the benchmarks: all fifteen areas open at tier 5
// with every animal live, a large coin total (the read-outs are long numbers) and no deadline,
// booted into the game screen on a headless world.
#pragma once

#include <cstdint>
#include <memory>

#include "app/app_root.h"
#include "build_settings.h"
#include "game/game_screen.h"
#include "platform/headless/headless_world.h"
#include "save/save_keys.h"
#include "save/save_record.h"

namespace zoo::bench {

// Writes the full zoo into a record: the game starts on its home page.
inline void writeFullZoo(KeyValueStore& record, double wallMs, bool noDeadline = true) {
  SaveRecord so(record);
  so.writeBool("ft", true);
  so.writeInt("oldtime", static_cast<std::int64_t>(wallMs / 1000));
  so.writeInt("tim4", static_cast<std::int64_t>(wallMs / 1000));
  so.writeReal("gest", 1e9);
  so.writeReal("coin", 1e12);
  so.writeBool("cflag", noDeadline);  // true: the run can go on for ever
  for (int n = 1; n <= kAreaCount; ++n) {
    so.writeInt(areaLevelKey(n), 201);
    so.writeInt(areaTierKey(n), kMaxTier);
  }
  so.flush();
}

struct FullZoo {
  HeadlessWorld world;
  AppRoot* root = nullptr;
  GameScreen* game = nullptr;

  explicit FullZoo(int frameRate = settings::kFrameRate)
      : world(settings::kAppId, 1'700'000'000'000.0, nullptr, frameRate) {
    writeFullZoo(world.record(), world.clock.wallMs());
    root = &world.stage.root().add(std::make_unique<AppRoot>(world.rt));
    world.frames(16);  // the boot screen routes after 15 frames
    game = dynamic_cast<GameScreen*>(root->screen());
  }

  // Swipes to page k (1: home, 2..16: areas 1..15) and lets the carousel come to rest.
  bool goToPage(int k) {
    if (!game) return false;
    for (int guard = 0; game->p != k && guard < 32; ++guard) {
      world.stage.doSwipe(game->p < k ? -1 : +1);  // finger to the left: the next page
      world.frames(1);
    }
    for (int guard = 0; game->easing() && guard < 600; ++guard) world.frames(1);
    return game->p == k && !game->easing();
  }
};

}  // namespace zoo::bench
