#include "platform/sdl/sdl_main.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#if defined(__linux__)
#include <unistd.h>
#endif

#include "build_settings.h"
#include "platform/sdl/curl_connectivity.h"
#include "platform/sdl/sdl_window_app.h"
#include "record/file_store.h"

namespace zoo {

namespace {

constexpr const char* kWindowIcon = "icon/icon-64.png";

void setWindowIcon(SDL_Window* window, const std::string& assetsDir) {
  if (SDL_Surface* icon = IMG_Load((assetsDir + "/" + kWindowIcon).c_str())) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
}

// The game's own program, to run each connectivity probe in a process of its own; "" where it
// cannot be named (the probes then run in the game's process).
std::string ownProgram() {
#if defined(__linux__)
  if (access("/proc/self/exe", X_OK) == 0) return "/proc/self/exe";
#endif
  return {};
}

}  // namespace

std::string systemMessagesLanguage() {
  // LANGUAGE is a list of preferences ("en_GB:en"); the C locale names no language at all.
  auto named = [](const char* v) { return v && *v && std::string(v) != "C" && std::string(v) != "POSIX"; };
  if (const char* list = std::getenv("LANGUAGE"); named(list)) {
    std::string first(list);
    first = first.substr(0, first.find(':'));
    if (!first.empty()) return first;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return named(v) ? std::string(v) : std::string();
  return {};
}

int runWindow(const WindowLaunch& launch, const SessionFactory& buildGame) {
  const std::string saveDir = launch.saveDir.empty() ? defaultSaveDir() : launch.saveDir;
  if (saveDir.empty()) {
    std::fprintf(stderr, "sevenday-zoo: no save directory (use --save-dir DIR)\n");
    return 1;
  }
  WindowOptions options;
  options.fullscreen = launch.fullscreen;
  options.scale = launch.scale;
  options.assetsDir = launch.assetsDir;
  options.frameRate = settings::kFrameRate;
  options.title = settings::kAppTitle;
  SdlWindowApp window(options, settings::kAppId);
  if (!window.ok()) {
    std::fprintf(stderr, "sevenday-zoo: %s\n", window.error().c_str());
    return 1;
  }
  setWindowIcon(window.window(), launch.assetsDir);
  window.app().setRequestedLanguage(launch.language);
  window.app().setSystemLanguage(systemMessagesLanguage());

  FileStoreProvider stores(saveDir);
  Stage stage(window.clock());
  CurlConnectivity connectivity(stage, CurlConnectivity::kDefaultPeriodMs, launch.offline);
  connectivity.setProbeProgram(ownProgram());
  std::unique_ptr<Session> game = buildGame(
      PlatformParts{stage, window.clock(), window.random(), window.sound(), stores, connectivity, window.app()});

  const int rc = window.run(stage);

  // The game ends first, while the probe and the store it uses still stand.
  game.reset();
  stage.destroyBuried();
  return rc;
}

}  // namespace zoo
