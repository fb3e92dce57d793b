#include "areas/area_page.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "animals/wanderer.h"
#include "areas/level_up_window.h"
#include "areas/tier_up_effect.h"
#include "areas/tier_window.h"
#include "balance/area_table.h"
#include "game/game_screen.h"
#include "kit/effects.h"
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
constexpr const char* kAffordMark = "!";
constexpr int kMarkBeatFrames = 35;  // the "!" marks swell and settle about once a second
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
constexpr double kCrowdFeetY = 678, kCrowdSize = 90, kCrowdStep = 64, kCrowdRowStep = 16;
constexpr double kCrowdShrink = 0.07;  // each row further back is drawn this much smaller
constexpr int kCrowdPerRow = 8;
constexpr int kCrowdStates = 10;
constexpr double kButtonY = 680, kButtonW = 262, kButtonH = 104;
constexpr double kLevupX = 42, kBerupX = 336;
constexpr double kTuikaX = 110, kTuikaY = 672, kTuikaW = 420, kTuikaH = 124;
// The tags on the buttons: the level above 升级, the prices and the tier's condition below.
constexpr double kTagH = 40, kTagGap = 12, kLevelTagW = 170, kLevelTagH = 36;
constexpr double kMarkSize = 46;
}  // namespace layout

constexpr Color kTagFill = 0x3a2a1acc;
constexpr Color kTagText = 0xffe9a8ff;
constexpr Color kMarkRed = 0xe8402eff;

// A dark pill with a light text, w x h, top-left at (x, y).
Text* addTag(DisplayObject& parent, double x, double y, double w, double h, double size) {
  auto tag = std::make_unique<DisplayObject>();
  tag->x = x;
  tag->y = y;
  auto pill = std::make_unique<Shape>(w, h, kTagFill, h / 2);
  pill->stroke = 0xffffff66;
  pill->strokeWidth = 2;
  tag->addChild(std::move(pill));
  auto t = ui::makeText({}, "", 8, 0, w - 16, h, size, kTagText);
  Text* text = &tag->add(std::move(t));
  tag->setHitArea(Rect{});
  parent.addChild(std::move(tag));
  return text;
}

// The mark that says "you can afford this": a red dot with "!" on the button's corner.
DisplayObject* addAffordMark(DisplayObject& button, double x, double y) {
  using namespace layout;
  auto mark = std::make_unique<DisplayObject>();
  mark->x = x;
  mark->y = y;
  auto dot = std::make_unique<Shape>(kMarkSize, kMarkSize, kMarkRed, kMarkSize / 2);
  dot->x = dot->y = -kMarkSize / 2;
  dot->stroke = ui::kWhite;
  dot->strokeWidth = 4;
  mark->addChild(std::move(dot));
  mark->addChild(ui::makeText({}, kAffordMark, -kMarkSize / 2, -kMarkSize / 2, kMarkSize, kMarkSize, 32, ui::kWhite));
  mark->setHitArea(Rect{});
  mark->visible = false;
  return &button.addChild(std::move(mark));
}

// People in the crowd picture, by state: one visitor at the first level, a throng at the last.
constexpr const char* kVisitors[] = {"people/man",     "people/woman", "people/boy",    "people/girl",
                                     "people/grandma", "people/child", "people/keeper", "people/grandpa",
                                     "people/woman",   "people/boy"};

// Back rows first, so that the front row stands before them.
std::unique_ptr<DisplayObject> crowdRows(const CrowdShape& shape, int people) {
  auto rows = std::make_unique<DisplayObject>();
  rows->mouseEnabled = false;
  const int n = std::min(people, shape.rows * shape.perRow);
  const int rowCount = (n + shape.perRow - 1) / shape.perRow;
  const double step = layout::kCrowdStep * layout::kCrowdPerRow / shape.perRow;
  for (int row = rowCount - 1; row >= 0; --row) {
    const int first = row * shape.perRow;
    const int inRow = std::min(shape.perRow, n - first);
    const double size = layout::kCrowdSize * (1 - layout::kCrowdShrink * row);
    for (int col = 0; col < inRow; ++col) {
      const double x = layout::kStageW / 2 + (col - (inRow - 1) / 2.0 + (row % 2) * 0.5) * step;
      auto who = std::make_unique<Bitmap>(kVisitors[static_cast<size_t>(first + col * 3 + row) % std::size(kVisitors)],
                                          size, size, 0.5, 0.953);
      who->x = x;
      who->y = layout::kCrowdFeetY - row * layout::kCrowdRowStep;
      who->mouseEnabled = false;
      rows->addChild(std::move(who));
    }
  }
  // A packed house waves balloons over the heads.
  for (int b = 0; b < shape.balloons; ++b) {
    const double x = 70 + b * (layout::kStageW - 140) / std::max(1, shape.balloons - 1);
    rows->addChild(ui::makePicture("emoji/balloon", x, layout::kCrowdFeetY - 96 - (b % 2) * 14, 40, 40));
  }
  return rows;
}

// State s of kyaku: s visitors in a row; the last state, a throng that still grows with the
// level (the page rebuilds it when its level rises, see growCrowd).
std::unique_ptr<DisplayObject> makeCrowd(int state, int level) {
  auto crowd = std::make_unique<DisplayObject>();
  const CrowdShape shape = crowdShape(state < layout::kCrowdStates ? state : std::max(level, state));
  crowd->addChild(crowdRows(shape, state < layout::kCrowdStates ? state : shape.rows * shape.perRow));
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

CrowdShape crowdShape(int level) {
  // Up to the tenth level one more visitor a level; then the throng fills row after row.
  struct Step {
    int fromLevel;
    CrowdShape shape;
  };
  static constexpr Step kSteps[] = {
      {400, {4, 12, 6}}, {200, {4, 12, 3}}, {100, {4, 10, 0}}, {50, {3, 10, 0}}, {25, {3, 8, 0}}, {10, {2, 8, 0}},
  };
  for (const Step& st : kSteps)
    if (level >= st.fromLevel) return st.shape;
  return CrowdShape{1, std::max(level, 1), 0};
}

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
  for (int s = 1; s <= kCrowdStates; ++s) crowd->place(s, s, [this, s] { return makeCrowd(s, aniLv); });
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
                                                   46, "emoji/paw");
    tuika->x = kTuikaX;
    tuika->y = kTuikaY;
    auto lock = ui::makePicture("emoji/lock", kTuikaW / 2, -260, 150, 150, "lock");
    lock->alpha = 0.9;
    tuika->addChild(std::move(lock));
    auto hint = ui::makeText("hint", tx(T::AddAnimalHint), -60, kTuikaH + 18, kTuikaW + 120, 44, 28, ui::kWhite);
    hint->outline = 0x00000088;
    hint->outlineWidth = 3;
    tuika->addChild(std::move(hint));
    tuikaBtn = &add(std::move(tuika));
  }
  buildHints();

  // The celebration plays over the page, and a window opened meanwhile stands above it.
  winTwitte = &add(std::make_unique<TierUpEffect>(rt_, *this));
  winLev = &add(std::make_unique<LevelUpWindow>(rt_, *this));
  winBer = &add(std::make_unique<TierWindow>(rt_, *this));
}

void AreaPage::buildHints() {
  using namespace layout;
  // On the buttons, so that they hide with them while a window is open.
  hints_.level = addTag(*levupBtn, (kButtonW - kLevelTagW) / 2, -kLevelTagH / 2 - 4, kLevelTagW, kLevelTagH, 24);
  hints_.levelPrice = addTag(*levupBtn, 0, kButtonH + kTagGap, kButtonW, kTagH, 26);
  hints_.levelMark = addAffordMark(*levupBtn, kButtonW - 8, 4);
  hints_.tierNote = addTag(*berupBtn, 0, kButtonH + kTagGap, kButtonW, kTagH, 26);
  hints_.tierMark = addAffordMark(*berupBtn, kButtonW - 8, 4);
  if (tuikaBtn) {
    hints_.openPrice = addTag(*tuikaBtn, (kTuikaW - 220) / 2, -kTagH / 2 - 4, 220, kTagH, 28);
    hints_.openMark = addAffordMark(*tuikaBtn, kTuikaW - 10, 6);
  }
}

void AreaPage::refreshHints() {
  const HintInputs now{aniLv, berupBtn->visible ? winBer->currentStep() : -2, levupBtn->visible, berupBtn->visible,
                       tuikaBtn && tuikaBtn->visible};
  if (!(now == hints_.madeFor)) {
    hints_.madeFor = now;
    hints_.levelCost = hints_.tierCost = hints_.openCost = -1;
    if (now.levelShown) {
      hints_.levelCost = winLev->nextPrice(so);
      hints_.level->text = txf(T::LevelTag, std::to_string(aniLv));
      hints_.levelPrice->text = txf(T::CoinPrice, formatThousands(numberText(hints_.levelCost)));
    }
    if (now.tierShown) {
      if (now.step < 0) {
        hints_.tierNote->text = tx(info.maxTitle);
      } else if (winBer->lockedByLevel(now.step)) {
        hints_.tierNote->text = txf(info.unlockWording, std::to_string(tierStepLevel(now.step)));
      } else {
        hints_.tierCost = winBer->stepPrice(now.step);
        hints_.tierNote->text = txf(T::CoinPrice, formatThousands(numberText(hints_.tierCost)));
      }
    }
    if (now.openShown) {
      hints_.openCost = winBer->stepPrice(0);
      hints_.openPrice->text = txf(T::CoinPrice, formatThousands(numberText(hints_.openCost)));
    }
  }
  const double coins = game_.coin;
  // A gentle beat, the same on every mark, so that they read as one kind of sign.
  const double beat = 1 + 0.08 * fx::beat(rt_.stage.frame(), kMarkBeatFrames);
  auto mark = [&](DisplayObject* m, bool shown, double price) {
    if (!m || !shown) return;
    const bool on = price >= 0 && coins >= price;
    m->visible = on;
    m->scaleX = m->scaleY = on ? beat : 1;
  };
  mark(hints_.levelMark, now.levelShown, hints_.levelCost);
  mark(hints_.tierMark, now.tierShown, hints_.tierCost);
  mark(hints_.openMark, now.openShown, hints_.openCost);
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
  growCrowd();
  showAnimals();
}

void AreaPage::growCrowd() {
  // The crowd's last state stands for every level from there on; its throng keeps growing.
  if (kyaku->currentState() != kyaku->totalStates() || kyaku->numChildren() == 0) return;
  DisplayObject& crowd = *kyaku->childAt(0);
  const CrowdShape shape = crowdShape(aniLv);
  if (crowd.numChildren() == 0 || shape == shownCrowd_) return;
  crowd.removeChild(*crowd.childAt(0));
  crowd.addChild(crowdRows(shape, shape.rows * shape.perRow));
  shownCrowd_ = shape;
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
  // The order this makes: the backdrop, the gauge, then the animals from the back. Most frames
  // nobody crossed anybody, and the children already stand so.
  std::array<const DisplayObject*, 5> front{};
  size_t m = 0;
  if (gg && contains(*gg)) front[m++] = gg;
  if (gauge && contains(*gauge)) front[m++] = gauge;
  for (size_t i = 0; i < n; ++i) front[m++] = sorted[i];
  bool unchanged = true;
  for (size_t k = 0; k < m && unchanged; ++k) unchanged = childAt(static_cast<int>(k)) == front[k];
  if (!unchanged) {
    for (size_t i = 0; i < n; ++i) setChildIndex(*sorted[i], static_cast<int>(i));
    setChildIndex(*gauge, 0);
    setChildIndex(*gg, 0);
  }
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
  rt_.stage.enterFrame.attach(*this, kFrameKey, [this] {
    displayListDepthOrder();
    refreshHints();
  });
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
