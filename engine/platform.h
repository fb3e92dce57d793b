// What the game expects of the platform: clock, randomness, sound, the key-value store,
// native extensions, connectivity and the application itself. The SDL platform and the
// headless platform each provide all of them; the game sees only these interfaces.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/handler.h"

namespace zoo {

// Two clocks: the wall clock (milliseconds since 1970, may jump when the user sets it) and a
// steady clock that only moves forward and drives frames and timers.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double wallMs() const = 0;
  virtual double steadyMs() const = 0;
};

// Uniform reals in [0, 1).
class Random {
 public:
  virtual ~Random() = default;
  virtual double next() = 0;
};

class Sound {
 public:
  virtual ~Sound() = default;
  // Plays an embedded effect once; each call is a new, overlapping playback.
  virtual void playEffect(std::string_view name) = 0;
  // Streams a music file from startMs, loops times in a row; returns a channel id (0: none).
  virtual int playMusic(std::string_view file, double startMs, int loops) = 0;
  virtual void stopMusic(int channel) = 0;
  // One global volume for everything the app plays, 0..1.
  virtual void setVolume(double v) = 0;
  virtual double volume() const = 0;
  // The device's ambient playback mode (mixes with other apps, honours the silent switch).
  virtual void setAmbientMode() = 0;
};

using StoreValue = std::variant<bool, std::int64_t, double>;

// A persistent key-value record with an explicit write-out.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual std::optional<StoreValue> get(std::string_view key) const = 0;
  virtual void set(std::string_view key, StoreValue value) = 0;
  // Stores the whole record. False when storage failed (the record stays in memory).
  virtual bool flush() = 0;
  virtual std::vector<std::string> keys() const = 0;
};

class StoreProvider {
 public:
  virtual ~StoreProvider() = default;
  // The one shared record of this name for the whole run.
  virtual KeyValueStore& open(std::string_view name) = 0;
};

struct StatusEvent {
  std::string code;
  std::string level;
};

// A native extension's context: named calls with text arguments, and status events.
class ExtensionContext : public HandlerOwner {
 public:
  Signal<const StatusEvent&> status;
  virtual std::string call(std::string_view function, const std::vector<std::string>& args) = 0;
};

class ExtensionHost {
 public:
  virtual ~ExtensionHost() = default;
  // nullptr when the extension is not there.
  virtual std::unique_ptr<ExtensionContext> createContext(std::string_view extensionId) = 0;
};

// Probes a web address; reports reachable (true) or not at least once after start().
class ConnectivityMonitor : public HandlerOwner {
 public:
  Signal<bool> status;
  virtual void start() = 0;
  virtual void stopMonitor() = 0;
};

class ConnectivityFactory {
 public:
  virtual ~ConnectivityFactory() = default;
  virtual std::unique_ptr<ConnectivityMonitor> create(std::string_view url) = 0;
};

// The application: its identifier and leaving.
class AppControl {
 public:
  virtual ~AppControl() = default;
  virtual std::string applicationId() const = 0;
  // Leaves the application (after the platform delivered its deactivate notification).
  virtual void exitApp() = 0;
  // The language the player asked this run for (the command line's "en" or "zh"; empty: none).
  virtual std::string requestedLanguage() const { return {}; }
  // The system's language as the platform knows it: a locale name ("en_US.UTF-8") on the
  // desktop, the browser's tag ("en-GB") on the page; empty: unknown.
  virtual std::string systemLanguage() const { return {}; }
  // The application's title where the system shows one (the window's title bar).
  virtual void setTitle(const std::string& /*title*/) {}
};

}  // namespace zoo
