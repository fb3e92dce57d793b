// Sound in the page: the SDL platform's sound, with its files arriving late. The page fetches
// the music and the sound effects only after the first frame, so that the opening does not
// wait for their download. Until they are there, an effect is not played (the SDL sound would
// otherwise note the file as missing for good), and a music the game asks for is remembered
// and starts once they arrive (lateFilesArrived), unless the game stopped it or asked for
// another meanwhile.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform.h"

namespace zoo {

// True while the page is still fetching the sound files (always false outside the browser).
bool browserSoundsPending();

class LateSound final : public Sound {
 public:
  // inner must outlive this. pending says whether the sound files are still on the way.
  explicit LateSound(Sound& inner, std::function<bool()> pending = browserSoundsPending);
  ~LateSound() override;
  LateSound(const LateSound&) = delete;
  LateSound& operator=(const LateSound&) = delete;

  void playEffect(std::string_view name) override;
  // Plays at once when the files are there; while they are on the way, returns a channel id
  // all the same and starts the music when they arrive.
  int playMusic(std::string_view file, double startMs, int loops) override;
  void stopMusic(int channel) override;
  void setVolume(double v) override { inner_.setVolume(v); }
  double volume() const override { return inner_.volume(); }
  void setAmbientMode() override { inner_.setAmbientMode(); }

  // The page has the files now (or has given up on some): a waiting music starts (or, if its
  // file never came, is given up with the inner sound's own complaint).
  void lateFilesArrived();

  // A music is waiting for its file.
  bool waiting() const { return waiting_.has_value(); }
  // Effects not played while the files were on the way.
  int effectsDropped() const { return effectsDropped_; }

 private:
  struct Request {
    std::string file;
    double startMs = 0;
    int loops = 0;
  };

  Sound& inner_;
  std::function<bool()> pending_;
  std::optional<Request> waiting_;
  int nextChannel_ = 1;
  int channel_ = 0;       // the id handed out for the music asked for last (0: none)
  int innerChannel_ = 0;  // the inner sound's id for it, once playing
  int effectsDropped_ = 0;
};

}  // namespace zoo

extern "C" {
// The page calls this once the sound files have been written to the game's files (or some failed).
void zoo_web_late_files_arrived();
}
