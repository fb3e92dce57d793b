// Sound in the page: the SDL platform's sound, with the music arriving late. The page fetches
// the music only after the first frame, so that the opening does not wait for its download; a
// music the game asks for while its file is still on the way is remembered, and starts when
// the file arrives (musicArrived), unless the game stopped it or asked for another meanwhile.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform.h"

namespace zoo {

// True while the page is still fetching this music file (always false outside the browser).
bool browserMusicPending(std::string_view file);

class LateMusicSound final : public Sound {
 public:
  using Pending = std::function<bool(std::string_view file)>;

  // inner must outlive this. pending says whether a file is still on the way.
  explicit LateMusicSound(Sound& inner, Pending pending = browserMusicPending);
  ~LateMusicSound() override;
  LateMusicSound(const LateMusicSound&) = delete;
  LateMusicSound& operator=(const LateMusicSound&) = delete;

  void playEffect(std::string_view name) override { inner_.playEffect(name); }
  // Plays at once when the file is there; while it is on the way, returns a channel id all
  // the same and starts the music when it arrives.
  int playMusic(std::string_view file, double startMs, int loops) override;
  void stopMusic(int channel) override;
  void setVolume(double v) override { inner_.setVolume(v); }
  double volume() const override { return inner_.volume(); }
  void setAmbientMode() override { inner_.setAmbientMode(); }

  // The page has the music now (or has given up on it): a waiting music starts (or, if the file
  // never came, is given up with the inner sound's own complaint).
  void musicArrived();

  // The music waiting for its file, if any.
  bool waiting() const { return waiting_.has_value(); }

 private:
  struct Request {
    std::string file;
    double startMs = 0;
    int loops = 0;
  };

  Sound& inner_;
  Pending pending_;
  std::optional<Request> waiting_;
  int nextChannel_ = 1;
  int channel_ = 0;       // the id handed out for the music asked for last (0: none)
  int innerChannel_ = 0;  // the inner sound's id for it, once playing
};

}  // namespace zoo

extern "C" {
// The page calls this once the music has been written to the game's files (or has failed).
void zoo_web_music_arrived();
}
