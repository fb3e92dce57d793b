#include "platform/sdl/sdl_main.h"

#include <SDL_image.h>

#include <cstdio>
#include <memory>

#include "app/app_root.h"
#include "build_settings.h"
#include "engine/runtime.h"
#include "platform/desktop/desktop_services.h"
#include "platform/sdl/curl_connectivity.h"
#include "platform/sdl/sdl_window_app.h"
#include "platform/store/file_store.h"

namespace zoo {

namespace {

constexpr const char* kWindowIcon = "icon/icon-64.png";

void setWindowIcon(SDL_Window* window, const std::string& assetsDir) {
  if (SDL_Surface* icon = IMG_Load((assetsDir + "/" + kWindowIcon).c_str())) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
}

}  // namespace

int runWindow(const WindowLaunch& launch) {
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

  FileStoreProvider stores(saveDir);
  Stage stage(window.clock());
  DesktopServices services(stage, settings::kUnionExtensionId, settings::kAdExtensionId, settings::kAppTitle);
  CurlConnectivity connectivity(stage, CurlConnectivity::kDefaultPeriodMs, launch.offline);
  Runtime rt{stage, window.clock(), window.random(), window.sound(), stores, services, connectivity, window.app()};
  AppRoot& root = stage.root().add(std::make_unique<AppRoot>(rt));

  const int rc = window.run(stage);

  // The game ends first, while the services, the probe and the store it uses still stand.
  stage.root().removeChild(root);
  flushBuriedObjects();
  return rc;
}

}  // namespace zoo
