// The headless platform: the same interfaces as the window, for tests, tools and the
// command-line driver. Time is virtual, randomness seeded, sound recorded, the services
// scripted, and nothing leaves the process.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform.h"

namespace zoo {

class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double wallStartMs = 1'700'000'000'000.0) : wall_(wallStartMs) {}
  double wallMs() const override { return wall_ + framesMs(); }
  double steadyMs() const override { return steady_ + framesMs(); }
  // Time passing: both clocks move.
  void advance(double ms) {
    settle();
    wall_ += ms;
    steady_ += ms;
  }
  // Frames passing at a frame rate. Counted exactly, so 30 frames at 30 per second are one
  // second to the millisecond, however many there are.
  void advanceFrames(long long n, int frameRate) {
    if (frameRate != rate_) {
      settle();
      rate_ = frameRate;
    }
    frames_ += n;
  }
  // The user setting the wall clock: only the wall clock moves.
  void setWall(double ms) {
    settle();
    wall_ = ms;
  }
  void shiftWall(double ms) {
    settle();
    wall_ += ms;
  }

 private:
  double framesMs() const { return rate_ > 0 ? static_cast<double>(frames_) * 1000.0 / rate_ : 0; }
  void settle() {
    const double f = framesMs();
    wall_ += f;
    steady_ += f;
    frames_ = 0;
  }
  double wall_;
  double steady_ = 0;
  long long frames_ = 0;
  int rate_ = 0;
};

class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed = 1) : gen_(seed) {}
  double next() override;
  void reseed(std::uint64_t seed) { gen_.seed(seed); }

 private:
  std::mt19937_64 gen_;
};

// Remembers what was played; music plays for a known length per loop on the steady clock.
class RecordingSound : public Sound {
 public:
  explicit RecordingSound(const Clock& clock, double musicLengthMs = 30'000)
      : clock_(clock), musicLength_(musicLengthMs) {}

  struct Effect {
    std::string name;
    double volume;
    double atMs;
  };
  struct Music {
    std::string file;
    int loops;
    double startedAt;
    double stoppedAt = -1;  // -1: not stopped
    int channel;
  };

  void playEffect(std::string_view name) override;
  int playMusic(std::string_view file, double startMs, int loops) override;
  void stopMusic(int channel) override;
  void setVolume(double v) override { volume_ = v; }
  double volume() const override { return volume_; }
  void setAmbientMode() override { ambient_ = true; }

  bool ambient() const { return ambient_; }
  const std::vector<Effect>& effects() const { return effects_; }
  const std::vector<Music>& music() const { return music_; }
  int effectCount(std::string_view name) const;
  // True while some music channel is sounding at the clock's current time.
  bool musicPlaying() const;

 private:
  const Clock& clock_;
  double musicLength_;
  double volume_ = 1.0;
  bool ambient_ = false;
  int nextChannel_ = 1;
  std::vector<Effect> effects_;
  std::vector<Music> music_;
};

// Extension contexts that record every call and raise statuses on demand.
class ScriptedExtensionHost : public ExtensionHost {
 public:
  struct Call {
    std::string extension;
    std::string function;
    std::vector<std::string> args;
  };
  class Context;

  std::unique_ptr<ExtensionContext> createContext(std::string_view extensionId) override;

  // Extensions that cannot be created (createContext gives nullptr).
  std::vector<std::string> missing;
  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> callsTo(std::string_view function) const;
  // Raises a status event on every live context of the extension; false if there is none.
  bool raise(std::string_view extensionId, std::string_view code, std::string_view level = "");
  // Answers given to a function (default: "").
  std::map<std::string, std::string> answers;

 private:
  friend class Context;
  std::vector<Call> calls_;
  std::vector<std::pair<std::string, Context*>> live_;
};

// Connectivity monitors whose reports the test or the script makes.
class ScriptedConnectivity : public ConnectivityFactory {
 public:
  class Monitor;
  std::unique_ptr<ConnectivityMonitor> create(std::string_view url) override;
  // Reports to every started monitor.
  void report(bool reachable);
  // Report this as soon as a monitor starts (unset: report nothing by itself).
  std::optional<bool> autoReport;
  std::vector<std::string> urls;

 private:
  friend class Monitor;
  std::vector<Monitor*> live_;
};

class HeadlessApp : public AppControl {
 public:
  explicit HeadlessApp(std::string id) : id_(std::move(id)) {}
  std::string applicationId() const override { return id_; }
  void exitApp() override {
    exited_ = true;
    if (onExit) onExit();
  }
  bool exited() const { return exited_; }
  std::string requestedLanguage() const override { return requestedLang; }
  std::string systemLanguage() const override { return systemLang; }
  void setTitle(const std::string& t) override { title = t; }
  std::function<void()> onExit;
  // What the headless world tells the game of languages (nothing unless a test or --lang says).
  std::string requestedLang;
  std::string systemLang;
  std::string title;  // the last title the game set

 private:
  std::string id_;
  bool exited_ = false;
};

}  // namespace zoo
