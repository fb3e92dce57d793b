/*
 * Plays effects and one music through a table of SDL_mixer functions, mix_, which start() fetches
 * before it opens the device. open_ tells whether a device is open; playing, stopping and volume
 * calls test it before they use mix_, which may be null. Loaded sounds are cached until
 * closeDevice() frees them. sleep() closes a silent device and wake() reopens it, while the volume
 * is kept in volume_ and applied to the new device.
 */
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace zoo {

// SDL_mixer's functions that the sound calls. On the Linux desktop the library is loaded when
// the sound starts (after the window's first frame): it and the libraries it needs
// (FluidSynth, GLib, JACK, readline...) took 6-7 ms of every start before the first frame.
struct SdlMixer {
  int (*init)(int);
  void (*quit)();
  int (*openAudio)(int, Uint16, int, int);
  void (*closeAudio)();
  int (*allocateChannels)(int);
  int (*volume)(int, int);
  int (*volumeMusic)(int);
  Mix_Chunk* (*loadWav)(const char*);
  void (*freeChunk)(Mix_Chunk*);
  int (*playChannel)(int, Mix_Chunk*, int);
  int (*haltChannel)(int);
  int (*playing)(int);
  Mix_Music* (*loadMusic)(const char*);
  void (*freeMusic)(Mix_Music*);
  int (*fadeInMusicPos)(Mix_Music*, int, int, double);
  int (*playMusic)(Mix_Music*, int);
  int (*haltMusic)();
  int (*playingMusic)();
};

namespace {

constexpr const char* kAmbientCategory = "ambient";

// With the error_code an unreadable path counts as no file instead of throwing.
bool isFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// The field passed in gives the pointer type to cast to. A missing symbol gives false, which stops
// the chain of binds in mixer().
template <class F>
bool bind(void* library, F& into, const char* name) {
  into = reinterpret_cast<F>(SDL_LoadFunction(library, name));
  return into != nullptr;
}

// SDL_mixer, loaded once (it stays loaded for the run); nullptr when it is not there.
const SdlMixer* mixer() {
  static SdlMixer m{};
  // The lambda runs once, so a failed load is remembered too. One missing function refuses the
  // whole table: callers need to test only the table's pointer, not each function in it.
  static const SdlMixer* loaded = []() -> const SdlMixer* {
    void* lib = SDL_LoadObject(kMixerLibrary);
    const bool all = lib && bind(lib, m.init, "Mix_Init") && bind(lib, m.quit, "Mix_Quit") &&
                     bind(lib, m.openAudio, "Mix_OpenAudio") && bind(lib, m.closeAudio, "Mix_CloseAudio") &&
                     bind(lib, m.allocateChannels, "Mix_AllocateChannels") && bind(lib, m.volume, "Mix_Volume") &&
                     bind(lib, m.volumeMusic, "Mix_VolumeMusic") && bind(lib, m.loadWav, "Mix_LoadWAV") &&
                     bind(lib, m.freeChunk, "Mix_FreeChunk") && bind(lib, m.playChannel, "Mix_PlayChannel") &&
                     bind(lib, m.haltChannel, "Mix_HaltChannel") && bind(lib, m.playing, "Mix_Playing") &&
                     bind(lib, m.loadMusic, "Mix_LoadMUS") && bind(lib, m.freeMusic, "Mix_FreeMusic") &&
                     bind(lib, m.fadeInMusicPos, "Mix_FadeInMusicPos") && bind(lib, m.playMusic, "Mix_PlayMusic") &&
                     bind(lib, m.haltMusic, "Mix_HaltMusic") && bind(lib, m.playingMusic, "Mix_PlayingMusic");
    return all ? &m : nullptr;
  }();
  return loaded;
}
#else
// Linked in: the functions themselves (some are macros in older versions of SDL_mixer).
const SdlMixer* mixer() {
  static const SdlMixer m{
      [](int flags) { return Mix_Init(flags); },
      [] { Mix_Quit(); },
      [](int f, Uint16 format, int c, int chunk) { return Mix_OpenAudio(f, format, c, chunk); },
      [] { Mix_CloseAudio(); },
      [](int n) { return Mix_AllocateChannels(n); },
      [](int channel, int v) { return Mix_Volume(channel, v); },
      [](int v) { return Mix_VolumeMusic(v); },
      [](const char* file) { return Mix_LoadWAV(file); },
      [](Mix_Chunk* chunk) { Mix_FreeChunk(chunk); },
      [](int channel, Mix_Chunk* chunk, int loops) { return Mix_PlayChannel(channel, chunk, loops); },
      [](int channel) { return Mix_HaltChannel(channel); },
      [](int channel) { return Mix_Playing(channel); },
      [](const char* file) { return Mix_LoadMUS(file); },
      [](Mix_Music* music) { Mix_FreeMusic(music); },
      [](Mix_Music* music, int loops, int ms, double at) { return Mix_FadeInMusicPos(music, loops, ms, at); },
      [](Mix_Music* music, int loops) { return Mix_PlayMusic(music, loops); },
      [] { return Mix_HaltMusic(); },
      [] { return Mix_PlayingMusic(); },
  };
  return &m;
}
#endif

}  // namespace

SdlSound::SdlSound(std::string assetsDir, bool openNow) : assetsDir_(std::move(assetsDir)) {
  setAmbientMode();
  if (openNow) start();
}

void SdlSound::start() {
  if (started_) return;
  // Set before anything can fail, so a failed start is neither tried nor reported again at the
  // next sound.
  started_ = true;
  mix_ = mixer();
  if (!mix_) {
    std::fprintf(stderr, "zoo: no sound: SDL_mixer could not be loaded\n");
    return;
  }
  audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!audioStarted_) {
    std::fprintf(stderr, "zoo: no sound: %s\n", SDL_GetError());
    return;
  }
  // The result is not checked: without the MP3 decoder the device still opens and WAV effects
  // still play.
  mix_->init(MIX_INIT_MP3);
  // Mix_GetError is a macro for SDL_GetError, so it works even where SDL_mixer is loaded at run
  // time and not linked.
  if (!openDevice()) std::fprintf(stderr, "zoo: no sound: %s\n", Mix_GetError());
}

bool SdlSound::openDevice() {
  if (mix_->openAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSamples) != 0) return false;
  // Must be set before applyVolume(), which does nothing while open_ is false. The channels are
  // allocated first so that the volume reaches them all.
  open_ = true;
  mix_->allocateChannels(kEffectChannels);
  applyVolume();
  return true;
}

// Musics and effects are freed with the device (the decoders close with it) and load again
// when next played.
void SdlSound::closeDevice() {
  if (!open_) return;
  // Everything is halted before it is freed, so the mixer holds no sound whose memory is gone; -1
  // means every channel.
  mix_->haltMusic();
  mix_->haltChannel(-1);
  for (auto& [path, m] : music_) mix_->freeMusic(m);
  music_.clear();
  for (auto& [name, chunk] : effects_)
    if (chunk) mix_->freeChunk(chunk);
  effects_.clear();
  mix_->closeAudio();
  open_ = false;
  // Ids handed out earlier now match nothing. nextChannel_ is not reset, so an old id cannot stop
  // a music started after the device reopens.
  musicChannel_ = 0;
}

void SdlSound::sleep() {
  // open_ comes first because mix_ may be null without it. A sound asked for while asleep is
  // dropped: start() has already run, and only wake() reopens the device.
  if (!open_ || asleep_ || musicPlaying() || mix_->playing(-1) != 0) return;
  closeDevice();
  asleep_ = true;
}

void SdlSound::wake() {
  if (!asleep_) return;
  // Cleared before the attempt, so that the window's loop, which calls wake() on every active
  // turn, does not retry and report a failure each frame.
  asleep_ = false;
  if (!openDevice()) std::fprintf(stderr, "zoo: no sound after the pause: %s\n", Mix_GetError());
}

SdlSound::~SdlSound() {
  closeDevice();
  // audioStarted_ is set only after mix_ was found to be there, so mix_ needs no test here. The
  // device is closed before the library and the subsystem quit.
  if (audioStarted_) {
    mix_->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlSound::setAmbientMode() { SDL_SetHint(SDL_HINT_AUDIO_CATEGORY, kAmbientCategory); }

Mix_Chunk* SdlSound::effect(std::string_view name) {
  auto it = effects_.find(name);
  // A cached nullptr is returned as well, so a missing file is not looked for on disk at every
  // play.
  if (it != effects_.end()) return it->second;
  const std::string path = assetsDir_ + "/sounds/" + std::string(name) + ".wav";
  Mix_Chunk* chunk = mix_->loadWav(path.c_str());
  if (!chunk) std::fprintf(stderr, "zoo: sound %s is missing (%s)\n", path.c_str(), Mix_GetError());
  effects_.emplace(std::string(name), chunk);
  return chunk;
}

void SdlSound::playEffect(std::string_view name) {
  start();
  if (!open_) return;
  // Channel -1 takes the first free one, and 0 means no repeats.
  if (Mix_Chunk* chunk = effect(name)) mix_->playChannel(-1, chunk, 0);
}

// An absolute name is taken as it is or not at all. Others are tried in the program's folder, then
// beside the assets folder, then in it; the first regular file wins. For assets in
// "/games/zoo/assets/", the last two are "/games/zoo" and "/games/zoo/assets".
std::string SdlSound::findMusic(std::string_view file) const {
  namespace fs = std::filesystem;
  const fs::path name{std::string(file)};
  if (name.empty()) return {};
  if (name.is_absolute()) return isFile(name) ? name.string() : std::string();
  std::vector<fs::path> places;
  if (char* base = SDL_GetBasePath()) {
    places.emplace_back(base);
    SDL_free(base);
  }
  fs::path assets = fs::path(assetsDir_).lexically_normal();
  if (!assets.has_filename()) assets = assets.parent_path();  // "assets/" names the folder "assets"
  fs::path beside = assets.parent_path();
  // A bare "assets" has an empty parent, which stands for the current folder.
  places.push_back(beside.empty() ? fs::path(".") : beside);
  places.push_back(assets);
  for (const auto& place : places)
    if (isFile(place / name)) return (place / name).string();
  return {};
}

int SdlSound::playMusic(std::string_view file, double startMs, int loops) {
  start();
  if (!open_) return 0;
  const std::string path = findMusic(file);
  if (path.empty()) {
    std::fprintf(stderr, "zoo: music %.*s is missing\n", static_cast<int>(file.size()), file.data());
    return 0;
  }
  auto it = music_.find(path);
  if (it == music_.end()) {
    Mix_Music* m = mix_->loadMusic(path.c_str());
    if (!m) {
      std::fprintf(stderr, "zoo: music %s cannot be played (%s)\n", path.c_str(), Mix_GetError());
      return 0;
    }
    it = music_.emplace(path, m).first;
  }
  // SDL_mixer counts plays: 10 plays it ten times in a row, 0 and 1 once, -1 without end.
  const int plays = loops < 0 ? -1 : std::max(1, loops);
  // The mixer wants seconds: 1500 ms becomes 1.5, and a negative start becomes 0.
  const double startSeconds = std::max(0.0, startMs) / 1000.0;
  int result = mix_->fadeInMusicPos(it->second, plays, 0, startSeconds);
  if (result != 0 && startSeconds > 0) result = mix_->playMusic(it->second, plays);  // no seeking in this format
  if (result != 0) {
    std::fprintf(stderr, "zoo: music %s cannot be played (%s)\n", path.c_str(), Mix_GetError());
    return 0;
  }
  applyVolume();
  // The id is a serial number, not a mixer channel. If music 1 is replaced by music 2, a late
  // stopMusic(1) leaves the new one playing.
  musicChannel_ = nextChannel_++;
  return musicChannel_;
}

void SdlSound::stopMusic(int channel) {
  if (!open_ || channel == 0 || channel != musicChannel_) return;
  mix_->haltMusic();
  musicChannel_ = 0;
}

bool SdlSound::musicPlaying() const { return open_ && musicChannel_ != 0 && mix_->playingMusic() != 0; }

void SdlSound::setVolume(double v) {
  // NaN is caught first because clamp would pass it on and lround has no defined result for it.
  // The value is kept even with no device open, for openDevice() to apply.
  volume_ = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
  applyVolume();
}

void SdlSound::applyVolume() {
  if (!open_) return;
  // Scales 0..1 to the mixer's 0..128: 0.5 gives 64, and 0.3 gives 38.4, rounded to 38.
  const int level = static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME));
  mix_->volume(-1, level);  // all kEffectChannels channels (allocated before the first call)
  mix_->volumeMusic(level);
}

}  // namespace zoo
