// The whole app on a headless stage with the desktop's simulated services behind its bridges.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "app/info_panel.h"
#include "build_settings.h"
#include "desktop/desktop_services.h"
#include "desktop/exit_confirm.h"
#include "desktop/null_extension_host.h"
#include "engine/stage.h"
#include "kit/texts.h"
#include "platform/headless/headless_world.h"

namespace zoo {
namespace {

// The app root on the world's stage, run on the given extension host; taken down first.
class RunningApp {
 public:
  RunningApp(HeadlessWorld& w, ExtensionHost& host)
      : w_(w), rt_{w.stage, w.clock, w.random, w.sound, *w.stores, host, w.connectivity, w.app} {
    root = &w.stage.root().add(std::make_unique<AppRoot>(rt_));
  }
  ~RunningApp() {
    w_.stage.root().removeChild(*root);
    w_.stage.destroyBuried();
  }
  AppRoot* root = nullptr;

 private:
  HeadlessWorld& w_;
  Runtime rt_;
};

TEST(DesktopServicesGameTest, StartUpShowsSplashThenBannerAndBackKeyAsksBeforeLeaving) {
  HeadlessWorld w{settings::kAppId};
  DesktopServices desk{w.stage, settings::kUnionExtensionId, settings::kAdExtensionId, settings::kAppTitle};
  RunningApp app(w, desk);

  ASSERT_NE(desk.splash(), nullptr);
  EXPECT_TRUE(w.stage.modal);
  EXPECT_EQ(desk.banner(), nullptr);
  w.seconds(1.2);  // the ad network is ready: the game sets up its banner
  EXPECT_NE(desk.banner(), nullptr);
  EXPECT_TRUE(desk.videoLoaded());
  w.seconds(1.3);
  EXPECT_EQ(desk.splash(), nullptr);
  EXPECT_FALSE(w.stage.modal);
  EXPECT_EQ(app.root->currentLabel(), "opening");

  EXPECT_TRUE(w.stage.doKey(Key::Back));
  ASSERT_NE(desk.exitConfirm(), nullptr);
  ASSERT_TRUE(w.stage.tapObject(*desk.exitConfirm()->cancelBtn));
  w.seconds(1);
  EXPECT_FALSE(w.app.exited());

  EXPECT_TRUE(w.stage.doKey(Key::Back));
  ASSERT_NE(desk.exitConfirm(), nullptr);
  ASSERT_TRUE(w.stage.tapObject(*desk.exitConfirm()->okBtn));
  EXPECT_TRUE(w.app.exited());
}

// The exit question from the keyboard, through the back key's own path (Escape is the back
// key on the desktop): a second back takes it away, Enter confirms it.
TEST(DesktopServicesGameTest, ExitQuestionAnswersTheKeys) {
  struct Case {
    const char* what;
    std::vector<Key> keys;  // after the first back key has brought the question up
    bool asking;            // the question still stands afterwards
    bool exited;
  };
  const Case cases[] = {
      {"a second back closes it", {Key::Back}, false, false},
      {"a third back asks again", {Key::Back, Key::Back}, true, false},
      {"enter confirms", {Key::Enter}, false, true},
      {"arrows leave it alone", {Key::Left, Key::Right}, true, false},
      {"back, then back and enter", {Key::Back, Key::Back, Key::Enter}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessWorld w{settings::kAppId};
    DesktopServices desk{w.stage, settings::kUnionExtensionId, settings::kAdExtensionId, settings::kAppTitle};
    RunningApp app(w, desk);
    w.seconds(2.5);
    EXPECT_TRUE(w.stage.doKey(Key::Back));
    ASSERT_NE(desk.exitConfirm(), nullptr);
    for (Key k : c.keys) {
      w.stage.doKey(k);
      w.frames(1);
    }
    EXPECT_EQ(desk.exitConfirm() != nullptr, c.asking);
    EXPECT_EQ(w.stage.modal, c.asking);
    EXPECT_EQ(w.app.exited(), c.exited);
  }
  // Enter with no question standing asks nothing of the services.
  HeadlessWorld w{settings::kAppId};
  DesktopServices desk{w.stage, settings::kUnionExtensionId, settings::kAdExtensionId, settings::kAppTitle};
  RunningApp app(w, desk);
  w.seconds(2.5);
  w.stage.doKey(Key::Enter);  // the game may use it (a buy key); the services do not
  w.seconds(1);
  EXPECT_EQ(desk.exitConfirm(), nullptr);
  EXPECT_FALSE(w.app.exited());
}

TEST(DesktopServicesGameTest, WithoutAnyExtensionTheGameStartsTheSame) {
  HeadlessWorld w{settings::kAppId};
  NullExtensionHost none;
  RunningApp app(w, none);
  w.seconds(2.5);
  EXPECT_EQ(app.root->currentLabel(), "opening");
  EXPECT_EQ(w.stage.overlay().numChildren(), 0);
  EXPECT_FALSE(w.stage.modal);
  EXPECT_TRUE(w.stage.doKey(Key::Back));
  w.seconds(1);
  EXPECT_FALSE(w.app.exited());
}

}  // namespace
}  // namespace zoo

namespace zoo {
namespace {

// A cold start after time away, with the splash over the first moments: the report of the
// time away waits for the splash to go, counts its coins up, and is still there to read
// 4.5 s after the start.
TEST(DesktopServicesGameTest, TheWelcomeBackReportIsReadAfterTheSplash) {
  struct Case {
    const char* what;
    double awayHours;
    const char* message;  // the whole report, as the game writes it
    const char* lang = "";
  };
  const Case cases[] = {
      {"eight hours away", 8, "欢迎回来！离开期间来了2,975人\n获得148,750金币"},
      {"a few seconds away: nobody came", 0.001, "欢迎回来！\n动物们都在等你呢"},
      {"eight hours away, in English", 8, "Welcome back! While you were away:\n+2,975 visitors, +148,750 coins", "en"},
  };
  // The words after the last digit: while the coins count, they stay those of the report.
  auto tail = [](const std::string& t) { return t.substr(t.find_last_of("0123456789") + 1); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setLanguage(Lang::Zh);
    const double startMs = 1'700'000'000'000.0 + c.awayHours * 3'600'000;
    HeadlessWorld w{settings::kAppId, startMs};
    w.app.requestedLang = c.lang;
    // A game played at the fresh rate of 3.1 visitors a second, paused `awayHours` ago.
    w.record().set("ft", true);
    w.record().set("ani1Lv", std::int64_t{1});
    w.record().set("oldtime", std::int64_t{1'700'000'000});
    w.record().set("tim4", std::int64_t{1'700'000'000});
    w.record().set("gest", 0.0);
    w.record().set("coin", 3000.0);
    DesktopServices desk{w.stage, settings::kUnionExtensionId, settings::kAdExtensionId, settings::kAppTitle};
    RunningApp app(w, desk);
    InfoPanel& cm = *app.root->cm;

    // Under the splash the report has come (the boot screen routes after half a second) but
    // its timeline holds on its first state.
    w.seconds(1.0);
    ASSERT_NE(desk.splash(), nullptr);
    ASSERT_EQ(app.root->currentLabel(), "game");
    EXPECT_EQ(cm.currentState(), 2);
    EXPECT_EQ(cm.message(), c.message);
    // The splash goes; the coins count up from nothing, then stand at the amount.
    bool counted = false;
    while (desk.splash()) {
      w.frames(1);
      ASSERT_LT(w.stage.frame(), 300u);
    }
    const unsigned long long clear = w.stage.frame();
    for (int i = 0; i < InfoPanel::kCountFrames + 2; ++i) {
      w.frames(1);
      counted = counted || (cm.shownText() != c.message && !cm.shownText().empty());
      if (!cm.shownText().empty()) {
        EXPECT_EQ(tail(cm.shownText()), tail(c.message));
      }
    }
    EXPECT_EQ(counted, c.awayHours >= 1);
    EXPECT_EQ(cm.shownText(), c.message);
    // Still in view 4.5 s after the start, and at least 3 s after the splash went.
    while (w.clock.wallMs() < startMs + 4500) w.frames(1);
    EXPECT_TRUE(cm.showing());
    EXPECT_EQ(cm.shownText(), c.message);
    EXPECT_GE(static_cast<double>(w.stage.frame() - clear) / 30, 3.0 - 1.0 / 30);
    // Then it fades by itself, once.
    w.seconds(4);
    EXPECT_FALSE(cm.showing());
    EXPECT_EQ(cm.timesShown(), 1);
  }
  setLanguage(Lang::Zh);
}

}  // namespace
}  // namespace zoo
