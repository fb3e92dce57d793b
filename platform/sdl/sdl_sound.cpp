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

namespace {

constexpr const char* kAmbientCategory = "ambient";

bool isFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

SdlSound::SdlSound(std::string assetsDir, bool openNow) : assetsDir_(std::move(assetsDir)) {
  setAmbientMode();
  if (openNow) start();
}

void SdlSound::start() {
  if (started_) return;
  started_ = true;
  audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!audioStarted_) {
    std::fprintf(stderr, "zoo: no sound: %s\n", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3);
  if (!openDevice()) std::fprintf(stderr, "zoo: no sound: %s\n", Mix_GetError());
}

bool SdlSound::openDevice() {
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSamples) != 0) return false;
  open_ = true;
  Mix_AllocateChannels(kEffectChannels);
  applyVolume();
  return true;
}

// Musics and effects are freed with the device (the decoders close with it) and load again
// when next played.
void SdlSound::closeDevice() {
  if (!open_) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (auto& [path, m] : music_) Mix_FreeMusic(m);
  music_.clear();
  for (auto& [name, chunk] : effects_)
    if (chunk) Mix_FreeChunk(chunk);
  effects_.clear();
  Mix_CloseAudio();
  open_ = false;
  musicChannel_ = 0;
}

void SdlSound::sleep() {
  if (!open_ || asleep_ || musicPlaying() || Mix_Playing(-1) != 0) return;
  closeDevice();
  asleep_ = true;
}

void SdlSound::wake() {
  if (!asleep_) return;
  asleep_ = false;
  if (!openDevice()) std::fprintf(stderr, "zoo: no sound after the pause: %s\n", Mix_GetError());
}

SdlSound::~SdlSound() {
  closeDevice();
  if (audioStarted_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlSound::setAmbientMode() { SDL_SetHint(SDL_HINT_AUDIO_CATEGORY, kAmbientCategory); }

Mix_Chunk* SdlSound::effect(std::string_view name) {
  auto it = effects_.find(name);
  if (it != effects_.end()) return it->second;
  const std::string path = assetsDir_ + "/sounds/" + std::string(name) + ".wav";
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) std::fprintf(stderr, "zoo: sound %s is missing (%s)\n", path.c_str(), Mix_GetError());
  effects_.emplace(std::string(name), chunk);
  return chunk;
}

void SdlSound::playEffect(std::string_view name) {
  start();
  if (!open_) return;
  if (Mix_Chunk* chunk = effect(name)) Mix_PlayChannel(-1, chunk, 0);
}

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
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
      std::fprintf(stderr, "zoo: music %s cannot be played (%s)\n", path.c_str(), Mix_GetError());
      return 0;
    }
    it = music_.emplace(path, m).first;
  }
  // SDL_mixer counts plays: 10 plays it ten times in a row, 0 and 1 once, -1 without end.
  const int plays = loops < 0 ? -1 : std::max(1, loops);
  const double startSeconds = std::max(0.0, startMs) / 1000.0;
  int result = Mix_FadeInMusicPos(it->second, plays, 0, startSeconds);
  if (result != 0 && startSeconds > 0) result = Mix_PlayMusic(it->second, plays);  // no seeking in this format
  if (result != 0) {
    std::fprintf(stderr, "zoo: music %s cannot be played (%s)\n", path.c_str(), Mix_GetError());
    return 0;
  }
  applyVolume();
  musicChannel_ = nextChannel_++;
  return musicChannel_;
}

void SdlSound::stopMusic(int channel) {
  if (!open_ || channel == 0 || channel != musicChannel_) return;
  Mix_HaltMusic();
  musicChannel_ = 0;
}

bool SdlSound::musicPlaying() const { return open_ && musicChannel_ != 0 && Mix_PlayingMusic() != 0; }

void SdlSound::setVolume(double v) {
  volume_ = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
  applyVolume();
}

void SdlSound::applyVolume() {
  if (!open_) return;
  const int level = static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME));
  Mix_Volume(-1, level);  // all kEffectChannels channels (allocated before the first call)
  Mix_VolumeMusic(level);
}

}  // namespace zoo
