// The game in a browser page: the window (the page's canvas), sound and clock of the SDL
// platform (the music arriving after the first frame), the desktop's simulated services, the
// record kept in the browser and the page's own frame loop. Wiring only, as
// platform/sdl/sdl_main.cpp is for the desktop.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/app_root.h"
#include "areas/area_page.h"
#include "build_settings.h"
#include "desktop/desktop_services.h"
#include "engine/runtime.h"
#include "game/game_screen.h"
#include "kit/texts.h"
#include "platform/sdl/sdl_window_app.h"
#include "platform/web/web_connectivity.h"
#include "platform/web/web_loop.h"
#include "platform/web/web_page.h"
#include "platform/web/web_sound.h"
#include "platform/web/web_store.h"

namespace zoo {
namespace {

constexpr const char* kAssetsDir = "/assets";  // --preload-file assets@/assets

// The JavaScript below keeps its own form (the formatter would split its === and !==).
// clang-format off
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
// A moment of the start, for the page's loading marks (zooStatus().page.marks).
EM_JS(void, zoo_page_mark, (const char* what), {
  if (Module.zooMark) Module.zooMark(UTF8ToString(what));
});
// Whether the data package (pictures, font) is in the file system yet.
EM_JS(int, zoo_page_data_ready, (), {
  return Module.zooData && Module.zooData.ready ? 1 : 0;
});
// The first frame is on the screen: the page may fetch what can come later (the music).
EM_JS(void, zoo_page_first_frame, (), {
  if (Module.zooFirstFrame) Module.zooFirstFrame();
});

// The browser's language ("en-GB", "zh-CN"; empty where it tells none), for the game's first choice.
EM_JS(void, zoo_page_language, (char* out, int size), {
  var lang = (typeof navigator !== "undefined" && navigator.language) ? String(navigator.language) : "";
  stringToUTF8(lang, out, size);
});
// clang-format on

std::string pageLanguage() {
  char lang[64] = {};
  zoo_page_language(lang, static_cast<int>(sizeof lang));
  return lang;
}

// Everything the page keeps for its life, in the order it is built (and, after leaving, ended).
struct WebGame {
  explicit WebGame(const WindowOptions& options)
      : window(options, settings::kAppId),
        sound(window.sound()),
        stage(window.clock()),
        services(stage, settings::kUnionExtensionId, settings::kAdExtensionId, settings::kAppTitle),
        connectivity(stage),
        rt{stage, window.clock(), window.random(), sound, stores, services, connectivity, window.app()},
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
  LateSound sound;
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

// What zooStatus() says of the game beyond the loop: what a frame costs, the connectivity
// reported last, the music, the screen, and on the game screen the page shown, the coins and
// each area's level.
void gameStatus(JsonWriter& json) {
  WebGame* g = game().get();
  if (g) {
    json.key("workMs").number(g->loop.workMeanMs()).key("workMaxMs").number(g->loop.workMaxMs());
    SDL_RendererInfo info{};
    json.key("renderer").string(SDL_GetRendererInfo(g->window.renderer(), &info) == 0 && info.name ? info.name : "");
    json.key("reachable").integer(g->connectivity.lastReport());
    json.key("musicWaiting").boolean(g->sound.waiting());
    json.key("musicPlaying").boolean(g->window.sound().musicPlaying());
  }
  json.key("screen");
  if (!g || !g->root) {
    json.null();
    return;
  }
  json.string(g->root->currentLabel());
  json.key("lang").string(languageCode(currentLanguage()));
  if (auto* screen = dynamic_cast<GameScreen*>(g->root->screen())) {
    json.key("game").beginObject().key("page").integer(screen->p).key("coin").number(screen->coin);
    json.key("gest").number(screen->gest).key("levels").beginArray();
    for (const auto* area : screen->areas) json.integer(area ? area->aniLv : 0);
    json.endArray().endObject();
  }
}

// The game has left (the player confirmed leaving): it saved on the way; end it as the desktop
// does, then let the page say so.
void onLeave() {
  if (WebGame* g = game().get()) g->endGame();
  zoo_page_left();
}

}  // namespace
}  // namespace zoo

extern "C" void zoo_web_start();

int main() {
  using namespace zoo;
  zoo_page_mark("main");
  // The canvas's WebGL context without a depth buffer (SDL asks for 16 bits by default) or a
  // stencil: the 2D renderer uses neither, and the browser would otherwise keep and clear a
  // buffer as large as the canvas for every frame. (SDL resets these when its video starts,
  // so it starts here first.)
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  }
  WindowOptions options;
  options.assetsDir = kAssetsDir;
  options.frameRate = settings::kFrameRate;
  options.title = settings::kAppTitle;
  game() = std::make_unique<WebGame>(options);
  WebGame& g = *game();
  zoo_page_mark("window");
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
  g.loop.onFirstFrame(zoo_page_first_frame);
  zoo_page_started();
  // The frames begin once the data package is here (at once when it came first).
  if (zoo_page_data_ready()) zoo_web_start();
  return 0;
}

// The data package has arrived (web_pre.js): the game's frames begin. Once only.
extern "C" EMSCRIPTEN_KEEPALIVE void zoo_web_start() {
  using namespace zoo;
  WebGame* g = game().get();
  if (!g || !g->root || g->loop.running() || g->loop.framesStepped() > 0) return;
  zoo_page_mark("frames");
  g->loop.start(onLeave);
  // The JavaScript below keeps its own form (the formatter would split its === and !==).
  // clang-format off
  if (EM_ASM_INT({ return document.visibilityState === 'hidden' ? 1 : 0; })) g->loop.pageHidden();
  // clang-format on
}
