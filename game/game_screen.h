// GameScreen: the screen of the app root's "game" state. It owns the zoo's economy (visitor
// and coin totals, the one-second tick, the catch-up for time away, the deadline and the
// goal), the pause and resume procedure, the sixteen-page carousel, the music and the mute
// button, the help button and the rewarded-video bonus.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/clip.h"
#include "engine/runtime.h"
#include "engine/timer.h"
#include "save/save_record.h"

namespace zoo {

class AppRoot;
class AreaPage;
class HomePage;
class NavBar;
class SaveNotice;
class Text;

class GameScreen : public Clip {
 public:
  static constexpr double kGoal = 10'000'000'000.0;
  static constexpr std::int64_t kDeadlineSeconds = 604'800;
  static constexpr std::int64_t kSecondsPerDay = 86'400;
  static constexpr double kStartCoins = 3000;
  static constexpr double kCoinsPerVisitor = 50;
  static constexpr double kAwayDivisor = 30;
  static constexpr double kVideoCooldownMs = 150'000;
  static constexpr double kVideoBonus = 50'000;
  static constexpr int kPages = 16;
  static constexpr double kPageSpacing = 720;
  static constexpr double kEasing = 10;
  // While the game runs, what the pause would write is written out at least this often (of
  // play, on the steady clock), so a kill, a crash or a power cut loses at most this much.
  static constexpr double kCheckpointMs = 25'000;
  // The wall clock as the game reads it: from 1 January 1970 00:00:01 to the last second of
  // the year 9999, the range of the record's second counts. A clock beyond either end reads
  // as that end (1970 itself would read as "no game started").
  static constexpr double kEarliestMs = 1'000;
  static constexpr double kLatestMs = 253'402'300'799'999;

  GameScreen(Runtime& rt, AppRoot& root);
  ~GameScreen() override;

  // Economy.
  double count = 0;   // visitors per second, the sum of the fifteen area rates
  double gest = 0;    // visitor total
  double coin = 0;    // coin total (whole)
  double megest = 0;  // visitors counted by the tick, not yet paid in coins
  int ki = 0;         // days left, as the last catch-up computed it
  bool cflag = false;
  std::int64_t oldt1 = 0, oldt4 = 0, oldt5 = 0;  // seconds (64-bit: no trouble in 2038)
  std::int64_t tim1 = 0, tim2 = 0, tim3 = 0;
  int ani1Lv = 0;
  double addgset = 0, incoin = 0;
  bool sound = false;  // the stored mute setting as last read

  // Carousel.
  int pMax = kPages;
  int p = 1;
  double textCalm = kEasing;
  double w = kPageSpacing;

  // Video bonus.
  bool videobtnisok = false;

  AppRoot* parentObject = nullptr;
  SaveRecord so;

  HomePage* level1 = nullptr;
  std::array<AreaPage*, 15> areas{};  // level2 ... level16: areas[n-1] is area n
  NavBar* st = nullptr;
  Text* coinTextField = nullptr;
  SaveNotice* saveNotice = nullptr;

  // Page k (1..16) as a display object: the home page or an area page.
  DisplayObject* page(int k) const;
  AreaPage* areaPage(int area) const { return areas[static_cast<size_t>(area - 1)]; }

  // Operations.
  void SetUP();
  void Keisan();
  void pauseControl();
  void unPauseControl();
  void Pause();
  void unPause();
  // A checkpoint: writes what the pause writes (tim4, gest, coin, every area's level and
  // tier) in one write-out, pausing nothing. The time after it counts as time away at the
  // next start, as after a pause. While the game is paused the record already holds the
  // pause, which a checkpoint must not move on: it then only writes out what was set.
  void checkpoint();
  bool paused() const { return paused_; }
  void fMove();
  // Requests from swipes and arrows.
  void nextPage();
  void previousPage();
  bool easing() const { return easing_; }

  // The current second (wall clock) and milliseconds.
  std::int64_t nowSeconds() const;
  double nowMs() const;

  std::string musicFile = "bgm5.mp3";
  int bgm_channel = 0;

 protected:
  void onEnterState(int state) override;

 private:
  void startUp();
  void buildPages();
  void buildLooks();
  void gestTimerHandler();
  void displayListDepthOrder();
  void layoutStep(bool eased);
  void eMove();
  void startEasing();
  void stopEasing();
  void onDeactivate();
  void onActivate();
  // An outcome of the per-frame check: saves through the pause procedure, then leaves.
  void leaveFor(const char* rootState);
  bool catchUpReachesGoal(double gestBefore) const;
  void stageRoadAndGate();
  void startMusic();
  void stopMusic();
  void myuBtnClick();
  void help_link();
  void leftBtnClick();
  void rightBtnClick();
  void fl_SwipeToGoToNextPreviousFrame(int direction);
  // Video bonus.
  void startVideo();
  void checkHTTP(bool reachable);
  void timeOver();
  void moveStage();
  void homeBtnClick();
  void attachButtonHandlers();
  void detachButtonHandlers();
  // Writes the record out and shows the outcome on the save notice.
  bool writeOut();

  Runtime& rt_;
  std::unique_ptr<Timer> gest_timer;
  std::unique_ptr<ConnectivityMonitor> monitor;
  bool easing_ = false;
  bool paused_ = false;
  double lastCheckpointMs_ = 0;  // steady clock
};

}  // namespace zoo
