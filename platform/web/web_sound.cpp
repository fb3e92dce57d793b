#include "platform/web/web_sound.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define ZOO_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define ZOO_EXPORT
#endif

namespace zoo {

namespace {

// The one sound the page's notice goes to (the web main makes one).
LateMusicSound*& current() {
  static LateMusicSound* s = nullptr;
  return s;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// web_pre.js's Module.zooMusic: 'waiting' until the page has written the file or given up.
EM_JS(int, zoo_music_pending, (const char* file), {
  var m = Module.zooMusic;
  return m && m.state === 'waiting' && m.file === UTF8ToString(file) ? 1 : 0;
});
bool browserMusicPending(std::string_view file) { return zoo_music_pending(std::string(file).c_str()) != 0; }
#else
bool browserMusicPending(std::string_view) { return false; }
#endif

LateMusicSound::LateMusicSound(Sound& inner, Pending pending) : inner_(inner), pending_(std::move(pending)) {
  current() = this;
}

LateMusicSound::~LateMusicSound() {
  if (current() == this) current() = nullptr;
}

int LateMusicSound::playMusic(std::string_view file, double startMs, int loops) {
  waiting_.reset();
  innerChannel_ = 0;
  channel_ = 0;
  if (pending_ && pending_(file)) {
    waiting_ = Request{std::string(file), startMs, loops};
    channel_ = nextChannel_++;
    return channel_;
  }
  innerChannel_ = inner_.playMusic(file, startMs, loops);
  if (innerChannel_ == 0) return 0;
  channel_ = nextChannel_++;
  return channel_;
}

void LateMusicSound::stopMusic(int channel) {
  if (channel == 0 || channel != channel_) return;
  waiting_.reset();
  if (innerChannel_ != 0) inner_.stopMusic(innerChannel_);
  innerChannel_ = 0;
  channel_ = 0;
}

void LateMusicSound::musicArrived() {
  if (!waiting_ || (pending_ && pending_(waiting_->file))) return;
  const Request request = std::move(*waiting_);
  waiting_.reset();
  innerChannel_ = inner_.playMusic(request.file, request.startMs, request.loops);
  // The channel id handed out stays the game's handle on it; a music that could not start
  // leaves it stopped.
  if (innerChannel_ == 0) channel_ = 0;
}

}  // namespace zoo

extern "C" ZOO_EXPORT void zoo_web_music_arrived() {
  if (zoo::LateMusicSound* s = zoo::current()) s->musicArrived();
}
