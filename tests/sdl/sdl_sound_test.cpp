// Sound on SDL_mixer, with SDL's dummy audio device (it plays in real time into nothing) or
// with no device at all.
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zoo {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kToneSamples = 4096;  // about 93 ms
constexpr double kToneMs = 1000.0 * kToneSamples / kRate;

// A short stereo 16-bit tone as a WAV file.
void writeTone(const fs::path& path, int samples) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(samples) * 4;
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(2);
  u32(kRate);
  u32(kRate * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (int i = 0; i < samples; ++i) {
    const auto v = static_cast<std::int16_t>(8000 * std::sin(i * 0.06));
    u16(static_cast<std::uint16_t>(v));
    u16(static_cast<std::uint16_t>(v));
  }
}

// <root>/assets/sounds/ClickSE.wav and <root>/theme.wav beside the assets folder.
class SoundFiles {
 public:
  SoundFiles() {
    char pattern[] = "/tmp/zoo-sound-XXXXXX";
    root_ = mkdtemp(pattern);
    fs::create_directories(root_ / "assets/sounds");
    writeTone(root_ / "assets/sounds/ClickSE.wav", 8192);  // longer than one mixing period
    writeTone(root_ / "theme.wav", kToneSamples);
    writeTone(root_ / "assets/inside.wav", 512);
  }
  ~SoundFiles() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string assets() const { return (root_ / "assets").string(); }
  fs::path root() const { return root_; }

 private:
  fs::path root_;
};

class SdlSoundTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  SoundFiles files;
};

// The sample rate of a WAV file (its format chunk right after the header), or 0.
int wavRate(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[28] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h) || std::string(reinterpret_cast<char*>(h + 8), 7) != "WAVEfmt")
    return 0;
  return h[24] | h[25] << 8 | h[26] << 16 | h[27] << 24;
}

// The sample rate of an MP3 file's first frame (after any ID3 tag), or 0.
int mp3Rate(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  if (bytes.size() > 10 && bytes.compare(0, 3, "ID3") == 0)
    i = 10 + (static_cast<std::size_t>(b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
  for (; i + 3 < bytes.size(); ++i) {
    if (b[i] != 0xff || (b[i + 1] & 0xe0) != 0xe0) continue;
    const int version = (b[i + 1] >> 3) & 3, index = (b[i + 2] >> 2) & 3;
    if (version == 1 || index == 3) continue;
    static constexpr int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    return kRates[version][index];
  }
  return 0;
}

// The mixer runs at the rate the game's own music and effects are made at, so nothing is
// resampled while they play (remaking them at another rate must change the mixer too).
TEST(SdlSoundRate, TheMixerRunsAtTheGameSoundsOwnRate) {
  const fs::path assets = fs::path(ZOO_SOURCE_DIR) / "assets";
  EXPECT_EQ(mp3Rate(assets / "bgm5.mp3"), SdlSound::kFrequency);
  for (const char* name : {"ClickSE", "Hen", "End", "Scream"})
    EXPECT_EQ(wavRate(assets / "sounds" / (std::string(name) + ".wav")), SdlSound::kFrequency) << name;
}

TEST_F(SdlSoundTest, EffectsOverlapOnChannelsOfTheirOwn) {
  SdlSound sound(files.assets());
  ASSERT_TRUE(sound.deviceOpen());
  for (int i = 0; i < 3; ++i) sound.playEffect("ClickSE");
  EXPECT_EQ(Mix_Playing(-1), 3);
  sound.playEffect("NoSuchSound");  // said once, silent
  sound.playEffect("NoSuchSound");
  EXPECT_EQ(Mix_Playing(-1), 3);
  for (int i = 0; i < 40; ++i) sound.playEffect("ClickSE");  // more than there are channels: dropped
  EXPECT_EQ(Mix_Playing(-1), SdlSound::kEffectChannels);
}

TEST_F(SdlSoundTest, ADeferredStartOpensTheDeviceAtStartOrAtTheFirstSound) {
  {
    SdlSound sound(files.assets(), /*openNow=*/false);
    EXPECT_FALSE(sound.started());
    EXPECT_FALSE(sound.deviceOpen());
    sound.setVolume(0.5);  // remembered for when the device opens
    sound.start();
    ASSERT_TRUE(sound.deviceOpen());
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    sound.start();  // once
    EXPECT_TRUE(sound.deviceOpen());
  }
  SdlSound sound(files.assets(), /*openNow=*/false);
  sound.playEffect("ClickSE");  // a sound before start() opens the device and sounds
  ASSERT_TRUE(sound.deviceOpen());
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlSoundTest, MusicIsFoundBesideOrInTheAssetsFolder) {
  SdlSound sound(files.assets() + "/");
  EXPECT_EQ(sound.findMusic("theme.wav"), (files.root() / "theme.wav").string());
  EXPECT_EQ(sound.findMusic("inside.wav"), (files.root() / "assets/inside.wav").string());
  EXPECT_EQ(sound.findMusic("missing.mp3"), "");
  EXPECT_EQ(sound.findMusic(""), "");
  EXPECT_EQ(sound.playMusic("missing.mp3", 0, 1), 0);
}

TEST_F(SdlSoundTest, MusicPlaysItsLoopCountInARowAndStopsOnItsChannel) {
  SdlSound sound(files.assets());
  ASSERT_TRUE(sound.deviceOpen());
  const auto started = std::chrono::steady_clock::now();
  const int channel = sound.playMusic("theme.wav", 0, 5);
  ASSERT_GT(channel, 0);
  auto elapsedMs = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  };
  while (sound.musicPlaying() && elapsedMs() < 5 * kToneMs + 2000) SDL_Delay(5);
  const double playedMs = elapsedMs();
  // Five plays of the tone: longer than four, and it does end.
  EXPECT_GT(playedMs, 4 * kToneMs);
  EXPECT_LT(playedMs, 5 * kToneMs + 2000);

  const int again = sound.playMusic("theme.wav", 0, 10);
  EXPECT_NE(again, channel);
  EXPECT_TRUE(sound.musicPlaying());
  sound.stopMusic(channel);  // an old channel stops nothing
  EXPECT_TRUE(sound.musicPlaying());
  sound.stopMusic(again);
  EXPECT_FALSE(sound.musicPlaying());
  sound.stopMusic(again);  // twice: nothing more
}

TEST_F(SdlSoundTest, MusicStartsFromItsStartTime) {
  // The game's own music (SDL_mixer seeks in MP3 streams; it does not in WAV ones).
  const std::string music = std::string(ZOO_SOURCE_DIR) + "/assets/bgm5.mp3";
  if (!fs::exists(music)) GTEST_SKIP() << "no " << music;
  SdlSound sound(files.assets());
  ASSERT_TRUE(sound.deviceOpen());
  Mix_Music* probe = Mix_LoadMUS(music.c_str());
  ASSERT_NE(probe, nullptr) << Mix_GetError();
  const double lengthMs = Mix_MusicDuration(probe) * 1000;
  Mix_FreeMusic(probe);
  ASSERT_GT(lengthMs, 2000);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_GT(sound.playMusic(music, lengthMs - 300, 1), 0);  // its last 300 ms
  while (sound.musicPlaying() && std::chrono::steady_clock::now() - started < std::chrono::seconds(5)) SDL_Delay(2);
  const double playedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  EXPECT_LT(playedMs, 1200);
}

TEST_F(SdlSoundTest, OneVolumeForEffectsAndMusicAppliedAtOnce) {
  SdlSound sound(files.assets());
  ASSERT_TRUE(sound.deviceOpen());
  struct Case {
    double set, reads;
    int mixer;
  };
  const Case cases[] = {{0.5, 0.5, 64}, {0, 0, 0}, {1, 1, MIX_MAX_VOLUME}, {2, 1, MIX_MAX_VOLUME}, {-1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    sound.setVolume(c.set);
    EXPECT_DOUBLE_EQ(sound.volume(), c.reads);
    EXPECT_EQ(Mix_Volume(-1, -1), c.mixer);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer);
  }
  sound.setVolume(0.25);
  ASSERT_GT(sound.playMusic("theme.wav", 0, 1), 0);  // a new music keeps the volume
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  sound.setAmbientMode();
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIO_CATEGORY), "ambient");
}

// Asleep (the app hidden, the game paused) the device is closed only when nothing sounds,
// and wakes able to play again, at the volume it had.
TEST_F(SdlSoundTest, TheDeviceSleepsOnlyInSilenceAndWakesAsItWas) {
  struct Case {
    const char* what;
    bool music, effect;
    bool sleeps;
  };
  const Case cases[] = {
      {"silence", false, false, true},
      {"a music playing", true, false, false},
      {"an effect sounding", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SdlSound sound(files.assets());
    ASSERT_TRUE(sound.deviceOpen());
    sound.setVolume(0.5);
    const int channel = c.music ? sound.playMusic("theme.wav", 0, -1) : 0;
    if (c.effect) sound.playEffect("ClickSE");
    sound.sleep();
    EXPECT_EQ(sound.asleep(), c.sleeps);
    EXPECT_EQ(sound.deviceOpen(), !c.sleeps);
    if (c.sleeps) {
      EXPECT_EQ(sound.playMusic("theme.wav", 0, 1), 0);  // asleep: silent, like no device
      sound.playEffect("ClickSE");
    } else {
      EXPECT_EQ(sound.musicPlaying(), c.music);
    }
    sound.wake();
    EXPECT_FALSE(sound.asleep());
    EXPECT_TRUE(sound.deviceOpen());
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    sound.playEffect("ClickSE");
    EXPECT_GE(Mix_Playing(-1), 1);
    const int again = sound.playMusic("theme.wav", 0, 1);
    EXPECT_GT(again, 0);
    EXPECT_TRUE(sound.musicPlaying());
    sound.stopMusic(channel);  // the channel of before the sleep stops nothing new
    EXPECT_TRUE(sound.musicPlaying());
    sound.stopMusic(again);
  }
}

TEST_F(SdlSoundTest, WithNoDeviceEverythingIsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlSound sound(files.assets());
  EXPECT_FALSE(sound.deviceOpen());
  sound.playEffect("ClickSE");
  EXPECT_EQ(sound.playMusic("theme.wav", 0, 10), 0);
  sound.stopMusic(1);
  sound.setVolume(0.3);
  EXPECT_DOUBLE_EQ(sound.volume(), 0.3);  // still remembered
  EXPECT_FALSE(sound.musicPlaying());
  sound.setAmbientMode();
}

}  // namespace
}  // namespace zoo
