// Connectivity on libcurl: each monitor, once started, asks its web address for its headers
// from a thread of its own, and reports reachable (any HTTP answer) or not to the game's
// thread through the stage's input queue: once at start, then again every period. libcurl
// itself is loaded by the first probe, on its thread (without it, every probe says "not
// reachable", and that is said once on stderr).
//
// With a probe program set (the window sets the game's own, run as
// `sevenday-zoo --probe-connectivity URL`), each probe runs in a process of its own, whose
// exit status is the answer: libcurl and its TLS libraries then never enter the game's
// memory (some 9 MB resident).
//
// Offline (the --offline switch, or a build with ZOO_OFFLINE), nothing is contacted: no
// monitor is made, and the game then takes the network as unreachable (its video button stays
// off).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform.h"
#include "engine/stage.h"

namespace zoo {

class CurlConnectivity : public ConnectivityFactory {
 public:
  static constexpr double kDefaultPeriodMs = 60'000;
  static constexpr long kTimeoutSeconds = 5;
  static constexpr long kConnectTimeoutSeconds = 3;
  static constexpr const char* kUserAgent = "SevenDayZoo";

  // The stage must outlive every monitor made here (a monitor's end joins its thread).
  // Offline, a monitor never probes: it reports "not reachable" at start and every period.
  explicit CurlConnectivity(Stage& stage, double periodMs = kDefaultPeriodMs, bool offline = false);

  // A monitor of url; it probes only once started.
  std::unique_ptr<ConnectivityMonitor> create(std::string_view url) override;

  // Monitors made from now on probe by running `program --probe-connectivity URL` (exit status
  // 0: reachable); "" probes on the monitor's thread.
  void setProbeProgram(std::string program) { program_ = std::move(program); }

  // One probe on the calling thread: true when the address gave any HTTP answer. Returns
  // false soon after *cancel becomes true.
  static bool probe(const std::string& url, const std::atomic<bool>* cancel = nullptr);
  // The same probe run as `program --probe-connectivity URL` in a process of its own: true
  // when it exits with status 0. Soon after *cancel becomes true (or past the probe's timeout
  // and a little more), the process is killed and the answer is false.
  static bool probeInProcess(const std::string& program, const std::string& url,
                             const std::atomic<bool>* cancel = nullptr);

 private:
  Stage& stage_;
  double periodMs_;
  bool offline_;
  std::string program_;
};

}  // namespace zoo
