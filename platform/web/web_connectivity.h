// Connectivity in the browser: a page cannot probe another site's address without its
// consent, so each monitor reports whether the game's own host answers (a probe that
// web_pre.js keeps running, past the service worker) and the browser says it is online
// (navigator.onLine), once started and again every period, on the stage's own timer.
// Offline, with the game started from the app's cache, that is "not reachable".
#pragma once

#include <memory>
#include <string_view>

#include "engine/platform.h"
#include "engine/stage.h"

namespace zoo {

// True when the game's host answered the last probe and the browser says it is online
// (always true outside the browser).
bool browserOnline();

class WebConnectivity : public ConnectivityFactory {
 public:
  static constexpr double kDefaultPeriodMs = 60'000;

  // The stage must outlive every monitor made here.
  explicit WebConnectivity(Stage& stage, double periodMs = kDefaultPeriodMs);

  // A monitor of the network; the address is not contacted.
  std::unique_ptr<ConnectivityMonitor> create(std::string_view url) override;

  // What a monitor made here reported last: 1 reachable, 0 not, -1 nothing yet.
  int lastReport() const { return *last_; }

 private:
  Stage& stage_;
  double periodMs_;
  std::shared_ptr<int> last_ = std::make_shared<int>(-1);
};

}  // namespace zoo
