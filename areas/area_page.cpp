#include "areas/area_page.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "animals/wanderer.h"
#include "areas/area_table.h"
#include "areas/level_up_window.h"
#include "areas/tier_up_effect.h"
#include "areas/tier_window.h"
#include "game/game_screen.h"
#include "kit/number_text.h"
#include "kit/texts.h"
#include "kit/ui.h"
#include "save/save_keys.h"

namespace zoo {

namespace {

constexpr int kTiers = 5;
constexpr int kSecondLook = 2;  // the state of an animal's zm that shows its upgraded look
constexpr double kAnimalStartX = 300;
constexpr double kAnimalStartY = 460;
constexpr T kRateText = T::VisitorsPerSecond;
constexpr const char* kFrameKey = "displayListDepthOrder";
constexpr const char* kLevupKey = "levupBtnClick";
constexpr const char* kBerupKey = "berupBtnClick";
constexpr const char* kTuikaKey = "tuikaBtnClick";

// Layout of the page, in page coordinates (640 x 960).
namespace layout {
constexpr double kStageW = 640, kStageH = 960;
// The sign stands at the top left, level with the game screen's coin board at the top right.
constexpr double kSignX = 12, kSignY = 12, kSignW = 236, kSignH = 58;
constexpr double kRateX = 30, kRateY = 130, kRateW = 580, kRateH = 60, kRateSize = 46;
constexpr double kGaugeX = 320, kGaugeY = 222, kGaugeStep = 58, kStarSize = 50;
constexpr double kCrowdY = 636, kCrowdSize = 58, kCrowdStep = 64, kCrowdRowStep = 30;
constexpr int kCrowdPerRow = 8;
constexpr int kCrowdStates = 10;
constexpr double kButtonY = 680, kButtonW = 262, kButtonH = 104;
constexpr double kLevupX = 42, kBerupX = 336;
constexpr double kTuikaX = 110, kTuikaY = 672, kTuikaW = 420, kTuikaH = 124;
}  // namespace layout

// People in the crowd picture, by state: one visitor at the first level, a throng at the last.
constexpr const char* kVisitors[] = {"emoji/man",  "emoji/woman",   "emoji/boy",     "emoji/girl",   "emoji/grandma",
                                     "emoji/family", "emoji/child", "emoji/grandpa", "emoji/person", "emoji/keeper"};

// The last state is the throng: two full rows.
int crowdSize(int state) { return state < layout::kCrowdStates ? state : 2 * layout::kCrowdPerRow; }

std::unique_ptr<DisplayObject> makeCrowd(int state) {
  auto crowd = std::make_unique<DisplayObject>();
  const int n = crowdSize(state);
  const int rows = (n + layout::kCrowdPerRow - 1) / layout::kCrowdPerRow;
  // Back rows first, so that the front row stands before them.
  for (int row = rows - 1; row >= 0; --row) {
    const int first = row * layout::kCrowdPerRow;
    const int inRow = std::min(layout::kCrowdPerRow, n - first);
    for (int col = 0; col < inRow; ++col) {
      const double x = layout::kStageW / 2 + (col - (inRow - 1) / 2.0 + (row % 2) * 0.5) * layout::kCrowdStep;
      const double y = layout::kCrowdY - row * layout::kCrowdRowStep;
      crowd->addChild(ui::makePicture(kVisitors[static_cast<size_t>(first + col) % std::size(kVisitors)], x, y,
                                      layout::kCrowdSize, layout::kCrowdSize));
    }
  }
  crowd->setHitArea(Rect{});
  return crowd;
}

std::unique_ptr<DisplayObject> makeStars(int lit) {
  auto row = std::make_unique<DisplayObject>();
  auto plate = std::make_unique<Shape>(kTiers * layout::kGaugeStep + 24, layout::kStarSize + 16, 0xffffff70,
                                       (layout::kStarSize + 16) / 2);
  plate->x = -(kTiers * layout::kGaugeStep + 24) / 2;
  plate->y = -(layout::kStarSize + 16) / 2;
  row->addChild(std::move(plate));
  for (int i = 0; i < kTiers; ++i) {
    auto star = ui::makePicture("emoji/star", (i - (kTiers - 1) / 2.0) * layout::kGaugeStep, 0, layout::kStarSize,
                                layout::kStarSize);
    if (i >= lit) {
      star->tint = 0x8c8c8cff;
      star->alpha = 0.8;
    }
    row->addChild(std::move(star));
  }
  row->setHitArea(Rect{});
  return row;
}

}  // namespace

AreaPage::AreaPage(Runtime& rt, GameScreen& game, int areaNumber)
    : Clip("level" + std::to_string(areaNumber + 1), 1), info(areaInfo(areaNumber)), rt_(rt), game_(game) {
  buildLooks();
}

AreaPage::~AreaPage() = default;

int AreaPage::area() const { return info.area; }

void AreaPage::buildLooks() {
  using namespace layout;
  auto backdrop = std::make_unique<Bitmap>(info.backdrop, kStageW, kStageH, 0, 0, "gg");
  backdrop->mouseEnabled = false;
  gg = &addChild(std::move(backdrop));

  // The area's name on a wooden sign hanging at the top.
  auto sign = std::make_unique<DisplayObject>("sign");
  sign->x = kSignX;
  sign->y = kSignY;
  sign->addChild(ui::makePanel(kSignW, kSignH, ui::kWood, 18));
  sign->addChild(ui::makePicture(info.emoji, 34, kSignH / 2, 44, 44));
  auto name = ui::makeText("nameTextField", tx(info.name), 60, 0, kSignW - 70, kSignH, 30, ui::kWhite);
  name->outline = ui::kWoodDark;
  name->outlineWidth = 3;
  sign->addChild(std::move(name));
  sign->setHitArea(Rect{});
  addChild(std::move(sign));

  // The tier gauge: state = tier, as many gold stars lit.
  auto g = std::make_unique<Clip>("gauge", kTiers);
  g->x = kGaugeX;
  g->y = kGaugeY;
  for (int s = 1; s <= kTiers; ++s) g->place(s, s, [s] { return makeStars(s); });
  gauge = &add(std::move(g));

  auto rate = ui::makeText("seTextField", "", kRateX, kRateY, kRateW, kRateH, kRateSize, ui::kWhite);
  rate->outline = 0x2b4a1cff;
  rate->outlineWidth = 4;
  seTextField = &add(std::move(rate));

  auto crowd = std::make_unique<Clip>("kyaku", kCrowdStates);
  for (int s = 1; s <= kCrowdStates; ++s) crowd->place(s, s, [s] { return makeCrowd(s); });
  crowd->setHitArea(Rect{});
  kyaku = &add(std::move(crowd));

  auto lev = std::make_unique<ui::PressButton>("levupBtn", tx(T::LevelUpButton), kButtonW, kButtonH, ui::kAccent, 38,
                                               "emoji/person");
  lev->x = kLevupX;
  lev->y = kButtonY;
  levupBtn = &add(std::move(lev));
  auto ber = std::make_unique<ui::PressButton>("berupBtn", tx(T::TierButton), kButtonW, kButtonH, ui::kGreenButton, 38,
                                               "emoji/star");
  ber->x = kBerupX;
  ber->y = kButtonY;
  berupBtn = &add(std::move(ber));

  if (!info.openAtStart) {
    // The locked area: a big invitation to buy its first animal, with a hint below it.
    auto tuika = std::make_unique<ui::PressButton>("tuikaBtn", tx(T::AddAnimalButton), kTuikaW, kTuikaH, ui::kAccent,
                                                   46,
                                                   "emoji/paw");
    tuika->x = kTuikaX;
    tuika->y = kTuikaY;
    auto lock = ui::makePicture("emoji/lock", kTuikaW / 2, -260, 150, 150, "lock");
    lock->alpha = 0.9;
    tuika->addChild(std::move(lock));
    auto hint = ui::makeText("hint", tx(T::AddAnimalHint), -60, kTuikaH + 18, kTuikaW + 120, 44, 28,
                             ui::kWhite);
    hint->outline = 0x00000088;
    hint->outlineWidth = 3;
    tuika->addChild(std::move(hint));
    tuikaBtn = &add(std::move(tuika));
  }

  // The celebration plays over the page, and a window opened meanwhile stands above it.
  winTwitte = &add(std::make_unique<TierUpEffect>(rt_, *this));
  winLev = &add(std::make_unique<LevelUpWindow>(rt_, *this));
  winBer = &add(std::make_unique<TierWindow>(rt_, *this));
}

void AreaPage::onEnterState(int state) {
  if (state == 1) start();
}

void AreaPage::start() {
  stop();
  so = SaveRecord::open(rt_);
  const double startRate = info.openAtStart ? info.base : 0;
  c = startRate;
  cc = startRate;
  aniLv = static_cast<int>(so.readInt(areaLevelKey(info.area)));
  aniBer = static_cast<int>(so.readInt(areaTierKey(info.area)));
  if (!info.openAtStart) {
    if (aniBer == 0) {
      gauge->visible = false;
      seTextField->visible = false;
      levupBtn->visible = false;
      berupBtn->visible = false;
    } else {
      tuikaBtn->visible = false;
    }
  }
  aflag = 0;
  for (size_t i = 0; i < ani.size(); ++i) {
    const char* cls = info.animals[i];
    if (!cls) continue;
    waiting_[i] = makeAnimal(rt_, cls);
    if (!waiting_[i]) continue;
    waiting_[i]->name = "ani" + std::to_string(i + 1);
    waiting_[i]->x = kAnimalStartX;
    waiting_[i]->y = kAnimalStartY;
    ani[i] = waiting_[i].get();
  }
  SetUP();
  attachPageHandlers();
  if (tuikaBtn) tuikaBtn->click.attach(*this, kTuikaKey, [this] { tuikaBtnClick(); });
}

bool AreaPage::notOpened() const { return !info.openAtStart && aniBer == 0; }

int AreaPage::effectiveTier() const {
  if (info.openAtStart) return std::max(aniBer, 1);
  return aniBer;
}

void AreaPage::SetUP() {
  if (info.openAtStart && aniLv == 0) {
    // A fresh area opens at level 1, tier 1, and keeps its start rate.
    aniLv = 1;
    aniBer = 1;
  } else if (aniLv != 0) {
    c = info.base;
    if (!info.openAtStart) cc = info.base;
    // Repeated multiplication, once per level; once the rate is infinite it stays so.
    for (int i = 1; i <= aniLv && std::isfinite(c); ++i) c *= info.factor;
  }
  const int tier = effectiveTier();
  if (tier >= 1 && tier <= kTiers) {
    cc = c * tierMultiplier(tier);
  } else if (!info.openAtStart) {
    cc = 0;  // a locked area not yet opened draws nobody, whatever its level says
  }
  cc = roundHundredths(cc);
  gauge->gotoAndStop(aniBer);
  kyaku->gotoAndStop(aniLv);
  showAnimals();
}

void AreaPage::showAnimal(int i) {
  auto idx = static_cast<size_t>(i);
  if (waiting_[idx]) {
    addChild(std::move(waiting_[idx]));
  } else if (ani[idx] && contains(*ani[idx])) {
    bringToFront(*ani[idx]);
  }
}

void AreaPage::showAnimals() {
  const int tier = effectiveTier();
  if (tier < 1 || tier > kTiers) return;
  const bool twoAnimals = info.animals[2] == nullptr;
  showAnimal(0);
  if (tier >= 2 && info.openAtStart && ani[0]) ani[0]->zm().gotoAndStop(kSecondLook);
  if (tier >= 3) showAnimal(1);
  if (tier >= 5) {
    if (twoAnimals) {
      if (ani[1]) ani[1]->zm().gotoAndStop(kSecondLook);
    } else {
      showAnimal(2);
    }
  }
  aflag = tier;
}

void AreaPage::displayListDepthOrder() {
  seTextField->text = txf(kRateText, formatThousands(numberText(cc)));

  int named = 0;
  if (aflag >= 5) {
    named = 3;
  } else if (aflag >= 3) {
    named = 2;
  } else if (aflag >= 1) {
    named = 1;
  }
  std::array<Wanderer*, 3> sorted{};
  size_t n = 0;
  for (int i = 0; i < named; ++i) {
    Wanderer* a = ani[static_cast<size_t>(i)];
    if (a && contains(*a)) sorted[n++] = a;
  }
  const auto end = sorted.begin() + static_cast<std::ptrdiff_t>(n);
  std::stable_sort(sorted.begin(), end, [](const Wanderer* a, const Wanderer* b) { return a->y < b->y; });
  for (size_t i = 0; i < n; ++i) setChildIndex(*sorted[i], static_cast<int>(i));
  setChildIndex(*gauge, 0);
  setChildIndex(*gg, 0);
}

void AreaPage::levupBtnClick() {
  levupBtn->press();
  playClickSound();
  levupBtn->visible = false;
  berupBtn->visible = false;
  winLev->gotoAndStop(2);
}

void AreaPage::berupBtnClick() {
  berupBtn->press();
  playClickSound();
  levupBtn->visible = false;
  berupBtn->visible = false;
  winBer->gotoAndStop(2);
}

void AreaPage::tuikaBtnClick() {
  if (!tuikaBtn) return;
  tuikaBtn->press();
  playClickSound();
  tuikaBtn->visible = false;
  winBer->gotoAndStop(2);
}

void AreaPage::showButtonsAfterWindow() {
  if (notOpened()) {
    if (tuikaBtn) tuikaBtn->visible = true;
  } else {
    berupBtn->visible = true;
    levupBtn->visible = true;
  }
}

void AreaPage::playClickSound() { ui::playClickSound(rt_); }

void AreaPage::attachPageHandlers() {
  rt_.stage.enterFrame.attach(*this, kFrameKey, [this] { displayListDepthOrder(); });
  levupBtn->click.attach(*this, kLevupKey, [this] { levupBtnClick(); });
  berupBtn->click.attach(*this, kBerupKey, [this] { berupBtnClick(); });
}

void AreaPage::Pause() {
  so.writeInt(areaLevelKey(info.area), aniLv);
  so.writeInt(areaTierKey(info.area), aniBer);
  so.flush();
  rt_.stage.enterFrame.detach(*this, kFrameKey);
  berupBtn->click.detach(*this, kBerupKey);
  levupBtn->click.detach(*this, kLevupKey);
}

void AreaPage::unPause() { attachPageHandlers(); }

}  // namespace zoo
