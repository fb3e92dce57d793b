// A whole headless platform in one object: virtual clock, seeded random, recorded sound,
// scripted services, a store, the stage and the Runtime the game is built on. Tests, tools
// and the command-line driver all start from here.
#pragma once

#include <memory>
#include <string>

#include "engine/runtime.h"
#include "engine/stage.h"
#include "platform/headless/headless_platform.h"

namespace zoo {

class HeadlessWorld {
 public:
  // stores: nullptr gives an in-memory store.
  explicit HeadlessWorld(std::string appId, double wallStartMs = 1'700'000'000'000.0,
                         std::unique_ptr<StoreProvider> stores = nullptr, int frameRate = 30);
  ~HeadlessWorld();

  VirtualClock clock;
  SeededRandom random;
  RecordingSound sound;
  std::unique_ptr<StoreProvider> stores;
  ScriptedExtensionHost extensions;
  ScriptedConnectivity connectivity;
  HeadlessApp app;
  Stage stage;
  Runtime rt;

  double frameMs() const { return 1000.0 / frameRate_; }
  // Advances the clocks by one frame and runs one stage step, n times.
  void frames(int n = 1);
  // Runs frames for this many seconds of virtual time.
  void seconds(double s);
  // The record of this application.
  KeyValueStore& record() { return stores->open(app.applicationId()); }

 private:
  int frameRate_;
};

}  // namespace zoo
