/*
 * Builds the zoo's entrance page once, then redraws its figures from the game screen on every
 * frame while the page is running. The constructor sets up the whole display tree. Entering state
 * 1 then stores the game pointer and attaches the frame and click handlers through unPause, and
 * Pause takes the same handlers off again. Data flows one way, from the game screen's totals into
 * the texts and the crowd picture; taps on badges go back to it as page requests.
 */
#include "game/home_page.h"

#include <cmath>

#include "animals/road_walker.h"
#include "animals/scream_picker.h"
#include "areas/tier_up_effect.h"
#include "game/game_screen.h"
#include "game/mute_toggle.h"
#include "kit/effects.h"
#include "kit/number_text.h"
#include "kit/texts.h"
#include "kit/ui.h"

namespace zoo {

namespace {
constexpr double kGoal = GameScreen::kGoal;
// Taps land a finger's width round the small round buttons.
constexpr double kBadgeHit = 104, kHelpHit = 76;

// One crowd of visitors: (picture, x, y of the feet, size) rows, standing on the square
// between the rate sign and the badges.
struct Person {
  const char* pic;
  double x, y, size;
};
const Person kQuiet[] = {{"people/man", 300, 705, 80}, {"people/child", 352, 726, 80}};
const Person kSmall[] = {{"people/keeper", 250, 705, 80},
                         {"people/woman", 330, 696, 80},
                         {"people/boy", 380, 722, 80},
                         {"people/man", 290, 738, 80}};
const Person kMedium[] = {{"people/keeper", 200, 705, 80},  {"people/woman", 270, 692, 80},
                          {"people/boy", 330, 713, 80},     {"people/man", 400, 701, 80},
                          {"people/grandma", 450, 730, 80}, {"people/girl", 240, 738, 80},
                          {"people/grandpa", 320, 747, 80}, {"people/child", 390, 755, 80}};
const Person kThrong[] = {
    {"people/keeper", 150, 705, 80},  {"people/woman", 210, 688, 80},   {"people/boy", 270, 705, 80},
    {"people/man", 330, 688, 80},     {"people/grandma", 390, 705, 80}, {"people/girl", 450, 692, 80},
    {"people/grandpa", 500, 713, 80}, {"people/child", 180, 734, 80},   {"people/keeper", 250, 738, 80},
    {"people/man", 320, 726, 80},     {"people/woman", 390, 738, 80},   {"people/boy", 460, 743, 80},
    {"people/keeper", 220, 768, 80},  {"people/man", 300, 768, 80},     {"people/girl", 370, 772, 80},
    {"people/child", 430, 764, 80}};

// N is deduced from the table passed in, so the tables can differ in length and a row can be added
// without changing a count.
template <size_t N>
std::unique_ptr<DisplayObject> crowd(const Person (&people)[N]) {
  auto c = std::make_unique<DisplayObject>("crowd");
  c->mouseEnabled = false;
  for (const Person& p : people) {
    // The vertical anchor 0.953 is about 122/128, so a row's y marks the feet and not the
    // picture's bottom edge. Rows are added in table order, which puts later ones in front where
    // they overlap.
    auto b = std::make_unique<Bitmap>(p.pic, p.size, p.size, 0.5, 0.953);  // our visitors stand at 122 of 128
    b->x = p.x;
    b->y = p.y;
    b->mouseEnabled = false;
    c->addChild(std::move(b));
  }
  return c;
}

// Makes a three-state clip whose pictures are the prefix plus the state number, so "home/road" in
// state 2 shows "home/road2". The pictures ignore the mouse but the clip itself is left alone,
// which lets the gate take taps through its own hit area.
std::unique_ptr<Clip> staged(std::string name, const char* prefix, double x, double y, double w, double h, double ax,
                             double ay) {
  auto c = std::make_unique<Clip>(std::move(name), 3);
  for (int s = 1; s <= 3; ++s) {
    std::string pic = std::string(prefix) + std::to_string(s);
    // The captures are copies because pic ends with this pass of the loop.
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

// Tests run from the highest threshold down, since a large total passes all of them. The fraction
// is dropped first: 10,000.9 counts as 10,000 and stays in stage 4, while 10,001 gives stage 1.
// The results are state numbers of mk, so they must match the order in which buildLooks places the
// crowds.
int crowdStage(double gest) {
  const double whole = std::trunc(gest);
  if (whole > 1'000'000) return 3;
  if (whole > 100'000) return 2;
  if (whole > 10'000) return 1;
  return 4;
}

HomePage::HomePage(Runtime& rt, GameScreen& game) : Clip("level1", 1), rt_(rt), game_(game) { buildLooks(); }

// Children are added back to front, so the order of the blocks below decides what covers what. The
// page owns them; the members set here are plain pointers to those children and hold good only as
// long as the children stay in place.
void HomePage::buildLooks() {
  auto bg = std::make_unique<Bitmap>("bg/home", 640, 960, 0, 0, "bg");
  bg->mouseEnabled = false;
  addChild(std::move(bg));
  road = &add(staged("road", "home/road", 0, 440, 640, 520, 0, 0));
  mon = &add(staged("mon", "home/gate", 320, 400, 480, 300, 0.5, 0.5));
  // Measured from the gate's centre, and 80 units narrower than the 480-wide picture, so 40 units
  // at either side don't react.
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
    // The sign is placed in the same state as its gate picture, so the two change together. Its
    // position is relative to the gate's centre at (320, 400): the first board's corner (266, 348)
    // becomes (-54, -52), with a size of 108 by 36.
    mon->place(s, s, [b] {
      auto t =
          ui::makeText("sign", tx(b.text), b.x0 - 320, b.y0 - 400, b.x1 - b.x0, b.y1 - b.y0, b.size, ui::kWoodDark);
      return t;
    });
  }

  // The rate, on a sign hung below the gate; the visitors walk in front of it.
  auto rateSign = std::make_unique<Shape>(300, 54, 0xfff6e0ee, 27);
  rateSign->x = 170;
  rateSign->y = 556;
  rateSign->stroke = ui::kWood;
  rateSign->strokeWidth = 3;
  rateSign->mouseEnabled = false;
  addChild(std::move(rateSign));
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

  // Added after the walkers and the crowd, so the rate stays readable above them although its sign
  // lies behind.
  secTextField = &add(ui::makeText("secTextField", "", 180, 558, 280, 50, 30, ui::kAccentDark));

  // Badges of the five first areas along the bottom, a small map of the zoo.
  // Each badge leads to its area's page.
  for (int n = 1; n <= 5; ++n) {
    auto badge = std::make_unique<TierBadge>(rt_, n);
    // Centres fall at 96, 208, 320, 432 and 544, symmetrical on the 640-wide page. The step of 112
    // leaves 8 units between neighbouring hit areas of 104; a larger hit area or a smaller step
    // could make them overlap.
    badge->x = 96 + (n - 1) * 112;
    badge->y = 812;
    badge->setHitArea(Rect{-kBadgeHit / 2, -kBadgeHit / 2, kBadgeHit, kBadgeHit});
    badges_[static_cast<size_t>(n - 1)] = &add(std::move(badge));
  }

  auto mute = std::make_unique<MuteToggle>(rt_);
  mute->x = 50;
  mute->y = 42;
  myuBtn = &add(std::move(mute));
  auto help = std::make_unique<ui::PressButton>("help_btn", "emoji/question", 60, 60);
  help->x = 128;
  help->y = 42;
  help->setHitArea(Rect{-kHelpHit / 2, -kHelpHit / 2, kHelpHit, kHelpHit});
  // The same white disc as the sound toggle's, so the two read as a pair of round buttons.
  if (DisplayObject* face = help->child("face")) {
    constexpr double kDisc = 68, kMark = 44;
    for (const auto& c : face->children())
      if (c->kind() == DisplayObject::Kind::Bitmap) {
        // The kind check above is what makes this cast valid.
        auto& mark = static_cast<Bitmap&>(*c);
        mark.w = mark.h = kMark;
      }
    auto disc = std::make_unique<Shape>(kDisc, kDisc, 0xffffffdd, kDisc / 2);
    disc->x = disc->y = -kDisc / 2;
    disc->stroke = ui::kWood;
    disc->strokeWidth = 3;
    disc->mouseEnabled = false;
    // Index 0 puts the disc behind the question mark, which it would otherwise cover.
    face->setChildIndex(face->addChild(std::move(disc)), 0);
  }
  help_btn = &add(std::move(help));
}

// parentObject has to be set before unPause, because the readOut attached there dereferences it.
void HomePage::onEnterState(int state) {
  if (state != 1) return;
  stop();
  parentObject = &game_;
  count = 0;
  unPause();
}

// Detaches by the same owner and names that unPause attaches with, so a name changed in one must
// change in the other. The texts keep their last figures while paused.
void HomePage::Pause() {
  rt_.stage.enterFrame.detach(*this, "readOut");
  mon->click.detach(*this, "monClick");
  for (TierBadge* b : badges_) b->click.detach(*this, "badgeClick");
}

void HomePage::unPause() {
  rt_.stage.enterFrame.attach(*this, "readOut", [this] { readOut(); });
  mon->click.attach(*this, "monClick", [this] { monClick(); });
  for (size_t i = 0; i < badges_.size(); ++i)
    badges_[i]->click.attach(*this, "badgeClick", [this, i] { badgeClick(static_cast<int>(i) + 1); });
}

// Page 1 is the home page, so area n is on page n + 1. From page 1, a tap on area 3 gives target 4
// and three nextPage calls. Each loop ends only when p reaches the target, so it relies on a
// request changing p at once and not when the glide finishes.
void HomePage::badgeClick(int area) {
  ui::playClickSound(rt_);
  fx::pop(*badges_[static_cast<size_t>(area - 1)]);
  // The same requests as the arrows make, one page at a time: the carousel glides there.
  const int target = area + 1;
  while (game_.p < target) game_.nextPage();
  while (game_.p > target) game_.previousPage();
}

void HomePage::monClick() {
  // A little surprise by the gate: a visitor meets something unexpected and yelps.
  if (DisplayObject* old = child("scream")) removeChild(*old);
  auto scene = std::make_unique<ScreamPicker>(rt_, "scream");
  scene->x = 470;
  scene->y = 640;
  addChild(std::move(scene));
}

// The total is rounded and the remainder is floored, so a total of 12.5 shows 13 visitors and
// 9,999,999,987 to go. Once cflag is set, the remainder and the days left give way to fixed
// messages, while the total and the rate go on updating.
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
  // This is the page's own rounded copy; the game screen's exact rate isn't touched.
  count = roundHundredths(g.count);
  secTextField->text = txf(T::VisitorsPerSecond, formatThousands(numberText(count)));
}

}  // namespace zoo
