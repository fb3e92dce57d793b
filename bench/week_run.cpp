// A whole game without a window: seven game days through the real game loop (the headless
// world's frame step, the game's one-second tick, its per-frame rules, the animals) at a
// reduced frame rate, timed on the wall clock.
//
// Usage: zoo_week [--frame-rate N] [--zoo new|full]
//   new   a new game (the record says only that the story was seen): it runs until the
//         seven days are over and the game-over screen shows
//   full  all fifteen areas at tier 5 with no deadline, for exactly seven days: every
//         frame is as heavy as the game gets
// Prints one line: week zoo=... frame_rate=... frames=... game_days=... wall_s=... root=...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/full_zoo.h"

using namespace zoo;

int main(int argc, char** argv) {
  int frameRate = 2;
  std::string kind = "new";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frame-rate") && i + 1 < argc) {
      frameRate = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--zoo") && i + 1 < argc) {
      kind = argv[++i];
    } else {
      std::fprintf(stderr, "usage: zoo_week [--frame-rate N] [--zoo new|full]\n");
      return 2;
    }
  }
  if (frameRate <= 0 || (kind != "new" && kind != "full")) {
    std::fprintf(stderr, "zoo_week: bad frame rate or zoo\n");
    return 2;
  }

  const auto t0 = std::chrono::steady_clock::now();
  HeadlessWorld world(settings::kAppId, 1'700'000'000'000.0, nullptr, frameRate);
  const double startMs = world.clock.wallMs();
  if (kind == "full") {
    bench::writeFullZoo(world.record(), startMs, /*noDeadline=*/true);
  } else {
    SaveRecord so(world.record());
    so.writeBool("ft", true);
    so.flush();
  }
  AppRoot& root = world.stage.root().add(std::make_unique<AppRoot>(world.rt));

  const double weekMs = static_cast<double>(GameScreen::kDeadlineSeconds) * 1000.0;
  const long long maxFrames = static_cast<long long>(weekMs / 1000.0 * frameRate) + 10LL * frameRate + 16;
  long long frames = 0;
  bool sawGame = false;
  while (frames < maxFrames) {
    world.frames(1);
    ++frames;
    const int s = root.currentState();
    if (s == AppRoot::kGame) sawGame = true;
    if (kind == "new" && (s == AppRoot::kGameOver || s == AppRoot::kEnding)) break;
    if (kind == "full" && world.clock.wallMs() - startMs >= weekMs) break;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  static const char* const kNames[] = {"?", "first", "init", "opening", "game", "help", "ending", "gameover"};
  const int s = root.currentState();
  const char* state = s >= 1 && s <= 7 ? kNames[s] : "?";
  std::printf("week zoo=%s frame_rate=%d frames=%lld game_days=%.3f wall_s=%.2f root=%s\n", kind.c_str(), frameRate,
              frames, (world.clock.wallMs() - startMs) / 86'400'000.0, wall, state);
  const bool ended = kind == "full" ? s == AppRoot::kGame : (s == AppRoot::kGameOver || s == AppRoot::kEnding);
  return sawGame && ended ? 0 : 1;
}
