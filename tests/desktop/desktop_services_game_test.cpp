// The whole app on a headless stage with the desktop's simulated services behind its bridges.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/app_root.h"
#include "build_settings.h"
#include "engine/stage.h"
#include "desktop/desktop_services.h"
#include "desktop/exit_confirm.h"
#include "desktop/null_extension_host.h"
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
  // Enter with no question standing does nothing of its own.
  HeadlessWorld w{settings::kAppId};
  DesktopServices desk{w.stage, settings::kUnionExtensionId, settings::kAdExtensionId, settings::kAppTitle};
  RunningApp app(w, desk);
  w.seconds(2.5);
  EXPECT_FALSE(w.stage.doKey(Key::Enter));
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
