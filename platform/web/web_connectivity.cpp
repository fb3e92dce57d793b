#include "platform/web/web_connectivity.h"

#include <utility>

#include "engine/timer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace zoo {

#ifdef __EMSCRIPTEN__
// web_pre.js's Module.zooReach: the last probe of the game's own host, and what the browser
// says of the network.
// The JavaScript below keeps its own form (the formatter would split its === and !==).
// clang-format off
EM_JS(int, zoo_browser_online, (), {
  if (Module.zooReach) return Module.zooReach.report();
  return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0;
});
// clang-format on
bool browserOnline() { return zoo_browser_online() != 0; }
#else
bool browserOnline() { return true; }
#endif

namespace {

class WebMonitor final : public ConnectivityMonitor {
 public:
  WebMonitor(Stage& stage, double periodMs, std::shared_ptr<int> last)
      : stage_(stage), timer_(stage, periodMs), last_(std::move(last)) {
    timer_.tick.attach(*this, "report", [this] { report(); });
  }
  ~WebMonitor() override { endLife(); }

  void start() override {
    if (timer_.running()) return;
    // The first report comes at the next step, as a probe's answer would.
    stage_.post([this, life = lifeToken()] {
      if (!life.expired() && timer_.running()) report();
    });
    timer_.start();
  }

  void stopMonitor() override { timer_.stop(); }

 private:
  void report() {
    const bool online = browserOnline();
    *last_ = online ? 1 : 0;
    status.emit(online);
  }

  Stage& stage_;
  Timer timer_;
  std::shared_ptr<int> last_;
};

}  // namespace

WebConnectivity::WebConnectivity(Stage& stage, double periodMs) : stage_(stage), periodMs_(periodMs) {}

std::unique_ptr<ConnectivityMonitor> WebConnectivity::create(std::string_view) {
  return std::make_unique<WebMonitor>(stage_, periodMs_, last_);
}

}  // namespace zoo
