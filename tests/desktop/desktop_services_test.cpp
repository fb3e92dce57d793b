// The simulated store and ad network of the desktop build, driven on a headless stage.
#include "desktop/desktop_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/ad_banner.h"
#include "desktop/exit_confirm.h"
#include "desktop/null_extension_host.h"
#include "desktop/splash_ad.h"
#include "desktop/video_ad.h"
#include "engine/stage.h"
#include "platform/headless/headless_world.h"

namespace zoo {
namespace {

constexpr const char* kStoreExt = "test.store";
constexpr const char* kAdExt = "test.ads";
constexpr const char* kTitle = "七日动物园";
constexpr const char* kPlacement = "0123456789abcdef0123456789abcdef";

// Every status one context raised, in order.
class StatusLog : public HandlerOwner {
 public:
  // The handler holds this object's address, so a log must not be copied or moved once it listens.
  // One log may listen to several contexts; their events then share one list.
  void listen(ExtensionContext& c) {
    c.status.attach(*this, "log", [this](const StatusEvent& e) { events.push_back(e); });
  }
  int count(const std::string& code) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.code == code; }));
  }
  std::vector<StatusEvent> events;
};

// A game object filling the stage beneath the overlay, counting the taps it gets.
class GameTarget : public HandlerOwner {
 public:
  // The stage owns the shape and shape_ merely points at it. Taps arrive through the shape's own
  // click and releases through the stage-wide mouseUp, so a panel that blocks one route but not
  // the other is noticed.
  explicit GameTarget(Stage& stage) {
    shape_ = &stage.root().add(std::make_unique<Shape>(Stage::kWidth, Stage::kHeight, 0x7cc65aff));
    shape_->click.attach(*this, "tap", [this] { ++taps; });
    stage.mouseUp.attach(*this, "release", [this] { ++releases; });
  }
  int taps = 0;
  int releases = 0;

 private:
  Shape* shape_ = nullptr;
};

// A running desktop host with one context per service and a log on each, so that a status raised
// on the wrong context is caught too.
class DesktopServicesTest : public ::testing::Test {
 protected:
  DesktopServicesTest() {
    storeLog.listen(*store);
    adLog.listen(*ads);
  }

  std::string callStore(const std::string& fn, std::vector<std::string> args = {""}) { return store->call(fn, args); }
  std::string callAds(const std::string& fn, std::vector<std::string> args = {""}) { return ads->call(fn, args); }
  // No time passes between the two calls: a load counts as done by the time the show is asked for.
  void loadAndShowVideo() {
    callAds("loadVideoAD", {kPlacement});
    callAds("showVideoAD");
  }
  // A finger's tap at a stage point: press and release, through the hit test.
  void tapAt(double x, double y) {
    w.stage.doPointerDown(x, y);
    w.stage.doPointerUp(x, y);
  }
  // Counts by name in the overlay itself, because the host's accessors return a single pointer and
  // could not reveal a second panel.
  int overlayCount(const std::string& name) {
    int n = 0;
    for (const auto& c : w.stage.overlay().children()) n += c->name == name ? 1 : 0;
    return n;
  }
  // A missing panel gives -1, below the index of a real child, which starts at 0.
  int overlayIndex(const DisplayObject* panel) { return panel ? w.stage.overlay().childIndex(*panel) : -1; }
  bool nothingRaised() const { return storeLog.events.empty() && adLog.events.empty(); }

  // The order of these members matters: the host is built on the world's stage and the contexts
  // come from the host. Destruction runs backwards, so the logs go first and the world last.
  HeadlessWorld w{"test.desktop"};
  DesktopServices desk{w.stage, kStoreExt, kAdExt, kTitle};
  std::unique_ptr<ExtensionContext> store = desk.createContext(kStoreExt);
  std::unique_ptr<ExtensionContext> ads = desk.createContext(kAdExt);
  StatusLog storeLog, adLog;
};

TEST(DesktopServicesHostTest, GivesContextsOnlyForItsOwnTwoExtensions) {
  HeadlessWorld w{"test.desktop"};
  DesktopServices desk{w.stage, kStoreExt, kAdExt, kTitle};
  NullExtensionHost none;
  struct Case {
    const char* id;
    bool desktopHasIt;
  };
  // The last row differs from the ad id by a trailing space: ids are matched exactly, without
  // trimming.
  const Case cases[] = {
      {kStoreExt, true}, {kAdExt, true}, {"test.analytics", false}, {"", false}, {"test.ads ", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(desk.createContext(c.id) != nullptr, c.desktopHasIt);
    EXPECT_EQ(none.createContext(c.id), nullptr);
  }
}

TEST_F(DesktopServicesTest, CallsForTheOtherServiceOrUnknownCallsDoNothing) {
  struct Case {
    bool onStore;
    const char* function;
  };
  const Case cases[] = {{true, "showBanner"}, {true, "showSplashAD"}, {true, "initADSDK"},  {true, "noSuchCall"},
                        {false, "sdkExit"},   {false, "initSDK"},     {false, "noSuchCall"}};
  // A video is made ready first, so that showVideoAD sent to the store context below has something
  // it could wrongly play.
  callAds("loadVideoAD", {kPlacement});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    EXPECT_EQ(c.onStore ? callStore(c.function) : callAds(c.function), "");
  }
  EXPECT_EQ(callStore("showVideoAD"), "");
  EXPECT_EQ(callStore("initSDK", {kPlacement}), "");
  // Longer than the ad network's start of about one second, so a wrongly accepted initADSDK would
  // have reported by now.
  w.seconds(3);
  EXPECT_EQ(w.stage.overlay().numChildren(), 0);
  EXPECT_FALSE(w.stage.modal);
  EXPECT_TRUE(nothingRaised());
}

TEST_F(DesktopServicesTest, ExitConfirmationLeavesOnlyOnConfirm) {
  struct Case {
    const char* answer;
    bool confirm;
  };
  for (const Case c : {Case{"确定", true}, Case{"取消", false}}) {
    SCOPED_TRACE(c.answer);
    // The confirming round runs first and leaves its status in the log, which would spoil the
    // count of the cancelling round.
    storeLog.events.clear();
    EXPECT_EQ(callStore("sdkExit"), "");
    ExitConfirm* dialog = desk.exitConfirm();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->question->text, "确定要退出游戏吗？");
    EXPECT_TRUE(w.stage.modal);
    // Waiting, or tapping the dim beside the panel, is no answer.
    w.seconds(3);
    tapAt(20, 20);
    EXPECT_NE(desk.exitConfirm(), nullptr);
    EXPECT_TRUE(nothingRaised());

    DisplayObject* button = c.confirm ? dialog->okBtn : dialog->cancelBtn;
    EXPECT_EQ(static_cast<Text*>(button->child("label"))->text, c.answer);
    ASSERT_TRUE(w.stage.tapObject(*button));
    // The answer takes the dialog down and frees the stage without the clock being moved on. The
    // dialog and button pointers must not be used after this point.
    EXPECT_EQ(desk.exitConfirm(), nullptr);
    EXPECT_FALSE(w.stage.modal);
    w.seconds(2);
    ASSERT_EQ(storeLog.events.size(), c.confirm ? 1u : 0u);
    if (c.confirm) {
      EXPECT_EQ(storeLog.events[0].code, "calljavatest");
      EXPECT_EQ(storeLog.events[0].level, "");
    }
    EXPECT_TRUE(adLog.events.empty());
    EXPECT_EQ(overlayCount(ExitConfirm::kName), 0);
  }
}

TEST_F(DesktopServicesTest, RepeatedExitRequestsKeepOneDialogAndOneAnswer) {
  callStore("sdkExit");
  ExitConfirm* first = desk.exitConfirm();
  callStore("sdkExit");
  // One repeat comes in the same frame as the first request and the next one a frame later, so
  // both cases are covered. The pointer check then shows that the first dialog was kept, not
  // replaced by a new one.
  w.frames(1);
  callStore("sdkExit");
  EXPECT_EQ(desk.exitConfirm(), first);
  EXPECT_EQ(overlayCount(ExitConfirm::kName), 1);
  ASSERT_TRUE(w.stage.tapObject(*first->okBtn));
  w.frames(2);
  EXPECT_EQ(storeLog.count("calljavatest"), 1);
}

TEST_F(DesktopServicesTest, AdNetworkReportsReadyAboutASecondAfterItsStart) {
  callAds("initADSDK", {kPlacement});
  w.seconds(0.5);
  callAds("initADSDK", {kPlacement});  // asked again while starting: still one report
  w.seconds(0.4);
  EXPECT_EQ(adLog.count("calljavatest"), 0);
  // Now 1.1 s after the first call and 0.6 s after the second. Had the second call restarted the
  // wait, the report would still be due; had it begun a wait of its own, the count of one after
  // the next three seconds would fail.
  w.seconds(0.2);
  ASSERT_EQ(adLog.events.size(), 1u);
  EXPECT_EQ(adLog.events[0].code, "calljavatest");
  w.seconds(3);
  EXPECT_EQ(adLog.count("calljavatest"), 1);
  EXPECT_TRUE(storeLog.events.empty());
  EXPECT_EQ(w.stage.overlay().numChildren(), 0);

  // A new start later (the game starts its services again after a game over) reports again.
  callAds("initADSDK", {kPlacement});
  w.seconds(1.1);
  EXPECT_EQ(adLog.count("calljavatest"), 2);
}

TEST_F(DesktopServicesTest, BannerShowsOneSlimStripAtTheBottomAndReportsEachShow) {
  callAds("initBannerListener", {kPlacement});
  callAds("showBanner");
  callAds("showBanner");
  w.frames(1);
  AdBanner* strip = desk.banner();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(overlayCount(AdBanner::kName), 1);
  // Two shows give two reports although they share one strip: the report answers the call, not the
  // creation of a banner.
  EXPECT_EQ(adLog.count("bannerIsAlready"), 2);
  EXPECT_FALSE(w.stage.modal);
  Rect r;
  ASSERT_TRUE(strip->localBounds(r));
  // The bounds are relative to the strip, so its own y is added to get the lower edge on the
  // stage.
  EXPECT_DOUBLE_EQ(strip->y + r.y + r.h, Stage::kHeight);
  EXPECT_LE(r.h, AdBanner::kHeight);
  EXPECT_EQ(static_cast<Text*>(strip->child("adText"))->text, "广告 · 动物饼干 全新上市");
  w.seconds(10);
  EXPECT_EQ(desk.banner(), strip);  // it stays
  EXPECT_EQ(adLog.count("bannerIsAlready"), 2);
}

TEST_F(DesktopServicesTest, TheBannerFollowsTheGamesLanguage) {
  callAds("showBanner");
  w.frames(1);
  AdBanner* strip = desk.banner();
  ASSERT_NE(strip, nullptr);
  // Looks the text child up anew at each use, so the check holds whether the strip changes its
  // text or replaces the child.
  auto words = [&] { return static_cast<Text*>(strip->child("adText"))->text; };
  setLanguage(Lang::En);
  w.frames(1);
  EXPECT_EQ(words(), tx(T::BannerAd, Lang::En));
  // The language is set for the whole program, not for this host, so it has to go back to Chinese
  // for the tests that compare Chinese words.
  setLanguage(Lang::Zh);
  w.frames(1);
  EXPECT_EQ(words(), "广告 · 动物饼干 全新上市");
  EXPECT_EQ(desk.banner(), strip);
}

TEST_F(DesktopServicesTest, BannerWithoutListenerShowsButReportsNothing) {
  // The difference from the reporting case is the absent initBannerListener call: that call
  // switches the reports on, while the strip appears either way.
  callAds("showBanner");
  w.frames(2);
  EXPECT_NE(desk.banner(), nullptr);
  EXPECT_TRUE(nothingRaised());
}

TEST_F(DesktopServicesTest, BannerLetsTapsThroughToTheGameBeneath) {
  GameTarget game(w.stage);
  callAds("showBanner");
  // Half a banner height above the stage's lower edge, where the strip stands. Both the shape's
  // click and the stage's release must still get through.
  tapAt(Stage::kWidth / 2, Stage::kHeight - AdBanner::kHeight / 2);
  EXPECT_EQ(game.taps, 1);
  EXPECT_EQ(game.releases, 1);
}

TEST_F(DesktopServicesTest, SplashShowsTheTitleGivenOrElseTheAppTitle) {
  struct Case {
    std::vector<std::string> args;
    const char* title;
  };
  const Case cases[] = {{{kPlacement, "动物乐园"}, "动物乐园"}, {{kPlacement, ""}, kTitle}, {{kPlacement}, kTitle}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    callAds("showSplashAD", c.args);
    ASSERT_NE(desk.splash(), nullptr);
    EXPECT_EQ(desk.splash()->title->text, c.title);
    // Lets this splash run out before the next row. One splash stands at a time, so an early call
    // would be ignored and the old title read again.
    w.seconds(3);
  }
}

TEST_F(DesktopServicesTest, SplashFadesAndGoesByItself) {
  callAds("showSplashAD", {kPlacement, kTitle});
  SplashAd* splash = desk.splash();
  ASSERT_NE(splash, nullptr);
  callAds("showSplashAD", {kPlacement, kTitle});  // one at a time
  EXPECT_EQ(overlayCount(SplashAd::kName), 1);
  EXPECT_TRUE(w.stage.modal);
  // Shown for kShowMs, then faded in kFadeSteps steps: 1.5 s in all, so that what the game
  // shows beneath (the welcome-back report) is soon in view.
  const double fadeMs = SplashAd::kFadeSteps * SplashAd::kFadeStepMs;
  EXPECT_LE(SplashAd::kShowMs + fadeMs, 1500);
  // The three waits end at kShowMs - 100, at kShowMs + fadeMs / 2 and at kShowMs + fadeMs + 100,
  // counted from the start: still opaque, half faded, gone. The 100 ms margins keep the checks off
  // the exact moments of change.
  w.seconds((SplashAd::kShowMs - 100) / 1000);
  EXPECT_DOUBLE_EQ(splash->alpha, 1.0);
  w.seconds((100 + fadeMs / 2) / 1000);
  // This has to be an ASSERT: if the splash had already gone, the alpha checks below would read a
  // dead object.
  ASSERT_EQ(desk.splash(), splash);
  EXPECT_LT(splash->alpha, 1.0);
  EXPECT_GT(splash->alpha, 0.0);
  w.seconds((fadeMs / 2 + 100) / 1000);
  EXPECT_EQ(desk.splash(), nullptr);
  EXPECT_EQ(overlayCount(SplashAd::kName), 0);
  EXPECT_FALSE(w.stage.modal);
  EXPECT_TRUE(nothingRaised());
}

TEST_F(DesktopServicesTest, VideoReportsItsEndOnceWhetherItRunsOutOrIsClosed) {
  struct Case {
    const char* name;
    bool closeEarly;
  };
  for (const Case c : {Case{"runs out", false}, Case{"closed", true}}) {
    SCOPED_TRACE(c.name);
    adLog.events.clear();
    loadAndShowVideo();
    VideoAd* video = desk.video();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(w.stage.modal);
    EXPECT_EQ(video->countdown->text, "广告 5");
    EXPECT_TRUE(video->closeBtn->onScreen());  // skippable from the start
    w.seconds(2.05);
    // At 2.05 s into five seconds 2.95 s remain, and the label reads 3, not 2: a started second
    // still counts.
    EXPECT_EQ(video->countdown->text, "广告 3");
    if (c.closeEarly) {
      ASSERT_TRUE(w.stage.tapObject(*video->closeBtn));
      EXPECT_EQ(adLog.count("VideoOver"), 1);
    } else {
      // Brings the video to 4.85 s, just short of its end; the 0.2 s further down takes it to 5.05
      // s, just past it.
      w.seconds(2.8);
      EXPECT_EQ(adLog.count("VideoOver"), 0);
      EXPECT_EQ(desk.video(), video);
      w.seconds(0.2);
      EXPECT_EQ(adLog.count("VideoOver"), 1);
    }
    EXPECT_EQ(desk.video(), nullptr);
    EXPECT_FALSE(w.stage.modal);
    // Longer than a whole video, so a timer left over from one closed early would have raised a
    // second VideoOver by now.
    w.seconds(6);
    EXPECT_EQ(adLog.count("VideoOver"), 1);
    EXPECT_EQ(adLog.events.size(), 1u);
    EXPECT_TRUE(storeLog.events.empty());
    EXPECT_EQ(overlayCount(VideoAd::kName), 0);
  }
}

TEST_F(DesktopServicesTest, VideoPlaysOnlyOnceLoadedAndOneAtATime) {
  callAds("showVideoAD");
  EXPECT_EQ(desk.video(), nullptr);
  // A show request made before loading is dropped: six seconds would be enough for a late video to
  // play and report its end.
  w.seconds(6);
  EXPECT_TRUE(nothingRaised());

  loadAndShowVideo();
  VideoAd* video = desk.video();
  ASSERT_NE(video, nullptr);
  callAds("showVideoAD");
  EXPECT_EQ(overlayCount(VideoAd::kName), 1);
  w.seconds(5.5);
  EXPECT_EQ(adLog.count("VideoOver"), 1);

  // After a video the network has the next one ready by itself.
  EXPECT_TRUE(desk.videoLoaded());
  // There is no loadVideoAD before this call; the video that just ended is what made the next one
  // ready.
  callAds("showVideoAD");
  EXPECT_NE(desk.video(), nullptr);
}

TEST_F(DesktopServicesTest, ModalPanelsKeepTapsFromTheGameUntilTheyGo) {
  struct Case {
    const char* name;
    std::function<void()> show;
    std::function<void()> end;
  };
  // Each show must raise its panel at once, and each end must leave the overlay empty: 2.5 s
  // outlasts the splash and 5.5 s the video. An ASSERT inside a lambda leaves just that lambda, so
  // the checks after c.end() run even when it fails.
  const Case cases[] = {
      {"exit confirmation", [&] { callStore("sdkExit"); },
       [&] { ASSERT_TRUE(w.stage.tapObject(*desk.exitConfirm()->cancelBtn)); }},
      {"splash",
       [&] {
         callAds("showSplashAD", {kPlacement, kTitle});
       },
       [&] { w.seconds(2.5); }},
      {"video", [&] { loadAndShowVideo(); }, [&] { w.seconds(5.5); }},
  };
  GameTarget game(w.stage);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game.taps = game.releases = 0;
    c.show();
    EXPECT_TRUE(w.stage.modal);
    tapAt(Stage::kWidth / 2, Stage::kHeight / 2);
    // The second tap lands 10 units above the lower edge, away from the middle, because the panel
    // has to hold back the whole stage.
    tapAt(Stage::kWidth / 2, Stage::kHeight - 10);
    w.stage.doSwipe(1);
    EXPECT_EQ(game.taps, 0);
    EXPECT_EQ(game.releases, 0);
    c.end();
    EXPECT_FALSE(w.stage.modal);
    EXPECT_EQ(w.stage.overlay().numChildren(), 0);
    // The same tap now reaches the game, which proves that the zeros above came from the panel and
    // not from a target that could not be hit.
    tapAt(Stage::kWidth / 2, Stage::kHeight / 2);
    EXPECT_EQ(game.taps, 1);
  }
}

TEST_F(DesktopServicesTest, OverlappingPanelsStayModalUntilTheLastGoes) {
  GameTarget game(w.stage);
  callAds("showSplashAD", {kPlacement, kTitle});
  w.seconds(1);
  loadAndShowVideo();
  w.seconds(1.5);  // the splash has gone, the video plays on
  EXPECT_EQ(desk.splash(), nullptr);
  ASSERT_NE(desk.video(), nullptr);
  // The splash began at 0 s and the video at 1 s; it is now 2.5 s. The splash ended at about 1.5 s
  // and must not have cleared the flag, since the video still needs it.
  EXPECT_TRUE(w.stage.modal);
  tapAt(Stage::kWidth / 2, Stage::kHeight / 2);
  EXPECT_EQ(game.taps, 0);
  // Ends at 6.1 s, when the video has had 5.1 s and is over, so the last panel has given the stage
  // back.
  w.seconds(3.6);
  EXPECT_EQ(desk.video(), nullptr);
  EXPECT_FALSE(w.stage.modal);
}

TEST_F(DesktopServicesTest, ModalSetByOthersIsLeftAsItWas) {
  // Stands for another part of the game holding the stage. Closing the dialog must bring back the
  // value found when it opened, not simply write false.
  w.stage.modal = true;
  callStore("sdkExit");
  ASSERT_TRUE(w.stage.tapObject(*desk.exitConfirm()->cancelBtn));
  EXPECT_TRUE(w.stage.modal);
}

TEST_F(DesktopServicesTest, BannerStaysBelowThePanelsAndTheExitQuestionOnTop) {
  callAds("showSplashAD", {kPlacement, kTitle});
  callAds("showBanner");  // the banner often comes while the splash still stands
  // The banner was asked for after the splash and still lies under it, so the order in the overlay
  // follows the kind of panel and not the order of the calls.
  EXPECT_LT(overlayIndex(desk.banner()), overlayIndex(desk.splash()));
  callStore("sdkExit");
  loadAndShowVideo();  // a video asked for while the player is being asked to leave
  EXPECT_LT(overlayIndex(desk.banner()), overlayIndex(desk.video()));
  // The last child is the topmost. The video came after the question and yet had to go in beneath
  // it.
  EXPECT_EQ(overlayIndex(desk.exitConfirm()), w.stage.overlay().numChildren() - 1);
}

TEST(DesktopServicesLifeTest, EndingTheServicesTakesTheirPanelsAndTimersAlong) {
  HeadlessWorld w{"test.desktop"};
  // Held by pointer so that it can be ended in mid-test, while the world and both contexts live
  // on.
  auto desk = std::make_unique<DesktopServices>(w.stage, kStoreExt, kAdExt, kTitle);
  auto store = desk->createContext(kStoreExt);
  auto ads = desk->createContext(kAdExt);
  StatusLog log;
  log.listen(*store);
  log.listen(*ads);
  ads->call("initADSDK", {kPlacement});
  ads->call("initBannerListener", {kPlacement});
  ads->call("showBanner", {""});
  ads->call("showSplashAD", {kPlacement, kTitle});
  ads->call("loadVideoAD", {kPlacement});
  ads->call("showVideoAD", {""});
  store->call("sdkExit", {""});
  // No frame has run since the calls, so the network's start, the banner's report, the splash and
  // the video are all still pending, and they have to go with the host.
  desk.reset();
  EXPECT_EQ(w.stage.overlay().numChildren(), 0);
  EXPECT_FALSE(w.stage.modal);
  // Outlasts both the network's start of about one second and the five-second video, so a timer
  // that survived the host would show itself here.
  w.seconds(6);
  EXPECT_TRUE(log.events.empty());
  // Contexts that outlive the services still answer, and do nothing.
  EXPECT_EQ(store->call("sdkExit", {""}), "");
  EXPECT_EQ(ads->call("showBanner", {""}), "");
  EXPECT_EQ(w.stage.overlay().numChildren(), 0);
}

TEST(DesktopServicesLifeTest, AContextEndedInsideItsStatusHandlerIsSafe) {
  HeadlessWorld w{"test.desktop"};
  DesktopServices desk{w.stage, kStoreExt, kAdExt, kTitle};
  // Both contexts are for the ad extension and both are alive when the ready report is raised.
  auto first = desk.createContext(kAdExt);
  auto second = desk.createContext(kAdExt);
  HandlerOwner owner;
  int heard = 0;
  // Destroys the other context while the report is still being given out. Once this handler
  // returns, the services must not touch a pointer to it that they took beforehand.
  first->status.attach(owner, "end", [&](const StatusEvent&) {
    ++heard;
    second.reset();
  });
  first->call("initADSDK", {kPlacement});
  // Past the start of about one second, so the report and the handler have run by the checks
  // below.
  w.seconds(1.5);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(second, nullptr);
}

}  // namespace
}  // namespace zoo
