// How a platform and the program meet: the platform opens its window (or page, or virtual
// world) and lends the program these parts; the program builds the game on them and the
// platform runs its loop until the player leaves.
#pragma once

#include <functional>
#include <memory>

#include "engine/platform.h"
#include "engine/stage.h"

namespace zoo {

// Everything a game object may reach of the platform but the outside services, which are the
// program's to choose.
struct PlatformParts {
  Stage& stage;
  const Clock& clock;
  Random& random;
  Sound& sound;
  StoreProvider& stores;
  ConnectivityFactory& connectivity;
  AppControl& app;
};

// A game built on a platform's parts. It ends (is destroyed) before them.
class Session {
 public:
  virtual ~Session() = default;
};

using SessionFactory = std::function<std::unique_ptr<Session>(const PlatformParts&)>;

}  // namespace zoo
