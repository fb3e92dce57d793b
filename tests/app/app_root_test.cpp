/*
 * Runs the whole app on a harness whose extensions, sound, clock and stage are scripted, and
 * checks how the root reacts to the services around it. A test boots the harness, raises a status
 * code, presses a key or lets frames pass, then reads the recorded extension calls, the root's
 * state and the saved record. The recorded calls pile up from the start, so tests interested in
 * later calls remember the count first or filter by function. The last tests follow the message
 * panels through time, where exact frame counts matter.
 */
#include <gtest/gtest.h>

#include "app/info_panel.h"
#include "services/lumo_ad_sdk.h"
#include "services/lumo_union_sdk.h"
#include "tests/harness/game_harness.h"

namespace zoo {
namespace {

using testing::GameHarness;

// Keeps the order of the calls and drops their arguments, so a start sequence can be compared as
// one list.
std::vector<std::string> callNames(const ScriptedExtensionHost& ext) {
  std::vector<std::string> out;
  for (const auto& c : ext.calls()) out.push_back(c.function);
  return out;
}

TEST(AppStart, ServicesStartInOrderAndTheBootScreenRoutes) {
  GameHarness h;
  h.start();
  EXPECT_EQ(h.rootState(), "init");
  EXPECT_EQ(callNames(h.extensions),
            (std::vector<std::string>{"initSDK", "initADSDK", "initBannerListener", "showSplashAD", "loadVideoAD"}));
  const auto splash = h.extensions.callsTo("showSplashAD");
  ASSERT_EQ(splash.size(), 1u);
  EXPECT_EQ(splash[0].args, (std::vector<std::string>{settings::kAdSplashId, settings::kAppTitle}));
  EXPECT_EQ(h.extensions.callsTo("initSDK")[0].args, (std::vector<std::string>{settings::kUnionAppId}));
  // Together with the two frames further down this puts the change to the opening at the 14th or
  // 15th frame after the start.
  h.frames(13);
  EXPECT_EQ(h.rootState(), "init");  // the boot animation still plays
  h.frames(2);
  EXPECT_EQ(h.rootState(), "opening");
  EXPECT_TRUE(h.sound.ambient());
}

TEST(AppStart, AStartWithTheIntroductionSeenGoesStraightToTheGame) {
  GameHarness h;
  h.save().writeBool("ft", true);
  h.boot();
  // The first of the two loads belongs to the start of the services, the second to the game
  // screen.
  EXPECT_EQ(h.rootState(), "game");
  // The game screen preloads the video again.
  EXPECT_EQ(h.extensions.callsTo("loadVideoAD").size(), 2u);
}

TEST(BackKey, AsksTheStoreForItsExitConfirmationOnEveryScreen) {
  GameHarness h;
  h.boot();
  EXPECT_TRUE(h.stage.doKey(Key::Back));  // kept from the platform
  EXPECT_FALSE(h.stage.doKey(Key::Other));
  EXPECT_EQ(h.extensions.callsTo("sdkExit").size(), 1u);
  EXPECT_EQ(h.extensions.callsTo("sdkExit")[0].args, (std::vector<std::string>{""}));
  // The key only asks the store. The app keeps running until the store's confirmation comes back
  // as a status event.
  EXPECT_FALSE(h.app.exited());
}

TEST(BackKey, TheStoresConfirmationLeavesAfterTheGameSaved) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  g.coin = 4321;
  h.stage.doKey(Key::Back);
  // The extension that raises the code decides its meaning: from the union extension
  // "calljavatest" ends the app, while from the ad extension it starts the banner.
  h.extensions.raise(settings::kUnionExtensionId, "calljavatest");
  EXPECT_TRUE(h.app.exited());
  EXPECT_EQ(h.save().readReal("coin"), 4321);
  EXPECT_EQ(h.save().readInt("tim4"), h.nowSeconds());
}

TEST(AdNetwork, StatusCodesAndTheirEffects) {
  struct Case {
    const char* code;
    std::vector<std::string> newCalls;
  };
  const Case cases[] = {
      {"calljavatest", {"initBannerListener", "showBanner"}},
      {"bannerIsAlready", {}},
      {"VideoOver", {}},
      {"somethingElse", {}},
  };
  for (const auto& c : cases) {
    GameHarness h;
    h.boot();
    // Booting has already recorded calls, so only those from this index on are results of the
    // status.
    const size_t before = h.extensions.calls().size();
    EXPECT_TRUE(h.extensions.raise(settings::kAdExtensionId, c.code));
    std::vector<std::string> fresh;
    for (size_t i = before; i < h.extensions.calls().size(); ++i) fresh.push_back(h.extensions.calls()[i].function);
    EXPECT_EQ(fresh, c.newCalls) << c.code;
    EXPECT_FALSE(h.app.exited()) << c.code;
  }
}

TEST(AdNetwork, ListenersHearEveryStatusUnchanged) {
  GameHarness h;
  h.boot();
  HandlerOwner me;
  std::vector<std::string> heard;
  LumoADSDK::getInstance(h.rt).statusListeners.attach(me, "l", [&](const StatusEvent& e) { heard.push_back(e.code); });
  h.extensions.raise(settings::kAdExtensionId, "bannerIsAlready");
  h.extensions.raise(settings::kAdExtensionId, "VideoOver");
  EXPECT_EQ(heard, (std::vector<std::string>{"bannerIsAlready", "VideoOver"}));
}

TEST(Services, TheGameRunsTheSameWithoutAnyExtension) {
  GameHarness h;
  h.extensions.missing = {settings::kUnionExtensionId, settings::kAdExtensionId};
  h.connectivity.autoReport.reset();  // and a probe that never answers
  GameScreen& g = h.bootIntoGame();
  EXPECT_TRUE(h.extensions.calls().empty());
  h.stage.doKey(Key::Back);
  h.seconds(200);
  EXPECT_EQ(h.rootState(), "game");
  EXPECT_GT(g.gest, 0);
  EXPECT_FALSE(g.videobtnisok);
}

TEST(Panels, NeverTakeTapsAndShowAgainAtEveryCatchUp) {
  GameHarness h;
  h.bootIntoGame();
  // Emitting the signals directly takes effect at once, so the panel can be checked without
  // running a frame in between.
  h.stage.deactivate.emit();
  h.stage.activate.emit();
  EXPECT_EQ(h.root->cm->currentState(), 2);
  h.seconds(5);
  h.stage.deactivate.emit();
  h.stage.activate.emit();
  EXPECT_EQ(h.root->cm->timesShown(), 2);
  bool inPanel = false;
  // A hit could be on something inside the panel, so all parents of the object found are compared
  // with it.
  for (DisplayObject* o = h.stage.hitTest(320, 290); o; o = o->parent()) inPanel = inPanel || o == h.root->cm;
  EXPECT_FALSE(inPanel);
}

// The panels' timelines: each waits while a service's panel covers the stage (modal), then
// plays its own length: the report of the time away twice as long as a tip.
TEST(Panels, WaitWhileTheStageIsCoveredThenPlayTheirLength) {
  struct Case {
    const char* what;
    bool report;  // cm, else cm1
    int states;
  };
  const Case cases[] = {{"the welcome-back report", true, InfoPanel::kReportStates},
                        {"a tip", false, InfoPanel::kTipStates}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness h;
    h.bootIntoGame();
    h.seconds(10);  // whatever the start showed has gone
    InfoPanel& panel = c.report ? *h.root->cm : *h.root->cm1;
    ASSERT_FALSE(panel.showing());
    panel.setMessage("欢迎回来！离开期间来了1人\n获得", 50, "金币");
    h.stage.modal = true;
    panel.gotoAndStop(2);
    h.frames(60);
    EXPECT_EQ(panel.currentState(), 2);
    // The amount is still 0 while the panel waits, although 50 was set; it reaches 50 only once
    // the timeline is allowed to run.
    EXPECT_EQ(panel.shownText(), "欢迎回来！离开期间来了1人\n获得0金币");
    h.stage.modal = false;
    // Counted from state 2, these frames lead to state c.states - 1 at the latest, so the panel
    // must still be visible. The three frames after them carry it to its last state, where it is
    // hidden.
    h.frames(c.states - 3);
    EXPECT_TRUE(panel.showing());
    EXPECT_EQ(panel.shownText(), "欢迎回来！离开期间来了1人\n获得50金币");
    h.frames(3);
    EXPECT_FALSE(panel.showing());
    EXPECT_EQ(panel.currentState(), panel.totalStates());
    EXPECT_EQ(panel.timesShown(), 1);
  }
}

}  // namespace
}  // namespace zoo
