/*
 * Runs the whole program from one timeline. State 1 opens the save, settles the language and jumps
 * to "init", where the outside services and the keyboard are set up while the boot screen plays.
 * After that the root stands still on a named state until a screen sends it to another one by
 * name. The save record has to be opened first, because the language choice reads it.
 */
#include "app/app_root.h"

#include "app/boot_screen.h"
#include "app/ending_screen.h"
#include "app/game_over_screen.h"
#include "app/help_screen.h"
#include "app/info_panel.h"
#include "app/opening_screen.h"
#include "build_settings.h"
#include "game/game_screen.h"
#include "game/key_controls.h"
#include "services/lumo_ad_sdk.h"
#include "services/lumo_union_sdk.h"

namespace zoo {

std::string gameTitle() { return currentLanguage() == Lang::Zh ? settings::kAppTitle : tx(T::AppTitle); }

AppRoot::AppRoot(Runtime& rt) : Clip("root", kGameOver), rt_(rt) {
  setLabel(kInit, "init");
  setLabel(kOpening, "opening");
  setLabel(kGame, "game");
  setLabel(kHelp, "help");
  setLabel(kEnding, "ending");
  setLabel(kGameOver, "gameover");
  // Each named state shows its screen, created afresh on entry and ended on exit.
  place(kInit, kInit, [this] { return std::make_unique<BootScreen>(rt_, *this); });
  place(kOpening, kOpening, [this] { return std::make_unique<OpeningScreen>(rt_, *this); });
  place(kGame, kGame, [this] { return std::make_unique<GameScreen>(rt_, *this); });
  place(kHelp, kHelp, [this] { return std::make_unique<HelpScreen>(rt_, *this); });
  place(kEnding, kEnding, [this] { return std::make_unique<EndingScreen>(rt_, *this); });
  place(kGameOver, kGameOver, [this] { return std::make_unique<GameOverScreen>(rt_, *this); });
  // The two panels stand on every state, above the screens.
  cm = &add(std::make_unique<InfoPanel>("cm", 250, "emoji/house", InfoPanel::kReportStates));
  cm1 = &add(std::make_unique<InfoPanel>("cm1", 690, "emoji/question"));
}

// Both bridges were handed callbacks that capture this root, so they must not outlive it.
AppRoot::~AppRoot() {
  // The bridges live for the run, which ends with the root.
  LumoUnionSDK::resetInstance();
  LumoADSDK::resetInstance();
}

DisplayObject* AppRoot::screen() const {
  // The index is the state number: 0 is no state and 1 has no screen, hence the two blanks. A name
  // has to match the one the screen gives itself, so state 2 finds the BootScreen called "init".
  static const char* const kNames[] = {"", "", "init", "opening", "game", "help", "ending", "gameover"};
  int s = currentState();
  if (s < kInit || s > kGameOver) return nullptr;
  return child(kNames[s]);
}

void AppRoot::onEnterState(int state) {
  // The panels belong to the game: above its screen there, hidden on the other screens.
  for (InfoPanel* panel : {cm, cm1}) {
    if (!panel) continue;
    // The screen of the new state was just made, so the panels are lifted over it again; cm1 comes
    // last and ends on top.
    bringToFront(*panel);
    panel->visible = state == kGame;
  }
  if (state == 1) {
    startUp();
  } else if (state == kInit) {
    serviceStartUp();
  } else {
    stop();
  }
}

void AppRoot::startUp() {
  stop();
  appid1 = rt_.app.applicationId();
  so = SaveRecord(rt_.stores.open(appid1));
  // This comes before the jump because the boot screen writes the title into its texts while it is
  // built.
  chooseLanguage();
  gotoAndStop("init");
  const double stamp = so.readReal("videocdtime");
  // NaN or 0 counts as no stamp yet and gets the present time; any other stamp is kept.
  if (std::isnan(stamp) || stamp == 0) so.writeReal("videocdtime", rt_.clock.wallMs());
  so.flush();
}

void AppRoot::chooseLanguage() {
  Lang lang = Lang::Zh;
  if (!parseLanguage(rt_.app.requestedLanguage(), lang)) {
    if (so.has(kLanguageKey)) {
      // A kept value other than kLanguageEn reads as Chinese.
      lang = so.readInt(kLanguageKey) == kLanguageEn ? Lang::En : Lang::Zh;
    } else if (!parseLanguage(rt_.app.systemLanguage(), lang)) {
      lang = Lang::Zh;
    }
  }
  useLanguage(lang);
}

void AppRoot::useLanguage(Lang lang) {
  // The language is set first, since gameTitle() reads it.
  setLanguage(lang);
  rt_.app.setTitle(gameTitle());
}

// Runs on each entry to "init", so again after a game over.
void AppRoot::serviceStartUp() {
  stop();
  UsageAnalytics::activate(rt_);
  LumoUnionSDK& store = LumoUnionSDK::getInstance(rt_);
  LumoADSDK& ads = LumoADSDK::getInstance(rt_);
  store.InitSDK(settings::kUnionAppId);
  // The callbacks are set before InitADSDK, so that a reply during that call already finds them.
  ads.callback = [this](const std::string&) {
    LumoADSDK& a = LumoADSDK::getInstance(rt_);
    a.InitBannerListener(settings::kAdBannerId);
    a.ShowBanner();
  };
  ads.callback1 = [](const std::string&) {};
  ads.InitADSDK(settings::kAdAppId);
  ads.InitBannerListener(settings::kAdBannerId);
  ads.ShowSplashAD(settings::kAdSplashId, gameTitle());
  ads.LoadVideoAD(settings::kAdVideoId);
  rt_.stage.keyDown.attach(*this, "func", [this](KeyEvent& ev) { func(ev); });
  keys_ = std::make_unique<KeyControls>(rt_, *this);
  store.callback = [this](const std::string&) {
    // Leaving: the deactivate notification first, so the game saves what was played.
    rt_.stage.deactivate.emit();
    rt_.app.exitApp();
  };
}

void AppRoot::func(KeyEvent& ev) {
  if (ev.key != Key::Back) return;
  // The key is marked as handled, so that leaving goes through the store bridge and its callback,
  // where the game still gets to save.
  ev.defaultPrevented = true;
  ev.propagationStopped = true;
  LumoUnionSDK::getInstance(rt_).SDKExit();
}

}  // namespace zoo
