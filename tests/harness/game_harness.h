// Drives the real game on the headless platform: boot the app root, advance frames and
// seconds, tap, send the app away and back, and read the screens and the record.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/app_root.h"
#include "build_settings.h"
#include "game/game_screen.h"
#include "platform/headless/headless_world.h"
#include "save/save_record.h"

namespace zoo::testing {

// 14 November 2023, 22:13:20 UTC: a whole second.
inline constexpr double kStartMs = 1'700'000'000'000.0;

class GameHarness : public HeadlessWorld {
 public:
  explicit GameHarness(double wallStartMs = kStartMs) : HeadlessWorld(settings::kAppId, wallStartMs) {}

  AppRoot* root = nullptr;

  SaveRecord save() { return SaveRecord(record()); }
  // Puts the app root on the stage: its first state runs, then "init".
  AppRoot& start() {
    root = &stage.root().add(std::make_unique<AppRoot>(rt));
    return *root;
  }
  // Starts the app and plays the boot screen until it routes.
  AppRoot& boot() {
    start();
    frames(16);
    return *root;
  }
  // A saved game that has seen the opening, then booted into the game screen.
  GameScreen& bootIntoGame() {
    if (!record().get("ft")) save().writeBool("ft", true);
    boot();
    EXPECT_EQ(root->currentLabel(), "game");
    return *game();
  }
  GameScreen* game() const { return root ? dynamic_cast<GameScreen*>(root->screen()) : nullptr; }
  std::string rootState() const { return root ? root->currentLabel() : std::string(); }
  std::int64_t nowSeconds() const { return static_cast<std::int64_t>(clock.wallMs() / 1000); }
};

}  // namespace zoo::testing
