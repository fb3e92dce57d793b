/*
 * Records what the game asks of sound, extensions and connectivity, and answers from values set
 * beforehand. Extension contexts and started monitors keep their own address in a list of their
 * host and take it out when destroyed, so the host must outlive them; raise() and report() reach
 * them through that list. Sound is a log stamped with the steady clock, and whether music is
 * playing is worked out from that log when asked.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>

namespace zoo {

// Dropping 11 of the 64 bits leaves an integer that a double holds exactly; a full 64-bit value
// could round up and give 1.
double SeededRandom::next() {
  // 53 random bits: a uniform real in [0, 1).
  return static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0);
}

// The volume is copied into the entry, so a later setVolume() does not change it.
void RecordingSound::playEffect(std::string_view name) {
  effects_.push_back(Effect{std::string(name), volume_, clock_.steadyMs()});
}

// The start offset is ignored. Channel numbers count up from 1 and are not reused, so an old
// number cannot stop newer music.
int RecordingSound::playMusic(std::string_view file, double /*startMs*/, int loops) {
  int ch = nextChannel_++;
  music_.push_back(Music{std::string(file), loops, clock_.steadyMs(), -1, ch});
  return ch;
}

void RecordingSound::stopMusic(int channel) {
  for (auto& m : music_)
    if (m.channel == channel && m.stoppedAt < 0) m.stoppedAt = clock_.steadyMs();
}

int RecordingSound::effectCount(std::string_view name) const {
  return static_cast<int>(
      std::count_if(effects_.begin(), effects_.end(), [&](const Effect& e) { return e.name == name; }));
}

bool RecordingSound::musicPlaying() const {
  const double now = clock_.steadyMs();
  for (const auto& m : music_) {
    // A loop count below 1 counts as one. With a length of 30000, music started at 1000 with 2
    // loops ends at 61000, and at exactly 61000 it no longer plays.
    double end = m.startedAt + musicLength_ * std::max(1, m.loops);
    if (m.stoppedAt >= 0) end = std::min(end, m.stoppedAt);
    if (now >= m.startedAt && now < end) return true;
  }
  return false;
}

class ScriptedExtensionHost::Context : public ExtensionContext {
 public:
  Context(ScriptedExtensionHost& host, std::string id) : host_(host), id_(std::move(id)) {
    host_.live_.emplace_back(id_, this);
  }
  ~Context() override {
    std::erase_if(host_.live_, [this](const auto& p) { return p.second == this; });
  }
  std::string call(std::string_view function, const std::vector<std::string>& args) override {
    host_.calls_.push_back(Call{id_, std::string(function), args});
    // Looked up at each call, so answers may be changed between calls.
    auto it = host_.answers.find(std::string(function));
    return it == host_.answers.end() ? std::string() : it->second;
  }

 private:
  ScriptedExtensionHost& host_;
  std::string id_;
};

std::unique_ptr<ExtensionContext> ScriptedExtensionHost::createContext(std::string_view extensionId) {
  if (std::find(missing.begin(), missing.end(), extensionId) != missing.end()) return nullptr;
  return std::make_unique<Context>(*this, std::string(extensionId));
}

std::vector<ScriptedExtensionHost::Call> ScriptedExtensionHost::callsTo(std::string_view function) const {
  std::vector<Call> out;
  for (const auto& c : calls_)
    if (c.function == function) out.push_back(c);
  return out;
}

bool ScriptedExtensionHost::raise(std::string_view extensionId, std::string_view code, std::string_view level) {
  std::vector<Context*> targets;
  for (auto& [id, ctx] : live_)
    if (id == extensionId) targets.push_back(ctx);
  StatusEvent ev{std::string(code), std::string(level)};
  for (Context* c : targets) c->status.emit(ev);
  return !targets.empty();
}

class ScriptedConnectivity::Monitor : public ConnectivityMonitor {
 public:
  explicit Monitor(ScriptedConnectivity& f) : f_(f) {}
  ~Monitor() override { std::erase(f_.live_, this); }
  // A second start does not list the monitor twice but does repeat the automatic report. That
  // report goes out before start() returns, so listeners must be attached first.
  void start() override {
    if (std::find(f_.live_.begin(), f_.live_.end(), this) == f_.live_.end()) f_.live_.push_back(this);
    if (f_.autoReport) status.emit(*f_.autoReport);
  }
  void stopMonitor() override { std::erase(f_.live_, this); }

 private:
  ScriptedConnectivity& f_;
};

std::unique_ptr<ConnectivityMonitor> ScriptedConnectivity::create(std::string_view url) {
  urls.emplace_back(url);
  return std::make_unique<Monitor>(*this);
}

void ScriptedConnectivity::report(bool reachable) {
  // A listener may stop or destroy monitors during the report, so the loop walks a copy and checks
  // that each is still in live_ before touching it. One started meanwhile is not part of this
  // round.
  std::vector<Monitor*> targets = live_;
  for (Monitor* m : targets)
    if (std::find(live_.begin(), live_.end(), m) != live_.end()) m->status.emit(reachable);
}

}  // namespace zoo
