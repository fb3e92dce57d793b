#include "game/game_screen.h"

#include <algorithm>
#include <cmath>

#include "app/app_root.h"
#include "app/info_panel.h"
#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "build_settings.h"
#include "game/home_page.h"
#include "game/mute_toggle.h"
#include "game/nav_bar.h"
#include "game/save_notice.h"
#include "game/video_button.h"
#include "kit/number_text.h"
#include "kit/texts.h"
#include "kit/ui.h"
#include "save/save_keys.h"
#include "services/lumo_ad_sdk.h"

namespace zoo {

namespace {
constexpr int kMusicLoops = 10;
constexpr double kRestDistance = 0.5;  // the glide stops once page 1 is this close to its place
}  // namespace

GameScreen::GameScreen(Runtime& rt, AppRoot& root) : Clip("game", 1), parentObject(&root), rt_(rt) {}

GameScreen::~GameScreen() = default;

DisplayObject* GameScreen::page(int k) const {
  if (k == 1) return level1;
  if (k >= 2 && k <= kPages) return areas[static_cast<size_t>(k - 2)];
  return nullptr;
}

std::int64_t GameScreen::nowSeconds() const { return static_cast<std::int64_t>(std::floor(nowMs() / 1000.0)); }

double GameScreen::nowMs() const {
  const double ms = rt_.clock.wallMs();
  if (!(ms >= kEarliestMs)) return kEarliestMs;  // also a clock that reads NaN
  return std::min(ms, kLatestMs);
}

void GameScreen::onEnterState(int state) {
  if (state == 1) startUp();
}

void GameScreen::buildPages() {
  // The pages are direct children, and each is handed this screen, where the coins are.
  level1 = &add(std::make_unique<HomePage>(rt_, *this));
  for (int n = 1; n <= 15; ++n) {
    auto pg = std::make_unique<AreaPage>(rt_, *this, n);
    pg->name = "level" + std::to_string(n + 1);
    areas[static_cast<size_t>(n - 1)] = &add(std::move(pg));
  }
  // Each page draws within its own screen and the gaps beside it (the home page's walkers
  // step out to the left): a page wholly off the screen, a renderer need not visit at all.
  for (int k = 1; k <= kPages; ++k)
    page(k)->setDrawBounds(Rect{Stage::kWidth - kPageSpacing, 0, 2 * kPageSpacing - Stage::kWidth, Stage::kHeight});
}

void GameScreen::buildLooks() {
  // Behind the pages: what shows in the gap between two pages while they glide.
  // A slice of a hedge with a fence post, whichever part of it the gap uncovers.
  auto backdrop = std::make_unique<Bitmap>("bg/between", 640, 960, 0, 0, "between");
  backdrop->mouseEnabled = false;
  // Seen only in the gaps of a glide: no screen-sized copy of it is kept (5.5 MB at scale 1.5).
  backdrop->seenInPassing = true;
  setChildIndex(addChild(std::move(backdrop)), 0);
  // The coin read-out stands above every page, on a wooden board at the top right.
  auto board = std::make_unique<DisplayObject>("coinBoard");
  board->mouseEnabled = false;
  auto panel = std::make_unique<Shape>(372, 58, 0x6e4523e6, 29);
  panel->stroke = 0xf3d9a4ff;
  panel->strokeWidth = 3;
  panel->mouseEnabled = false;
  board->addChild(std::move(panel));
  auto coinPic = ui::makePicture("emoji/coin", 30, 29, 44, 44);
  coinPic->mouseEnabled = false;
  board->addChild(std::move(coinPic));
  auto t = ui::makeText("coinTextField", "", 56, 4, 306, 50, 28, 0xffe9a8ff, Align::Center);
  coinTextField = t.get();
  board->addChild(std::move(t));
  board->x = 640 - 372 - 12;
  board->y = 12;
  addChild(std::move(board));
  saveNotice = &add(std::make_unique<SaveNotice>());
}

void GameScreen::startUp() {
  buildPages();
  st = &add(std::make_unique<NavBar>(rt_, *this));
  buildLooks();

  // 1. The application's notifications.
  rt_.stage.deactivate.attach(*this, "onDeactivate", [this] { onDeactivate(); });
  rt_.stage.activate.attach(*this, "onActivate", [this] { onActivate(); });
  // The player turned to another window, from where the game may be closed without notice.
  rt_.stage.focusLost.attach(*this, "focusLost", [this] { checkpoint(); });
  // 2. Stay on the first state; the carousel start.
  stop();
  pMax = kPages;
  p = 1;
  textCalm = kEasing;
  w = kPageSpacing;
  fMove();
  rt_.stage.gestureRecognition = true;
  rt_.stage.swipe.attach(*this, "fl_SwipeToGoToNextPreviousFrame",
                         [this](int d) { fl_SwipeToGoToNextPreviousFrame(d); });
  st->leftBtn->click.attach(*this, "leftBtnClick", [this] { leftBtnClick(); });
  st->rightBtn->click.attach(*this, "rightBtnClick", [this] { rightBtnClick(); });
  // On the desktop the arrow keys move between pages as the swipes do.
  rt_.stage.keyDown.attach(*this, "arrowKeys", [this](KeyEvent& ev) {
    if (ev.key == Key::Right) nextPage();
    if (ev.key == Key::Left) previousPage();
  });
  // 3. The record and the root.
  so = SaveRecord::open(rt_);
  // 4. Defaults of a new game.
  count = 0;
  gest = 0;
  coin = kStartCoins;
  megest = 0;
  // 5. What the record says of the game.
  oldt1 = so.readInt("oldtime");
  cflag = so.readBool("cflag");
  ani1Lv = static_cast<int>(so.readInt("ani1Lv"));
  // 6. The mute button from the stored setting.
  sound = so.readBool("soundd");
  level1->myuBtn->gotoAndStop(sound ? MuteToggle::kMuted : MuteToggle::kSoundOn);
  // 7. The rate of the fifteen areas.
  SetUP();
  // 8. Saved totals, only with a saved game. A total that does not read back (damaged
  //    record) keeps the new game's value rather than turning the count into NaN.
  if (ani1Lv != 0) {
    const double savedGest = so.readReal("gest");
    const double savedCoin = so.readReal("coin");
    if (!std::isnan(savedGest)) gest = savedGest;
    if (!std::isnan(savedCoin)) coin = std::fabs(savedCoin);
  }
  // 9. A new game starts its seven days; a running one catches up on the time away.
  if (oldt1 == 0) {
    tim1 = nowSeconds();
    so.writeInt("oldtime", tim1);
    writeOut();
    ki = 7;
    oldt1 = tim1;
  } else {
    Keisan();
    if (removed()) return;  // the catch-up ended the game: nothing of this screen starts
  }
  // 10. The entrance shows how far the zoo has come.
  stageRoadAndGate();
  lastCheckpointMs_ = rt_.clock.steadyMs();
  // 11. The one-second tick.
  gest_timer = std::make_unique<Timer>(rt_.stage, 1000, 0);
  gest_timer->tick.attach(*this, "gestTimerHandler", [this] { gestTimerHandler(); });
  gest_timer->start();
  // 12. The per-frame rule.
  rt_.stage.enterFrame.attach(*this, "displayListDepthOrder", [this] { displayListDepthOrder(); });
  // 13. Music.
  startMusic();
  // 14. Mute and help buttons.
  level1->myuBtn->click.attach(*this, "myuBtnClick", [this] { myuBtnClick(); });
  level1->help_btn->click.attach(*this, "help_link", [this] { help_link(); });
  // 15. The video bonus.
  startVideo();
}

void GameScreen::SetUP() {
  double sum = 0;
  for (AreaPage* a : areas) sum += a ? a->cc : 0;
  count = sum;
}

void GameScreen::gestTimerHandler() {
  gest += count;
  megest += count;
  if (megest >= 1) {
    incoin = roundHalfUp(megest);
    coin += kCoinsPerVisitor * incoin;
    megest -= incoin;
  }
}

void GameScreen::displayListDepthOrder() {
  coinTextField->text = txf(T::CoinsInHand, formatThousands(numberText(coin)));
  tim2 = nowSeconds();
  tim3 = tim2 - tim1;
  if (!cflag) {
    if (gest >= kGoal) {
      leaveFor("ending");
      return;
    }
    if (tim3 >= kDeadlineSeconds) {
      leaveFor("gameover");
      return;
    }
  }
  SetUP();
  if (rt_.clock.steadyMs() - lastCheckpointMs_ >= kCheckpointMs) checkpoint();
}

void GameScreen::checkpoint() {
  if (removed()) return;  // the game has ended: the record is the next screen's now
  if (!paused_) {
    so.writeInt("tim4", nowSeconds());
    so.writeReal("gest", gest);
    so.writeReal("coin", coin);
    for (AreaPage* a : areas) {
      so.writeInt(areaLevelKey(a->area()), a->aniLv);
      so.writeInt(areaTierKey(a->area()), a->aniBer);
    }
  }
  writeOut();
  lastCheckpointMs_ = rt_.clock.steadyMs();
}

bool GameScreen::writeOut() {
  const bool ok = so.flush();
  if (saveNotice) saveNotice->saved(ok);
  return ok;
}

void GameScreen::leaveFor(const char* rootState) {
  cflag = true;
  pauseControl();
  rt_.stage.deactivate.detach(*this, "onDeactivate");
  rt_.stage.activate.detach(*this, "onActivate");
  parentObject->gotoAndStop(rootState);
}

bool GameScreen::catchUpReachesGoal(double gestBefore) const {
  // Would the time-away rate (count / 30 per second) have reached the goal by the deadline?
  const double deadline = static_cast<double>(oldt1 + kDeadlineSeconds);
  const double awayUntilDeadline = std::max(0.0, deadline - static_cast<double>(oldt4));
  return gestBefore + count / kAwayDivisor * awayUntilDeadline >= kGoal;
}

void GameScreen::Keisan() {
  tim1 = oldt1;
  tim2 = nowSeconds();
  tim3 = tim2 - tim1;
  ki = static_cast<int>(std::ceil(static_cast<double>(kDeadlineSeconds - tim3) / kSecondsPerDay));
  oldt4 = so.readInt("tim4");
  // A started game without a pause time (the app was killed before its first pause) counts
  // the time away from the game's start, not from 1970.
  if (oldt4 == 0) oldt4 = oldt1;
  oldt5 = tim2 - oldt4;
  addgset = std::trunc(count * static_cast<double>(oldt5) / kAwayDivisor);
  if (addgset < 0) addgset = -addgset;
  const double gestBefore = gest;
  gest += addgset;
  coin += kCoinsPerVisitor * addgset;
  if (!cflag && tim3 >= kDeadlineSeconds) {
    cflag = true;
    rt_.stage.deactivate.detach(*this, "onDeactivate");
    rt_.stage.activate.detach(*this, "onActivate");
    parentObject->gotoAndStop(catchUpReachesGoal(gestBefore) ? "ending" : "gameover");
    return;
  }
  if (parentObject->cm) {
    if (addgset > 0) {
      // The coins count up as the message comes into view: the template's second number is
      // the count, written between the words before and after it.
      const std::string text = txf(T::WelcomeBackCame, formatThousands(numberText(addgset)));
      const size_t at = text.find("{}");
      parentObject->cm->setMessage(text.substr(0, at), kCoinsPerVisitor * addgset,
                                   at == std::string::npos ? std::string() : text.substr(at + 2));
    } else {
      parentObject->cm->setMessage(tx(T::WelcomeBackQuiet));
    }
    parentObject->cm->gotoAndStop(2);
  }
}

void GameScreen::pauseControl() {
  paused_ = true;
  so.writeInt("tim4", nowSeconds());
  so.writeReal("gest", gest);
  so.writeReal("coin", coin);
  writeOut();
  stopMusic();
  Pause();
  level1->Pause();
  for (AreaPage* a : areas) a->Pause();
}

void GameScreen::unPauseControl() {
  paused_ = false;
  unPause();
  level1->unPause();
  for (AreaPage* a : areas) a->unPause();
  Keisan();
}

void GameScreen::Pause() {
  rt_.stage.enterFrame.detach(*this, "displayListDepthOrder");
  detachButtonHandlers();
}

void GameScreen::unPause() {
  rt_.stage.enterFrame.attach(*this, "displayListDepthOrder", [this] { displayListDepthOrder(); });
  attachButtonHandlers();
}

void GameScreen::detachButtonHandlers() {
  level1->myuBtn->click.detach(*this, "myuBtnClick");
  level1->help_btn->click.detach(*this, "help_link");
  st->rightBtn->click.detach(*this, "rightBtnClick");
  st->leftBtn->click.detach(*this, "leftBtnClick");
  st->homeBtn->click.detach(*this, "homeBtnClick");
}

void GameScreen::attachButtonHandlers() {
  level1->myuBtn->click.attach(*this, "myuBtnClick", [this] { myuBtnClick(); });
  level1->help_btn->click.attach(*this, "help_link", [this] { help_link(); });
  st->rightBtn->click.attach(*this, "rightBtnClick", [this] { rightBtnClick(); });
  st->leftBtn->click.attach(*this, "leftBtnClick", [this] { leftBtnClick(); });
  st->homeBtn->click.attach(*this, "homeBtnClick", [this] { homeBtnClick(); });
}

void GameScreen::onDeactivate() { pauseControl(); }
void GameScreen::onActivate() { unPauseControl(); }

void GameScreen::stageRoadAndGate() {
  int road = 1, mon = 1;
  if (gest >= 5'000'000) {
    road = 3, mon = 3;
  } else if (gest >= 1'000'000) {
    road = 2, mon = 2;
  } else if (gest >= 100'000) {
    road = 1, mon = 2;
  }
  level1->road->gotoAndStop(road);
  level1->mon->gotoAndStop(mon);
}

void GameScreen::startMusic() { bgm_channel = rt_.sound.playMusic(musicFile, 0, kMusicLoops); }

void GameScreen::stopMusic() {
  if (bgm_channel != 0) rt_.sound.stopMusic(bgm_channel);
}

void GameScreen::myuBtnClick() {
  sound = so.readBool("soundd");
  if (!sound) {
    so.writeBool("soundd", true);
    writeOut();
    level1->myuBtn->gotoAndStop(MuteToggle::kMuted);
  } else {
    so.writeBool("soundd", false);
    writeOut();
    level1->myuBtn->gotoAndStop(MuteToggle::kSoundOn);
  }
}

void GameScreen::help_link() {
  level1->help_btn->press();
  ui::playClickSound(rt_);
  rt_.stage.deactivate.detach(*this, "onDeactivate");
  rt_.stage.activate.detach(*this, "onActivate");
  pauseControl();
  parentObject->gotoAndStop("help");
}

// Carousel.

void GameScreen::layoutStep(bool eased) {
  const double target = -w * (p - 1);
  if (eased) {
    level1->x += (target - level1->x) / textCalm;
  } else {
    level1->x = target;
  }
  for (int k = 2; k <= kPages; ++k) page(k)->x = page(k - 1)->x + w;
  st->gotoAndStop(p);
}

void GameScreen::fMove() { layoutStep(false); }

void GameScreen::eMove() {
  layoutStep(true);
  const double target = -w * (p - 1);
  if (std::fabs(target - level1->x) < kRestDistance) {
    // At rest: the pages take their exact places and the glide stops until the next change.
    fMove();
    stopEasing();
  }
}

void GameScreen::startEasing() {
  easing_ = true;
  rt_.stage.enterFrame.attach(*this, "eMove", [this] { eMove(); });
}

void GameScreen::stopEasing() {
  easing_ = false;
  rt_.stage.enterFrame.detach(*this, "eMove");
}

void GameScreen::nextPage() {
  if (p < pMax) {
    startEasing();
    ++p;
  }
}

void GameScreen::previousPage() {
  if (p > 1) {
    startEasing();
    --p;
  }
}

void GameScreen::fl_SwipeToGoToNextPreviousFrame(int direction) {
  if (direction == -1) {
    nextPage();
  } else if (direction == 1) {
    previousPage();
  }
}

void GameScreen::leftBtnClick() {
  st->leftBtn->press();
  ui::playClickSound(rt_);
  nextPage();
}

void GameScreen::rightBtnClick() {
  st->rightBtn->press();
  ui::playClickSound(rt_);
  previousPage();
}

// Video bonus.

void GameScreen::startVideo() {
  videobtnisok = false;
  monitor = rt_.connectivity.create(settings::kProbeUrl);
  if (monitor) {
    monitor->status.attach(*this, "checkHTTP", [this](bool ok) { checkHTTP(ok); });
  }
  rt_.stage.enterFrame.attach(*this, "moveStage", [this] { moveStage(); });
  LumoADSDK::getInstance(rt_).LoadVideoAD(settings::kAdVideoId);
  st->homeBtn->click.attach(*this, "homeBtnClick", [this] { homeBtnClick(); });
  if (monitor) monitor->start();
}

void GameScreen::checkHTTP(bool reachable) {
  if (reachable) rt_.stage.enterFrame.attach(*this, "timeOver", [this] { timeOver(); });
}

void GameScreen::timeOver() {
  const double last = so.readReal("videocdtime");
  if (nowMs() - last > kVideoCooldownMs) videobtnisok = true;
}

void GameScreen::moveStage() {
  if (!videobtnisok) {
    st->homeBtn->click.detach(*this, "homeBtnClick");
    st->homeBtn->gotoAndStop("off");
  } else {
    st->homeBtn->gotoAndStop("on");
    st->homeBtn->click.attach(*this, "homeBtnClick", [this] { homeBtnClick(); });
  }
}

void GameScreen::homeBtnClick() {
  // The handler outlives the button's availability until the next frame's rule (it is
  // attached at start and by unPause); a tap on a button that is off pays nothing, so two
  // taps in one frame cannot take the bonus twice.
  if (!videobtnisok) return;
  LumoADSDK::getInstance(rt_).ShowVideoAD();
  const double t = nowMs();
  st->homeBtn->gotoAndStop("off");
  videobtnisok = false;
  ui::playClickSound(rt_);
  coin += kVideoBonus;
  so.writeReal("coin", coin);
  so.writeReal("videocdtime", t);
  // One write-out with everything else the game holds, so the bonus never reaches the
  // record without the purchases made before it.
  checkpoint();
  st->bonusCredited(kVideoBonus);
  // The last step would ask this screen to play on from a state named "game"; the screen has
  // no such state, so it is left out: the coins, the record and the button are settled.
}

}  // namespace zoo
