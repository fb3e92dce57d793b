/*
 * Wires the virtual platform together, then drives clock and stage in lockstep, one frame at a
 * time.
 */
#include "platform/headless/headless_world.h"

#include <cmath>

#include "record/memory_store.h"

namespace zoo {

// Members initialise in declaration order, so stores is filled before rt dereferences it.
HeadlessWorld::HeadlessWorld(std::string appId, double wallStartMs, std::unique_ptr<StoreProvider> s, int frameRate)
    : clock(wallStartMs),
      random(1),
      sound(clock),
      stores(s ? std::move(s) : std::make_unique<MemoryStoreProvider>()),
      app(std::move(appId)),
      stage(clock),
      rt{stage, clock, random, sound, *stores, extensions, connectivity, app},
      frameRate_(frameRate > 0 ? frameRate : 30) {}

// Empties the stage while the other members are still alive.
HeadlessWorld::~HeadlessWorld() {
  while (stage.root().numChildren() > 0) stage.root().removeChild(*stage.root().childAt(0));
  while (stage.overlay().numChildren() > 0) stage.overlay().removeChild(*stage.overlay().childAt(0));
  stage.destroyBuried();
}

void HeadlessWorld::frames(int n) {
  for (int i = 0; i < n; ++i) {
    // The clock moves first, so the step runs at the new frame's time.
    clock.advanceFrames(1, frameRate_);
    stage.step();
  }
}

// Rounds to whole frames: at 30 a second, 0.02 s runs one and 0.01 s none.
void HeadlessWorld::seconds(double s) { frames(static_cast<int>(std::lround(s * frameRate_))); }

}  // namespace zoo
