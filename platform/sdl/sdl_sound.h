// Sound on SDL_mixer: effects from <assetsDir>/sounds/<name>.wav, each play on a channel of its
// own so that clicks overlap; one streamed music; one global volume.
//
// When no audio device opens (none present, or SDL_AUDIODRIVER names none that works) every
// call is a silent no-op; that is said once on stderr. So is every missing sound file.
// SDL_mixer is one per process: keep one SdlSound alive at a time.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <string_view>

#include "engine/platform.h"

namespace zoo {

struct SdlMixer;

class SdlSound : public Sound {
 public:
  // The game's own sounds' rate (the music and the effects are made at 22.05 kHz): the music
  // is decoded straight into the mix, with no resampling while it plays.
  static constexpr int kFrequency = 22050;
  static constexpr int kChannels = 2;  // stereo
  static constexpr int kChunkSamples = 1024;
  static constexpr int kEffectChannels = 16;  // effects sounding at once, at most

  // Opens the audio device (openNow), or leaves that to start() or to the first sound played,
  // whichever comes first: a window opens it after its first frame, so that the first frame
  // does not wait for the audio subsystem and its device. The ambient playback category is
  // asked for before the device opens.
  explicit SdlSound(std::string assetsDir, bool openNow = true);
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // Plays sounds/<name>.wav once on a free channel (none free: the effect is dropped).
  void playEffect(std::string_view name) override;
  // Streams a music file (a name found beside the program, or beside or in the assets folder)
  // from startMs, loops plays in a row (0 or 1: once; negative: without end). Returns its
  // channel id, 0 when nothing plays. A new music replaces the one playing.
  int playMusic(std::string_view file, double startMs, int loops) override;
  // Stops the music if it is the one started under this channel id.
  void stopMusic(int channel) override;
  // The one volume for effects and music, 0..1, applied at once.
  void setVolume(double v) override;
  double volume() const override { return volume_; }
  // Asks for the ambient playback category (mixes with other apps). The hint only matters
  // before the device opens, so the constructor asks for it too; on the desktop it changes nothing.
  void setAmbientMode() override;

  // While the app sleeps (hidden, the game paused), the audio device is closed when nothing
  // sounds, so SDL's audio thread stops mixing silence; wake() opens it again. Asleep with a
  // music or an effect still sounding, nothing changes.
  void sleep();
  void wake();
  // Starts the audio subsystem and opens the device, once (later calls do nothing).
  void start();
  bool started() const { return started_; }
  bool asleep() const { return asleep_; }

  bool deviceOpen() const { return open_; }
  // True while the music started last is sounding.
  bool musicPlaying() const;
  // Where a music name is found, or "" when it is nowhere.
  std::string findMusic(std::string_view file) const;

 private:
  Mix_Chunk* effect(std::string_view name);
  void applyVolume();
  bool openDevice();
  void closeDevice();

  std::string assetsDir_;
  const SdlMixer* mix_ = nullptr;  // SDL_mixer's functions, once started
  bool started_ = false;           // start() ran (whether or not a device opened)
  bool audioStarted_ = false;
  bool open_ = false;
  bool asleep_ = false;
  double volume_ = 1.0;
  int nextChannel_ = 1;
  int musicChannel_ = 0;
  std::map<std::string, Mix_Chunk*, std::less<>> effects_;  // nullptr: missing, said once
  std::map<std::string, Mix_Music*, std::less<>> music_;    // by path found
};

}  // namespace zoo
