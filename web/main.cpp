// The game in a browser page: the window (the page's canvas), sound and clock of the SDL
// platform, the desktop's simulated services, the record in IndexedDB and the page's own
// frame loop. Wiring only, as platform/sdl/sdl_main.cpp is for the desktop.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/app_root.h"
#include "areas/area_page.h"
#include "build_settings.h"
#include "engine/runtime.h"
#include "game/game_screen.h"
#include "kit/texts.h"
#include "desktop/desktop_services.h"
#include "platform/sdl/sdl_window_app.h"
#include "platform/web/web_connectivity.h"
#include "platform/web/web_loop.h"
#include "platform/web/web_page.h"
#include "platform/web/web_store.h"

namespace zoo {
namespace {

constexpr const char* kAssetsDir = "/assets";  // --preload-file assets@/assets

// What the page (index.html) hears of the game: running, left, or unable to start.
EM_JS(void, zoo_page_started, (), {
  if (Module.zooStarted) Module.zooStarted();
});
EM_JS(void, zoo_page_left, (), {
  if (Module.zooLeft) Module.zooLeft();
});
EM_JS(void, zoo_page_failed, (const char* why), {
  if (Module.zooFailed) Module.zooFailed(UTF8ToString(why));
});

// The browser's language ("en-GB", "zh-CN"; empty where it tells none), for the game's first choice.
EM_JS(void, zoo_page_language, (char* out, int size), {
  var lang = (typeof navigator !== "undefined" && navigator.language) ? String(navigator.language) : "";
  stringToUTF8(lang, out, size);
});

std::string pageLanguage() {
  char lang[64] = {};
  zoo_page_language(lang, static_cast<int>(sizeof lang));
  return lang;
}

// Everything the page keeps for its life, in the order it is built (and, after leaving, ended).
struct WebGame {
  explicit WebGame(const WindowOptions& options)
      : window(options, settings::kAppId),
        stage(window.clock()),
        services(stage, settings::kUnionExtensionId, settings::kAdExtensionId, settings::kAppTitle),
        connectivity(stage),
        rt{stage, window.clock(), window.random(), window.sound(), stores, services, connectivity, window.app()},
        loop(window, stage, settings::kFrameRate) {}
  // The game ends first, while the services, the probe and the store it uses still stand.
  ~WebGame() { endGame(); }
  void endGame() {
    if (!root) return;
    stage.root().removeChild(*root);
    root = nullptr;
    stage.destroyBuried();
  }

  SdlWindowApp window;
  SyncedStoreProvider stores;
  Stage stage;
  DesktopServices services;
  WebConnectivity connectivity;
  Runtime rt;
  WebLoop loop;
  AppRoot* root = nullptr;
};

std::unique_ptr<WebGame>& game() {
  static std::unique_ptr<WebGame> g;
  return g;
}

// What zooStatus() says of the game beyond the loop: the screen, and on the game screen the
// page shown, the coins and each area's level.
std::string gameStatus() {
  WebGame* g = game().get();
  if (!g || !g->root) return "\"screen\":null";
  std::string out = "\"screen\":" + jsonString(g->root->currentLabel()) +
                    ",\"lang\":" + jsonString(languageCode(currentLanguage()));
  if (auto* screen = dynamic_cast<GameScreen*>(g->root->screen())) {
    out += ",\"game\":{\"page\":" + std::to_string(screen->p) + ",\"coin\":" + jsonValue(screen->coin) +
           ",\"gest\":" + jsonValue(screen->gest) + ",\"levels\":[";
    for (size_t i = 0; i < screen->areas.size(); ++i) {
      if (i) out += ",";
      out += std::to_string(screen->areas[i] ? screen->areas[i]->aniLv : 0);
    }
    out += "]}";
  }
  return out;
}

// The game has left (the player confirmed leaving): it saved on the way; end it as the desktop
// does, then let the page say so.
void onLeave() {
  if (WebGame* g = game().get()) g->endGame();
  zoo_page_left();
}

}  // namespace
}  // namespace zoo

int main() {
  using namespace zoo;
  WindowOptions options;
  options.assetsDir = kAssetsDir;
  options.frameRate = settings::kFrameRate;
  options.title = settings::kAppTitle;
  game() = std::make_unique<WebGame>(options);
  WebGame& g = *game();
  if (!g.window.ok()) {
    std::fprintf(stderr, "sevenday-zoo: %s\n", g.window.error().c_str());
    zoo_page_failed(g.window.error().c_str());
    return 1;
  }
  // The record the game opens under its identifier; opened here first so the read-outs see it.
  const KeyValueStore& record = g.stores.open(settings::kAppId);
  g.window.app().setSystemLanguage(pageLanguage());
  g.root = &g.stage.root().add(std::make_unique<AppRoot>(g.rt));
  setWebPageHooks({&g.loop, &g.stage, &record, gameStatus});
  g.loop.start(onLeave);
  zoo_page_started();
  return 0;
}
