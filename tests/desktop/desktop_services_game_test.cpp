// The whole app on a headless stage with the desktop's simulated services behind its bridges.
#include <gtest/gtest.h>

#include <memory>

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
  EXPECT_TRUE(w.stage.doKey(Key::Back));
  ASSERT_NE(desk.exitConfirm(), nullptr);
  ASSERT_TRUE(w.stage.tapObject(*desk.exitConfirm()->okBtn));
  EXPECT_TRUE(w.app.exited());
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
