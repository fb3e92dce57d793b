// Everything a game object may reach of the platform, passed in at construction.
#pragma once

#include "engine/platform.h"
#include "engine/stage.h"

namespace zoo {

struct Runtime {
  Stage& stage;
  const Clock& clock;
  Random& random;
  Sound& sound;
  StoreProvider& stores;
  ExtensionHost& extensions;
  ConnectivityFactory& connectivity;
  AppControl& app;
};

}  // namespace zoo
