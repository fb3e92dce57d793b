#include "platform/web/web_sound.h"

#include <utility>

#include "platform/web/web_export.h"

namespace zoo {

namespace {

// The one sound the page's notice goes to (the web main makes one).
LateSound*& current() {
  static LateSound* s = nullptr;
  return s;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// web_pre.js's Module.zooLate: 'waiting' until the page has written the files or given up.
// The JavaScript below keeps its own form (the formatter would split its === and !==).
// clang-format off
EM_JS(int, zoo_sounds_pending, (), {
  return Module.zooLate && Module.zooLate.state === 'waiting' ? 1 : 0;
});
// clang-format on
bool browserSoundsPending() { return zoo_sounds_pending() != 0; }
#else
bool browserSoundsPending() { return false; }
#endif

LateSound::LateSound(Sound& inner, std::function<bool()> pending) : inner_(inner), pending_(std::move(pending)) {
  current() = this;
}

LateSound::~LateSound() {
  if (current() == this) current() = nullptr;
}

void LateSound::playEffect(std::string_view name) {
  if (pending_ && pending_()) {
    ++effectsDropped_;
    return;
  }
  inner_.playEffect(name);
}

int LateSound::playMusic(std::string_view file, double startMs, int loops) {
  waiting_.reset();
  innerChannel_ = 0;
  channel_ = 0;
  if (pending_ && pending_()) {
    waiting_ = Request{std::string(file), startMs, loops};
    channel_ = nextChannel_++;
    return channel_;
  }
  innerChannel_ = inner_.playMusic(file, startMs, loops);
  if (innerChannel_ == 0) return 0;
  channel_ = nextChannel_++;
  return channel_;
}

void LateSound::stopMusic(int channel) {
  if (channel == 0 || channel != channel_) return;
  waiting_.reset();
  if (innerChannel_ != 0) inner_.stopMusic(innerChannel_);
  innerChannel_ = 0;
  channel_ = 0;
}

void LateSound::lateFilesArrived() {
  if (!waiting_ || (pending_ && pending_())) return;
  const Request request = std::move(*waiting_);
  waiting_.reset();
  innerChannel_ = inner_.playMusic(request.file, request.startMs, request.loops);
  // The channel id handed out stays the game's handle on it; a music that could not start
  // leaves it stopped.
  if (innerChannel_ == 0) channel_ = 0;
}

}  // namespace zoo

extern "C" ZOO_EXPORT void zoo_web_late_files_arrived() {
  if (zoo::LateSound* s = zoo::current()) s->lateFilesArrived();
}
