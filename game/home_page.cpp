#include "game/home_page.h"

#include <cmath>

#include "animals/road_walker.h"
#include "animals/scream_picker.h"
#include "areas/tier_up_effect.h"
#include "game/game_screen.h"
#include "game/mute_toggle.h"
#include "kit/number_text.h"
#include "kit/texts.h"
#include "kit/ui.h"

namespace zoo {

namespace {
constexpr double kGoal = GameScreen::kGoal;

// One crowd of visitors: (picture, x, y, size) rows.
struct Person {
  const char* pic;
  double x, y, size;
};
const Person kQuiet[] = {{"emoji/person", 300, 640, 56}, {"emoji/child", 352, 690, 44}};
const Person kSmall[] = {{"emoji/family", 250, 640, 64}, {"emoji/woman", 330, 620, 52}, {"emoji/boy", 380, 680, 46},
                         {"emoji/man", 290, 720, 56}};
const Person kMedium[] = {{"emoji/family", 200, 640, 64}, {"emoji/woman", 270, 610, 52}, {"emoji/boy", 330, 660, 46},
                          {"emoji/man", 400, 630, 56}, {"emoji/grandma", 450, 700, 52}, {"emoji/girl", 240, 720, 46},
                          {"emoji/grandpa", 320, 740, 56}, {"emoji/child", 390, 760, 46}};
const Person kThrong[] = {
    {"emoji/family", 150, 640, 62}, {"emoji/woman", 210, 600, 50}, {"emoji/boy", 270, 640, 46},
    {"emoji/man", 330, 600, 54},    {"emoji/grandma", 390, 640, 50}, {"emoji/girl", 450, 610, 46},
    {"emoji/grandpa", 500, 660, 54}, {"emoji/child", 180, 710, 46}, {"emoji/family", 250, 720, 62},
    {"emoji/person", 320, 690, 54},  {"emoji/woman", 390, 720, 50}, {"emoji/boy", 460, 730, 46},
    {"emoji/happy", 220, 790, 46},   {"emoji/man", 300, 790, 54},   {"emoji/girl", 370, 800, 46},
    {"emoji/balloon", 430, 780, 46}};

template <size_t N>
std::unique_ptr<DisplayObject> crowd(const Person (&people)[N]) {
  auto c = std::make_unique<DisplayObject>("crowd");
  c->mouseEnabled = false;
  for (const Person& p : people) {
    auto b = std::make_unique<Bitmap>(p.pic, p.size, p.size, 0.5, 1.0);
    b->x = p.x;
    b->y = p.y;
    b->mouseEnabled = false;
    c->addChild(std::move(b));
  }
  return c;
}

std::unique_ptr<Clip> staged(std::string name, const char* prefix, double x, double y, double w, double h, double ax,
                             double ay) {
  auto c = std::make_unique<Clip>(std::move(name), 3);
  for (int s = 1; s <= 3; ++s) {
    std::string pic = std::string(prefix) + std::to_string(s);
    c->place(s, s, [=] {
      auto b = std::make_unique<Bitmap>(pic, w, h, ax, ay);
      b->mouseEnabled = false;
      return b;
    });
  }
  c->x = x;
  c->y = y;
  return c;
}
}  // namespace

int crowdStage(double gest) {
  const double whole = std::trunc(gest);
  if (whole > 1'000'000) return 3;
  if (whole > 100'000) return 2;
  if (whole > 10'000) return 1;
  return 4;
}

HomePage::HomePage(Runtime& rt, GameScreen& game) : Clip("level1", 1), rt_(rt), game_(game) { buildLooks(); }

void HomePage::buildLooks() {
  auto bg = std::make_unique<Bitmap>("bg/home", 640, 960, 0, 0, "bg");
  bg->mouseEnabled = false;
  addChild(std::move(bg));
  road = &add(staged("road", "home/road", 0, 440, 640, 520, 0, 0));
  mon = &add(staged("mon", "home/gate", 320, 400, 480, 300, 0.5, 0.5));
  mon->setHitArea(Rect{-200, -150, 400, 300});
  // The zoo's name on each gate's sign board (page coordinates of the board, per gate).
  struct SignBoard {
    double x0, y0, x1, y1, size;
    T text;
  };
  static const SignBoard kBoards[] = {{266, 348, 374, 384, 24, T::GateSign},
                                      {266, 320, 374, 354, 24, T::GateSign},
                                      {210, 334, 430, 382, 34, T::GateSignBig}};
  for (int s = 1; s <= 3; ++s) {
    const SignBoard b = kBoards[s - 1];
    mon->place(s, s, [b] {
      auto t =
          ui::makeText("sign", tx(b.text), b.x0 - 320, b.y0 - 400, b.x1 - b.x0, b.y1 - b.y0, b.size, ui::kWoodDark);
      return t;
    });
  }

  // Visitors strolling across the square in front of the gate.
  const double walkerPlaces[][2] = {{120, 548}, {470, 596}};
  for (const auto& w : walkerPlaces) {
    auto walker = std::make_unique<RoadWalker>(rt_, "walker");
    walker->x = w[0];
    walker->y = w[1];
    addChild(std::move(walker));
  }

  auto crowdClip = std::make_unique<Clip>("mk", 4);
  crowdClip->place(1, 1, [] { return crowd(kSmall); });
  crowdClip->place(2, 2, [] { return crowd(kMedium); });
  crowdClip->place(3, 3, [] { return crowd(kThrong); });
  crowdClip->place(4, 4, [] { return crowd(kQuiet); });
  crowdClip->mouseEnabled = false;
  mk = &add(std::move(crowdClip));

  // The read-out board under the coin total.
  auto board = ui::makePanel(600, 150, 0xfffdf5f0, 30);
  board->x = 20;
  board->y = 82;
  board->mouseEnabled = false;
  for (const auto& c : board->children()) c->mouseEnabled = false;
  addChild(std::move(board));
  gestTextField = &add(ui::makeText("gestTextField", "", 36, 88, 568, 56, 40, ui::kWoodDark));
  gestMTextField = &add(ui::makeText("gestMTextField", "", 36, 142, 568, 40, 28, ui::kInk));
  kiTextField = &add(ui::makeText("kiTextField", "", 36, 182, 568, 40, 28, 0xc0392bff));

  // The rate, on a sign hung below the gate.
  auto rateSign = std::make_unique<Shape>(300, 54, 0xfff6e0ee, 27);
  rateSign->x = 170;
  rateSign->y = 556;
  rateSign->stroke = ui::kWood;
  rateSign->strokeWidth = 3;
  rateSign->mouseEnabled = false;
  addChild(std::move(rateSign));
  secTextField = &add(ui::makeText("secTextField", "", 180, 558, 280, 50, 30, ui::kAccentDark));

  // Badges of the five first areas along the bottom, a small map of the zoo.
  for (int n = 1; n <= 5; ++n) {
    auto badge = std::make_unique<TierBadge>(rt_, n);
    badge->x = 96 + (n - 1) * 112;
    badge->y = 812;
    addChild(std::move(badge));
  }

  auto mute = std::make_unique<MuteToggle>(rt_);
  mute->x = 50;
  mute->y = 42;
  myuBtn = &add(std::move(mute));
  auto help = std::make_unique<ui::PressButton>("help_btn", "emoji/question", 60, 60);
  help->x = 128;
  help->y = 42;
  help_btn = &add(std::move(help));
}

void HomePage::onEnterState(int state) {
  if (state != 1) return;
  stop();
  parentObject = &game_;
  count = 0;
  unPause();
}

void HomePage::Pause() {
  rt_.stage.enterFrame.detach(*this, "readOut");
  mon->click.detach(*this, "monClick");
}

void HomePage::unPause() {
  rt_.stage.enterFrame.attach(*this, "readOut", [this] { readOut(); });
  mon->click.attach(*this, "monClick", [this] { monClick(); });
}

void HomePage::monClick() {
  // A little surprise by the gate: a visitor meets something unexpected and yelps.
  if (DisplayObject* old = child("scream")) removeChild(*old);
  auto scene = std::make_unique<ScreamPicker>(rt_, "scream");
  scene->x = 470;
  scene->y = 640;
  addChild(std::move(scene));
}

void HomePage::readOut() {
  const GameScreen& g = *parentObject;
  mk->gotoAndStop(crowdStage(g.gest));
  gestTextField->text = txf(T::VisitorsSoFar, formatThousands(numberText(roundHalfUp(g.gest))));
  if (!g.cflag) {
    gestMTextField->text = txf(T::VisitorsToGo, formatThousands(numberText(std::floor(kGoal - g.gest))));
    kiTextField->text = txf(T::DaysLeft, std::to_string(g.ki));
  } else {
    gestMTextField->text = tx(T::GoalReached);
    kiTextField->text = tx(T::MissionDone);
  }
  count = roundHundredths(g.count);
  secTextField->text = txf(T::VisitorsPerSecond, formatThousands(numberText(count)));
}

}  // namespace zoo
